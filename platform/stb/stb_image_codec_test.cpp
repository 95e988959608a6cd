/*
 * Exercises the codec through the ImageCodec interface: round trips for PNG and Base64, tables of
 * expected sizes and texts, and damaged input. The failure tests also check that outputs end up
 * empty, since callers may look at them after a false return.
 */
#include "platform/stb/stb_image_codec.h"

#include <gtest/gtest.h>

namespace ludo {
namespace {

// Fills the image so that neighbouring channels and pixels differ: the first pixel is 0, 37, 74,
// 111 and the second starts at 149. Swapped channels or shifted rows would then show up in a
// comparison.
RgbaImage Pattern(int width, int height) {
  RgbaImage image{width, height, {}};
  image.pixels.resize(image.ByteSize());
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] = static_cast<std::uint8_t>(i * 37 + i / 4);
  }
  return image;
}

class StbImageCodecTest : public ::testing::Test {
 protected:
  std::unique_ptr<ImageCodec> codec_ = NewStbImageCodec();
};

TEST_F(StbImageCodecTest, PngRoundTripKeepsEveryPixel) {
  // Width and height differ, so exchanging them would be noticed.
  RgbaImage image = Pattern(7, 5);
  std::vector<std::uint8_t> png;
  std::string error;
  ASSERT_TRUE(codec_->EncodePng(image, &png, &error)) << error;
  ASSERT_GE(png.size(), 8u);
  // A PNG signature has the letters "PNG" after its first byte.
  EXPECT_EQ(png[1], 'P');
  RgbaImage back;
  ASSERT_TRUE(codec_->Decode(png, &back, &error)) << error;
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 5);
  EXPECT_EQ(back.pixels, image.pixels);
}

TEST_F(StbImageCodecTest, ScaleToFitKeepsProportions) {
  // The rows cover a wide picture, one that needs rounding-free thirds, one that already fits, a
  // tall one, and one so thin that its height would round to 0.
  struct Case {
    int width, height, fit, want_width, want_height;
  } cases[] = {
      {1024, 512, 512, 512, 256},
      {4000, 3000, 512, 512, 384},
      {300, 200, 512, 300, 200},
      {512, 2048, 512, 128, 512},
      {2000, 1, 512, 512, 1},
  };
  for (const auto& c : cases) {
    RgbaImage scaled = codec_->ScaleToFit(Pattern(c.width, c.height), c.fit);
    EXPECT_EQ(scaled.width, c.want_width) << c.width << "x" << c.height;
    EXPECT_EQ(scaled.height, c.want_height) << c.width << "x" << c.height;
    EXPECT_EQ(scaled.pixels.size(), scaled.ByteSize());
  }
}

TEST_F(StbImageCodecTest, ScalingAFlatColourKeepsTheColour) {
  // Blending equal pixels should give the same pixel back; the tolerance of 1 allows for rounding
  // in the conversion to linear light and back.
  RgbaImage red{64, 32, {}};
  for (int i = 0; i < 64 * 32; ++i) red.pixels.insert(red.pixels.end(), {200, 10, 30, 255});
  RgbaImage scaled = codec_->ScaleToFit(red, 16);
  ASSERT_EQ(scaled.width, 16);
  for (int channel = 0; channel < 4; ++channel) {
    EXPECT_NEAR(scaled.pixels[channel], red.pixels[channel], 1) << channel;
  }
}

TEST_F(StbImageCodecTest, Base64UsesThePlusSlashAlphabetWithPaddingAndRoundTrips) {
  // The first row's bits split into the values 62, 63, 62, 63, which are the last two letters of
  // the alphabet. Inputs of two and one bytes need one and two '=' signs.
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string text;
  } cases[] = {
      {{0xFB, 0xFF, 0xBF}, "+/+/"},
      {{0xFB, 0xEF}, "++8="},
      {{0xFF}, "/w=="},
      {{}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codec_->Base64Encode(c.bytes), c.text);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(codec_->Base64Decode(c.text, &back)) << c.text;
    EXPECT_EQ(back, c.bytes) << c.text;
  }
  // Covers each byte value once; 256 is not a multiple of 3, so the text also ends in padding.
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  std::vector<std::uint8_t> back;
  ASSERT_TRUE(codec_->Base64Decode(codec_->Base64Encode(all), &back));
  EXPECT_EQ(back, all);
}

TEST_F(StbImageCodecTest, GarbageFailsClearly) {
  std::string error;
  RgbaImage image;
  // Begins like a PNG signature but departs from it at the fifth byte.
  const std::vector<std::uint8_t> garbage = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7};
  EXPECT_FALSE(codec_->Decode(garbage, &image, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(image.empty());
  EXPECT_FALSE(codec_->Decode({}, &image, &error));

  std::vector<std::uint8_t> png;
  EXPECT_FALSE(codec_->EncodePng(RgbaImage{}, &png, &error));
  // Two by two pixels need 16 bytes, and only three are given.
  EXPECT_FALSE(codec_->EncodePng(RgbaImage{2, 2, {1, 2, 3}}, &png, &error));

  std::vector<std::uint8_t> bytes;
  // In order: a lone character, padding in the middle, characters outside the alphabet, missing
  // padding, text after the padding, and the URL-safe alphabet.
  for (const char* bad : {"a", "ab=c", "@@@@", "/w", "/w==x", "-_-_"}) {
    EXPECT_FALSE(codec_->Base64Decode(bad, &bytes)) << bad;
    EXPECT_TRUE(bytes.empty()) << bad;
  }
}

TEST_F(StbImageCodecTest, TruncatedPngFailsWithoutCrashing) {
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(codec_->EncodePng(Pattern(40, 40), &png, nullptr));
  RgbaImage image;
  // The cuts fall halfway, inside the closing IEND chunk (12 bytes long, so losing 5 breaks its
  // type), and at byte 20, inside the header chunk.
  for (std::size_t cut : {png.size() / 2, png.size() - 5, std::size_t{20}}) {
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(cut));
    EXPECT_FALSE(codec_->Decode(truncated, &image, nullptr)) << cut;
  }
}

}  // namespace
}  // namespace ludo
