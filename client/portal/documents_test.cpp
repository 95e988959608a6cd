// The identity-document screen with the gallery picker: what is picked, what is sent, what shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/account/testing/account_test_bed.h"
#include "client/portal/document_picture.h"
#include "client/portal/gallery_get.h"
#include "client/portal/kyc.h"
#include "engine/ui/button.h"
#include "platform/fake/fake_gallery_picker.h"
#include "platform/fake/fake_permissions.h"
#include "platform/stb/stb_image_codec.h"

namespace ludo {
namespace {

using testing::AccountTestBed;

// A picture whose every pixel differs from its neighbours, so any change of size or content shows.
RgbaImage Picture(int width, int height) {
  // Width and height must be set before ByteSize is used. The bytes follow (i * 7919) % 251, so
  // the first pixel begins 0, 138, 25 and the next one starts at 50.
  RgbaImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(image.ByteSize());
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>((i * 7919) % 251);
  // Every fourth byte is alpha and is made opaque, so scaling and encoding have no transparency to
  // deal with.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

// The value of field `name` of a form body, decoded.
std::string FormValue(const std::string& body, const std::string& name) {
  // Takes the first place where the name and '=' occur, so the name must not also be the tail of
  // an earlier field's name. An absent field gives "<missing>", which keeps it apart from an empty
  // value.
  std::string out;
  std::size_t start = body.find(name + "=");
  if (start == std::string::npos) return "<missing>";
  for (std::size_t i = start + name.size() + 1; i < body.size() && body[i] != '&'; ++i) {
    // A raw '+' means a space, while a real plus sign arrives as %2B: "a%2Bb+c" decodes to "a+b
    // c".
    if (body[i] == '+') {
      out += ' ';
    } else if (body[i] == '%' && i + 2 < body.size()) {
      out += static_cast<char>(std::stoi(body.substr(i + 1, 2), nullptr, 16));
      // Skips the two hex digits; the loop's own increment moves past the '%'.
      i += 2;
    } else {
      out += body[i];
    }
  }
  return out;
}

// Builds the document screen over fakes, so a test can drive the whole path: a click opens the
// fake gallery, Pick hands over a picture, and stepping the runtime lets the upload reach the fake
// HTTP client in `bed`.
struct DocumentsTest : ::testing::Test {
  AccountTestBed bed;
  std::unique_ptr<ImageCodec> codec = NewStbImageCodec();
  FakeGalleryPicker gallery;
  FakePermissions permissions;
  GameObject* object = nullptr;
  KYC* kyc = nullptr;
  Get* picker = nullptr;

  void SetUp() override {
    UserData::username = "LL100001";
    // Access is granted up front, so only the permission test has to deal with a request.
    permissions.SetGranted(kReadExternalStoragePermission, true);
    // Starts from the services already installed and swaps in three, leaving the others in place.
    Services services = Services::Get();
    services.images = codec.get();
    services.gallery = &gallery;
    services.permissions = &permissions;
    Services::Install(services);
    GameObject* root = GameObject::Find("Screen");
    picker = GameObject::Create("Picker", root)->AddComponent<Get>();
    object = GameObject::Create("Documents", root);
    // The object stays inactive while KYC is added and its fields are filled, so the buttons and
    // markers are all set before the screen is first enabled.
    object->SetActive(false);
    kyc = object->AddComponent<KYC>();
    kyc->adharFront = GameObject::Create("Front", object)->AddComponent<Button>();
    kyc->adharBack = GameObject::Create("Back", object)->AddComponent<Button>();
    kyc->panCard = GameObject::Create("Pan", object)->AddComponent<Button>();
    kyc->bankProof = GameObject::Create("Bank", object)->AddComponent<Button>();
    kyc->adharFrontImage = GameObject::Create("FrontMarker", object);
    kyc->adharBackImage = GameObject::Create("BackMarker", object);
    kyc->panCardImage = GameObject::Create("PanMarker", object);
    kyc->bankProofImage = GameObject::Create("BankMarker", object);
    object->SetActive(true);
  }
  // The order is front, back, pan, bank, and the expected lists in the tests follow it.
  std::vector<bool> Markers() const {
    return {kyc->adharFrontImage->activeSelf(), kyc->adharBackImage->activeSelf(), kyc->panCardImage->activeSelf(),
            kyc->bankProofImage->activeSelf()};
  }
  // The picture sent in the last upload, decoded from its form body.
  RgbaImage SentPicture() {
    // Undoes the sending steps in reverse: form encoding, then Base64, then PNG.
    std::vector<std::uint8_t> png;
    RgbaImage out;
    std::string error;
    EXPECT_TRUE(codec->Base64Decode(FormValue(bed.http.LastSent()->request.body, "image"), &png));
    EXPECT_TRUE(codec->Decode(png, &out, &error)) << error;
    return out;
  }
};

TEST_F(DocumentsTest, EachButtonSendsItsDocumentToItsPathAndShowsOnlyItsMarker) {
  struct Case {
    Button* button;
    const char* path;
    std::vector<bool> markers;
  };
  // The cases run on one screen and the markers add up, so their order matters: the pan card comes
  // second and expects {true, false, true, false} because the front marker is still shown.
  const Case cases[] = {
      {kyc->adharFront, "/api/MyProfile/AdharFront", {true, false, false, false}},
      {kyc->panCard, "/api/MyProfile/PanCard", {true, false, true, false}},
      {kyc->adharBack, "/api/MyProfile/AdharBack", {true, true, true, false}},
      {kyc->bankProof, "/api/MyProfile/BankProof", {true, true, true, true}},
  };
  EXPECT_EQ(Markers(), (std::vector<bool>{false, false, false, false})) << "hidden when shown";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    c.button->Click();
    EXPECT_EQ(gallery.last_mime_type(), "image/*");
    EXPECT_EQ(gallery.last_title(), "");
    gallery.Pick(Picture(300, 200));
    // The answer is queued before the frames run, so the upload can start and finish within the
    // three steps.
    bed.http.QueueAnswer(FakeHttpClient::Answer(200, "uploaded successfully"));
    bed.runtime.Step(3);
    EXPECT_EQ(Markers(), c.markers);
    const auto& sent = *bed.http.LastSent();
    EXPECT_EQ(sent.request.url, std::string(AccountTestBed::kBase) + c.path);
    EXPECT_EQ(FormValue(sent.request.body, "userid"), "LL100001");
    // rfind with position 0 can match only at the start, which makes this a prefix test that fixes
    // the order of the fields.
    EXPECT_EQ(sent.request.body.rfind("userid=LL100001&image=", 0), 0u) << "the fields in order";
    EXPECT_EQ(AccountTestBed::Header(sent, "Cache-Control"), "no-cache");
    EXPECT_EQ(bed.Toasts().back(), "uploaded successfully");
  }
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_EQ(Markers(), (std::vector<bool>{false, false, false, false})) << "hidden again on the next show";
}

TEST_F(DocumentsTest, ThePictureArrivesAsTheSamePixelsScaledToFitAndItsBase64Intact) {
  struct Case {
    int width, height, sent_width, sent_height;
  };
  // The longer side is brought down to 512 and the other follows: 4000x3000 is scaled by 0.128 to
  // 512x384, and 600x1200 becomes 256x512. 300x200 already fits.
  for (const Case& c : {Case{300, 200, 300, 200}, Case{4000, 3000, 512, 384}, Case{600, 1200, 256, 512}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    RgbaImage original = Picture(c.width, c.height);
    kyc->adharFront->Click();
    gallery.Pick(original);
    bed.http.QueueAnswer(FakeHttpClient::Answer(200, "ok"));
    bed.runtime.Step(3);
    RgbaImage sent = SentPicture();
    EXPECT_EQ(sent.width, c.sent_width);
    EXPECT_EQ(sent.height, c.sent_height);
    // Only the unscaled case can be compared byte for byte, which works because PNG is lossless.
    if (c.width == c.sent_width) {
      EXPECT_EQ(sent.pixels, original.pixels) << "a fitting picture is sent unchanged";
    }
    // The Base64 text's '+', '/' and '=' travel percent-encoded and decode to the same text.
    std::string text;
    std::string error;
    // Encodes the original a second time and expects the very text that was sent, so the codec
    // must give the same output for the same picture.
    ASSERT_TRUE(EncodeDocumentPicture(*codec, original, &text, &error)) << error;
    EXPECT_EQ(FormValue(bed.http.LastSent()->request.body, "image"), text);
    const std::string& body = bed.http.LastSent()->request.body;
    // There are two fields, hence two separators; Base64 padding must appear as %3D or the count
    // would rise.
    EXPECT_EQ(std::count(body.begin(), body.end(), '='), 2) << "raw '=' only between names and values";
    EXPECT_EQ(body.find_first_of("+/"), std::string::npos);
  }
}

TEST_F(DocumentsTest, PermissionDeniedShowsNothingAndAGrantOpensTheGalleryAtOnce) {
  permissions.SetGranted(kReadExternalStoragePermission, false);
  permissions.SetAnswer(PermissionAnswer::kDenied);
  kyc->panCard->Click();
  bed.runtime.Step(2);
  EXPECT_EQ(gallery.open_count(), 0);
  // One click leads to one request, and a denial is not followed by another until the next click.
  EXPECT_EQ(permissions.requests().size(), 1u);
  EXPECT_EQ(Markers(), (std::vector<bool>{false, false, false, false}));

  permissions.SetAnswer(PermissionAnswer::kGranted);
  // The earlier denial does not block the button: this click asks again, and the new answer lets
  // the gallery open.
  kyc->panCard->Click();
  bed.runtime.Step();
  EXPECT_EQ(gallery.open_count(), 1) << "the grant browses again";
  gallery.Pick(Picture(10, 10));
  bed.http.QueueAnswer(FakeHttpClient::Answer(200, "ok"));
  bed.runtime.Step(3);
  EXPECT_EQ(Markers(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(DocumentsTest, NoPickNoReadableFileOrNoGallerySendNothing) {
  kyc->adharFront->Click();
  // Three ways to end without a picture follow: the user cancels, the picked file cannot be read,
  // and the gallery does not open at all. The checks come once at the end, since none of them may
  // send, toast or mark anything.
  gallery.Finish({GalleryResult::Kind::kCancelled, {}, {}});
  bed.runtime.Step(2);
  kyc->adharFront->Click();
  gallery.Finish({GalleryResult::Kind::kFailed, {}, "not a picture"});
  bed.runtime.Step(2);
  gallery.FailOpening("no chooser");
  kyc->adharFront->Click();
  bed.runtime.Step(2);
  EXPECT_TRUE(bed.http.sent().empty());
  EXPECT_TRUE(bed.Toasts().empty());
  EXPECT_EQ(Markers(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(DocumentsTest, APickGoesToTheLastButtonPressedAndAFailedUploadToastsItsText) {
  kyc->adharFront->Click();
  kyc->bankProof->Click();  // the chooser is open already: the pick goes to the bank proof
  gallery.Pick(Picture(8, 8));
  // The transfer itself fails, so there is no response text and the toast is empty; "refused" is
  // not shown. The bank marker appears all the same, so it reflects the pick and not a successful
  // upload.
  bed.http.QueueAnswer(FakeHttpClient::TransferFailure("refused"));
  bed.runtime.Step(3);
  EXPECT_EQ(Markers(), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(bed.http.LastSent()->request.url, std::string(AccountTestBed::kBase) + "/api/MyProfile/BankProof");
  EXPECT_EQ(bed.Toasts(), std::vector<std::string>{""});
}

TEST_F(DocumentsTest, AnEmptyPictureCannotBeEncoded) {
  std::string text = "unchanged", error;
  // A default image is refused before the codec is used, and the output is assigned only after
  // encoding succeeds, so `text` keeps its old value.
  EXPECT_FALSE(EncodeDocumentPicture(*codec, RgbaImage{}, &text, &error));
  EXPECT_EQ(text, "unchanged");
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace ludo
