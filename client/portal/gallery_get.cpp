/*
 * Lets the user pick a gallery picture and passes it on as Base64 text. A request goes through the
 * permission check and then opens the platform picker, neither of which answers at once. Two flags
 * record what is awaited, and `Update` polls for the outcome each frame, continuing to
 * `BrowseGallery` after a grant or to `Picked` after a pick.
 */
#include "client/portal/gallery_get.h"

#include "client/portal/document_picture.h"
#include "engine/debug.h"
#include "platform/gallery_picker.h"
#include "platform/permissions.h"
#include "platform/services.h"

namespace ludo {

Get* Get::get = nullptr;

void Get::OnDestroy() {
  // A picker enabled later may have taken over the static pointer, and destroying this one must
  // not clear that.
  if (get == this) get = nullptr;
}

void Get::OnGet(SuccessCallback onGetBaseString, FailureCallback failure) {
  if (onGetBaseString) OnSuccess = std::move(onGetBaseString);
  if (failure) OnFailure = std::move(failure);
  OnBrowseGalleryButtonPress();
}

bool Get::CheckPermissions() const {
  Permissions* permissions = Services::Get().permissions;
  // A platform without a permission service counts as having granted access.
  return !permissions || permissions->IsGranted(STORAGE_PERMISSION);
}

void Get::OnBrowseGalleryButtonPress() {
  if (CheckPermissions()) {
    Debug::Log("Browsing Gallery...");
    BrowseGallery();
  } else {
    Debug::LogWarning("Missing permission to browse device gallery, please grant the permission first");
    OnGrantButtonPress();
  }
}

void Get::OnGrantButtonPress() {
  Permissions* permissions = Services::Get().permissions;
  if (!permissions) return;
  awaitingPermission_ = true;
  permissions->Request(STORAGE_PERMISSION);
}

void Get::BrowseGallery() {
  GalleryPicker* gallery = Services::Get().gallery;
  // This text is what gets logged when there is no picker to supply a reason of its own.
  std::string error = "no gallery picker is installed";
  if (!gallery || !gallery->Open("image/*", "", &error)) {
    Debug::LogError("The gallery could not be opened: " + error);
    if (OnFailure) OnFailure();
    return;
  }
  picking_ = true;
}

void Get::Update() {
  const Services& services = Services::Get();
  if (awaitingPermission_ && services.permissions) {
    while (auto answer = services.permissions->Poll()) {
      if (answer->permission != STORAGE_PERMISSION) continue;
      // Cleared before browsing, so a failure callback that asks again can set it anew. A denial
      // clears it too and ends the request.
      awaitingPermission_ = false;
      if (answer->answer == PermissionAnswer::kGranted) BrowseGallery();
    }
  }
  // Only the pick this picker opened is collected: another screen's pick is that screen's.
  if (picking_ && services.gallery) {
    if (auto result = services.gallery->Poll()) {
      // Cleared before the callbacks run: one that opens another pick sets the flag again, and
      // clearing it afterwards would lose that pick's result.
      picking_ = false;
      Picked(*result);
    }
  }
}

void Get::Picked(const GalleryResult& result) {
  if (result.kind == GalleryResult::Kind::kCancelled) {
    Debug::Log("The gallery was closed without a pick");
    return;
  }
  if (result.kind == GalleryResult::Kind::kFailed) {
    Debug::LogError("The picked picture could not be loaded: " + result.error);
    return;
  }
  ImageCodec* codec = Services::Get().images;
  std::string base64, error = "no image codec is installed";
  if (!codec || !EncodeDocumentPicture(*codec, result.image, &base64, &error)) {
    Debug::LogError("The picked picture could not be encoded: " + error);
    if (OnFailure) OnFailure();
    return;
  }
  if (OnSuccess) OnSuccess(base64);
}

}  // namespace ludo
