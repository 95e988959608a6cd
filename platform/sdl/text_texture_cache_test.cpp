/*
 * Runs the cache with real font files and a software renderer that draws into a memory surface, so
 * no window is needed. The tests tell reuse from eviction by texture pointers and by the entry and
 * texel totals. Each test's cache is a local, so its textures are destroyed before TearDown
 * destroys the renderer.
 */
#include "platform/sdl/text_texture_cache.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "platform/sdl/font_cache.h"

namespace ludo {
namespace {

class TextTextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    FontFiles files;
    std::string error;
    ASSERT_TRUE(LocateFontFiles(&files, &error)) << error;
    fonts_ = FontCache::Create(files, &error, /*capacity=*/4);
    ASSERT_TRUE(fonts_) << error;
  }
  void TearDown() override {
    // Tears down in the reverse order of SetUp. The null checks matter because TearDown also runs
    // when an ASSERT has ended SetUp early.
    fonts_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FontCache> fonts_;
};

TEST_F(TextTextureCacheTest, AChangingLabelStaysWithinTheBounds) {
  // The texel limit is far out of reach here, so the entry count alone decides what is evicted.
  TextTextureCache texts(renderer_, fonts_.get(), /*capacity=*/8, /*max_pixels=*/1u << 30);
  for (int second = 0; second < 100; ++second) {
    ASSERT_NE(texts.Get("Time left " + std::to_string(second), 20, false, 0, TextAlign::kLeft), nullptr);
  }
  EXPECT_EQ(texts.size(), 8u);
}

TEST_F(TextTextureCacheTest, ReusesATextureAndKeepsTheRecentlyUsedOne) {
  TextTextureCache texts(renderer_, fonts_.get(), /*capacity=*/2, /*max_pixels=*/1u << 30);
  // Keeps the SDL texture rather than the returned TextTexture pointer, which is valid only until
  // the next Get.
  SDL_Texture* lobby = texts.Get("Lobby", 20, false, 0, TextAlign::kLeft)->texture;
  EXPECT_EQ(texts.Get("Lobby", 20, false, 0, TextAlign::kLeft)->texture, lobby);
  EXPECT_EQ(texts.size(), 1u);

  // Size, weight and alignment are part of what is cached.
  texts.Get("Play", 20, false, 0, TextAlign::kLeft);
  texts.Get("Lobby", 20, false, 0, TextAlign::kLeft);  // now the most recent
  // Before this call the order is "Lobby" at 20, then "Play". The cache is full at two entries, so
  // the one at the back goes.
  texts.Get("Lobby", 21, false, 0, TextAlign::kLeft);  // evicts "Play", not "Lobby"
  EXPECT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts.Get("Lobby", 20, false, 0, TextAlign::kLeft)->texture, lobby);
}

TEST_F(TextTextureCacheTest, BoundsTheTexelsHeld) {
  // Four digits make textures of one size in DejaVu Sans, whose digits share one width.
  TextTextureCache probe(renderer_, fonts_.get());
  // Measures one four-digit texture, so that the limit below can be set to exactly three of them.
  const TextTexture* one = probe.Get("0000", 30, false, 0, TextAlign::kLeft);
  ASSERT_NE(one, nullptr);
  const std::size_t area = static_cast<std::size_t>(one->width) * one->height;

  TextTextureCache texts(renderer_, fonts_.get(), /*capacity=*/100, /*max_pixels=*/3 * area);
  for (int i = 1000; i < 1020; ++i) ASSERT_NE(texts.Get(std::to_string(i), 30, false, 0, TextAlign::kLeft), nullptr);
  // Reaching the limit exactly is allowed. The fourth number would make 4 * area, so one old entry
  // goes, and every later insert swaps one for one.
  EXPECT_EQ(texts.pixels(), 3 * area);
  EXPECT_EQ(texts.size(), 3u);
}

TEST_F(TextTextureCacheTest, FontsAreOpenedOncePerSizeAndBounded) {
  TTF_Font* a = fonts_->Get(20, false);
  EXPECT_EQ(fonts_->Get(20, false), a);
  EXPECT_NE(fonts_->Get(20, true), a);
  // Ten more sizes go well past the capacity of 4 given in SetUp.
  for (int size = 30; size < 40; ++size) ASSERT_NE(fonts_->Get(size, false), nullptr);
  EXPECT_LE(fonts_->size(), 4u);
}

}  // namespace
}  // namespace ludo
