/*
 * Checks that CheckPngBase64 accepts only standard Base64 of a complete PNG within the byte and
 * side limits, and gives the expected verdict for each defect. Sound images and ones short of rows
 * come from PngFile; BogusPixels builds by hand a file whose chunk checksums hold but whose pixel
 * data cannot be inflated.
 */
#include "server/account/png_check.h"

#include <gtest/gtest.h>

#include "server/account/tests/png_fixture.h"

namespace ludo::account {
namespace {

using testing::Base64;
using testing::PngFile;
using testing::PngShape;

std::string Png(int w, int h) { return PngFile({w, h}); }

// Appends v with its highest byte first, as PNG stores its integers: 60000 becomes 00 00 EA 60.
void Be32(std::string& s, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// A file whose chunks are all whole but whose pixel data is not deflate at all.
std::string BogusPixels(std::uint32_t w, std::uint32_t h) {
  auto chunk = [](std::string& png, const std::string& type, const std::string& data) {
    Be32(png, static_cast<std::uint32_t>(data.size()));
    std::string body = type + data;
    png += body;
    // The checksum covers the type and the data but not the length, which is why these two are
    // joined in body first.
    Be32(png, Crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
  };
  std::string png = "\x89PNG\r\n\x1a\n", ihdr;
  Be32(ihdr, w);
  Be32(ihdr, h);
  // The length is given because the bytes include zeros, at which a plain C string would end. They
  // mean 8 bits per channel, RGBA, and the standard compression, filter and no interlacing.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", "not really deflate, but every chunk is whole");
  chunk(png, "IEND", "");
  return png;
}

TEST(CheckPngBase64, AcceptsAWholePngWithinLimits) {
  PngInfo info;
  EXPECT_EQ(CheckPngBase64(Base64(Png(512, 384)), 2000000, 512, &info), PngVerdict::kOk);
  EXPECT_EQ(info.width, 512u);
  EXPECT_EQ(info.height, 384u);
}

TEST(CheckPngBase64, RefusesEachDefect) {
  PngInfo info;
  std::string good = Png(10, 10);
  EXPECT_EQ(CheckPngBase64(Base64(Png(513, 10)), 100000, 512, &info), PngVerdict::kTooWide);
  // The signature (8 bytes) and the IHDR chunk (25) alone pass the limit of 20.
  EXPECT_EQ(CheckPngBase64(Base64(good), 20, 512, &info), PngVerdict::kTooLarge);
  EXPECT_EQ(CheckPngBase64("", 100000, 512, &info), PngVerdict::kBadBase64);
  EXPECT_EQ(CheckPngBase64("abc", 100000, 512, &info), PngVerdict::kBadBase64);
  EXPECT_EQ(CheckPngBase64("ab-_", 100000, 512, &info), PngVerdict::kBadBase64);  // URL-safe alphabet
  // One byte short cuts into the checksum of the last chunk.
  EXPECT_EQ(CheckPngBase64(Base64(good.substr(0, good.size() - 1)), 100000, 512, &info), PngVerdict::kNotPng);
  std::string flipped = good;
  // The signature, chunk length and type take 16 bytes and the width 4, so byte 20 is the first
  // byte of the height.
  flipped[20] ^= 1;  // inside IHDR: its CRC no longer matches
  EXPECT_EQ(CheckPngBase64(Base64(flipped), 100000, 512, &info), PngVerdict::kNotPng);
  EXPECT_EQ(CheckPngBase64(Base64("GIF89a" + good), 100000, 512, &info), PngVerdict::kNotPng);
  // Nothing may follow the IEND chunk, even when all before it is sound.
  EXPECT_EQ(CheckPngBase64(Base64(good + "trailing"), 100000, 512, &info), PngVerdict::kNotPng);
}

TEST(CheckPngBase64, RefusesWholeChunksThatDoNotDecodeToThePicture) {
  PngInfo info;
  EXPECT_EQ(CheckPngBase64(Base64(BogusPixels(10, 10)), 100000, 512, &info), PngVerdict::kNotPng);
  EXPECT_EQ(CheckPngBase64(Base64(PngFile({10, 10, 0, 3})), 100000, 512, &info), PngVerdict::kNotPng)
      << "three rows short of its height";
  // The same call with no rows missing passes, so the refusal above comes from the missing rows
  // alone.
  EXPECT_EQ(CheckPngBase64(Base64(PngFile({10, 10, 0, 0})), 100000, 512, &info), PngVerdict::kOk);
  // The sides are checked before the pixels are decoded, so a huge header costs no memory.
  EXPECT_EQ(CheckPngBase64(Base64(BogusPixels(60000, 60000)), 100000, 512, &info), PngVerdict::kTooWide);
}

// BogusPixels uses Crc32 for its own chunks, so this fixed value is what ties the function to the
// standard.
TEST(Crc32, MatchesTheKnownCheckValue) {
  const std::string text = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const unsigned char*>(text.data()), text.size()), 0xcbf43926u);
}

}  // namespace
}  // namespace ludo::account
