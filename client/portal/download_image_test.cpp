// Remote pictures: fetched, shown, cached under the data folder, and never cached outside it.
#include "client/portal/download_image.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "client/account/testing/account_test_bed.h"
#include "engine/debug.h"
#include "engine/ui/image.h"
#include "platform/fake/fake_app_info.h"
#include "platform/stb/stb_image_codec.h"

namespace ludo {
namespace {

namespace fs = std::filesystem;
using testing::AccountTestBed;

// Gives each test a fake HTTP client, a real PNG codec, a data folder of its own and a copy of
// every debug line, so tests can check the network, the disk and the log together.
struct DownloadImageTest : ::testing::Test {
  AccountTestBed bed;
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path folder = fs::temp_directory_path() / ("ludo-image-cache-" + std::to_string(::getpid()));
  FakeAppInfo app{"1.0", (folder / "data").string()};
  std::unique_ptr<ImageCodec> codec = NewStbImageCodec();
  std::vector<std::string> log;
  Debug::Sink previous;

  void SetUp() override {
    // Clears what an earlier, interrupted run with the same process id may have left.
    fs::remove_all(folder);
    // Starts from the current services and replaces two entries, so the others stay as they were.
    Services services = Services::Get();
    services.images = codec.get();
    services.app = &app;
    Services::Install(services);
    previous = Debug::SetSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override {
    // The sink captures `this`, so it has to be replaced before the fixture is destroyed.
    Debug::SetSink(previous);
    fs::remove_all(folder);
  }
  // Fills every byte with 255, then overwrites each fourth one from index 0, the red channel.
  // `Png(3, 2, 200)` thus has 24 bytes before encoding, with 200 at 0, 4, up to 20, and is fully
  // opaque.
  std::string Png(int width, int height, std::uint8_t red) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(image.ByteSize(), 255);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) image.pixels[i] = red;
    std::vector<std::uint8_t> png;
    std::string error;
    EXPECT_TRUE(codec->EncodePng(image, &png, &error));
    return std::string(png.begin(), png.end());
  }
  // Compares whole lines, so a message with anything added before or after doesn't match.
  bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
  // `folder` must exist, since the iterator throws on a missing directory. The planted
  // `secret.txt` is skipped here, so a test that plants it checks its content separately.
  bool AnyFileOutsideCache() const {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file() || entry.path() == folder / "secret.txt") continue;
      if (entry.path().string().find("/data/image-cache/") == std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(DownloadImageTest, AFetchedPictureIsShownHandedOverAndCachedThenReadFromTheCache) {
  const std::string url = "https://img.test/avatars/7/me.png";
  auto* image = GameObject::Create("Avatar", GameObject::Find("Screen"))->AddComponent<Image>();
  Download::Texture got;
  bed.http.QueueAnswerFor(url, FakeHttpClient::Answer(200, Png(3, 2, 200)));
  // The returned pointer is kept only to inspect `localUrl`; the routine holds its own reference
  // to the download.
  auto download = Download::Image::Start(url, image, true, [&](const Download::Texture& t) { got = t; }, nullptr);
  EXPECT_EQ(image->sprite, Download::Image::EmptyTexture()) << "the placeholder while loading";
  EXPECT_EQ(Download::Image::EmptyTexture()->pixels, (std::vector<std::uint8_t>{0, 0, 0, 0}));
  bed.runtime.Step(2);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->width, 3);
  EXPECT_EQ(got->pixels[0], 200);
  // Compares pointers: the control and the callback share one picture rather than holding equal
  // copies.
  EXPECT_EQ(image->sprite, got);
  // The host is dropped and the address's path is repeated below the cache folder, so
  // "/avatars/7/me.png" becomes "image-cache/avatars/7/me.png".
  const fs::path cached = folder / "data/image-cache/avatars/7/me.png";
  EXPECT_EQ(download->localUrl, cached.string());
  ASSERT_TRUE(fs::is_regular_file(cached));
  EXPECT_TRUE(Logged("Downloading Complete: " + cached.string()));

  // The second time the file is read and nothing is fetched.
  std::size_t fetched = bed.http.sent().size();
  Download::Texture again;
  Download::Image::Start(url, true, [&](const Download::Texture& t) { again = t; }, nullptr);
  bed.runtime.Step(2);
  // A second request would have raised the count taken before this download.
  EXPECT_EQ(bed.http.sent().size(), fetched);
  ASSERT_TRUE(again);
  // This picture was decoded anew from the file, so pixels are compared instead of pointers. PNG
  // is lossless, which makes exact equality the right test.
  EXPECT_EQ(again->pixels, got->pixels);
  EXPECT_TRUE(Logged("Downloading Image: " + url));
}

TEST_F(DownloadImageTest, AnAddressThatWouldLeaveTheCacheIsFetchedWithoutCachingAndLogged) {
  // Created up front because nothing should be cached here, and both the planted file and the
  // later folder walk need `folder` to exist.
  fs::create_directories(folder / "data");
  std::ofstream(folder / "secret.txt") << "keep";
  // Each address tries another way out. The first climbs from image-cache through data to the
  // planted file; the second enters "a" and climbs three levels, ending in `folder`; the third
  // leaves the absolute "/tmp/x.png" once one slash is removed; the fourth hides the climb in the
  // query.
  for (const std::string url : {"https://img.test/../../secret.txt", "https://img.test/a/../../../x.png",
                                "https://img.test//tmp/x.png", "https://img.test/x.png?f=../../../secret.txt"}) {
    SCOPED_TRACE(url);
    Download::Texture got;
    bed.http.QueueAnswer(FakeHttpClient::Answer(200, Png(2, 2, 9)));
    auto download = Download::Image::Start(url, true, [&](const Download::Texture& t) { got = t; }, nullptr);
    bed.runtime.Step(2);
    ASSERT_TRUE(got) << "the picture is still fetched and handed over";
    EXPECT_TRUE(download->localUrl.empty());
    // The address goes out exactly as given; turning down the cache path doesn't rewrite the
    // request.
    EXPECT_EQ(bed.http.LastSent()->request.url, url);
    // The address is logged in place of a file because caching was switched off for this download.
    EXPECT_TRUE(Logged("Downloading Complete: " + url));
    // Only the start of the line is compared, as the reason follows the address.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.rfind("Not caching " + url, 0) == 0; }));
  }
  EXPECT_FALSE(AnyFileOutsideCache());
  std::ifstream in(folder / "secret.txt");
  std::string text;
  in >> text;
  // Catches an overwrite of the planted file, which the folder walk would not notice.
  EXPECT_EQ(text, "keep");
}

TEST_F(DownloadImageTest, FailuresReachTheFailureCallbackAndLeaveTheImageAlone) {
  struct Case {
    // Only labels the case in failure output; it isn't compared with the reported reason.
    const char* what;
    HttpResponse answer;
  };
  // The 404 carries a valid PNG, which shows that the status decides before the body is looked at.
  // The last case has a good status and fails only in decoding.
  const Case cases[] = {
      {"no connection", FakeHttpClient::TransferFailure("connection refused")},
      {"status 404", FakeHttpClient::Answer(404, Png(2, 2, 1))},
      {"not a picture", FakeHttpClient::Answer(200, "<html>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string url = "https://img.test/f.png";
    auto* image = GameObject::Create("Pic", GameObject::Find("Screen"))->AddComponent<Image>();
    std::string error;
    bool succeeded = false;
    bed.http.QueueAnswer(c.answer);
    Download::Image::Start(url, image, true, [&](const Download::Texture&) { succeeded = true; },
                           [&](const std::string& e) { error = e; });
    bed.runtime.Step(2);
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(error.empty());
    // The placeholder put in at the start is still there, so no failure path touched the control.
    EXPECT_EQ(image->sprite, Download::Image::EmptyTexture());
    EXPECT_TRUE(Logged("Downloading Failed: " + url));
    // Caching was asked for, yet a failed load returns before it reaches the cache write.
    EXPECT_FALSE(fs::exists(folder / "data/image-cache/f.png"));
  }
}

TEST_F(DownloadImageTest, ToUIImageShowsAndEnablesTheControlAndSurvivesItsDestruction) {
  auto* image = GameObject::Create("Pic", GameObject::Find("Screen"))->AddComponent<Image>();
  // Disabled first, so that the check for an enabled control below proves something.
  image->SetEnabled(false);
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, Png(4, 4, 50)));
  DownloadImage::ToUIImage("https://img.test/p.png", image);
  bed.runtime.Step(2);
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->width, 4);
  EXPECT_TRUE(image->enabled());

  GameObject* gone = GameObject::Create("Gone", GameObject::Find("Screen"));
  auto* doomed = gone->AddComponent<Image>();
  // The request starts while the control exists. The object is then destroyed and a step taken
  // before an answer is queued, which makes the answer arrive strictly after the destruction.
  DownloadImage::ToUIImage("https://img.test/q.png", doomed);
  GameObject::Destroy(gone);
  bed.runtime.Step();
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, Png(4, 4, 50)));
  bed.runtime.Step(2);  // the answer arrives for a destroyed control: nothing is written (ASan watches)
  // Shows that the request was really answered; otherwise the test would pass without the routine
  // ever resuming.
  EXPECT_EQ(bed.http.Outstanding(), 0) << "the answer was taken and dropped";
}

}  // namespace
}  // namespace ludo
