// Get: the gallery picker of the identity-document screen, reachable as the static `Get::get` (the
// picker last shown).
//
// OnGet(success, failure) keeps each callback that is given (both stay set between uses and are
// replaced only by a new one that is present), then browses: with the read-storage permission held
// (always on a platform without runtime permissions) it writes "Browsing Gallery..." to the debug log
// and opens the platform's picker for "image/*"; without it, it logs the warning "Missing permission
// to browse device gallery, please grant the permission first" and asks for the permission, and a
// grant browses again (a denial does nothing).
//
// A picker that cannot be opened calls the failure callback. A picked picture becomes the Base64
// text of its PNG (see document_picture.h) and goes to the success callback; a PNG or Base64 failure
// is logged and calls the failure callback. Leaving the picker without a pick, or a picture that
// cannot be read, is logged and calls neither. Outcomes are collected once a frame while the
// picker's object is active.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"

namespace ludo {

class Image;

class Get : public Component {
 public:
  using SuccessCallback = std::function<void(const std::string&)>;
  using FailureCallback = std::function<void()>;

  static constexpr std::string_view STORAGE_PERMISSION = "android.permission.READ_EXTERNAL_STORAGE";

  static Get* get;

  SuccessCallback OnSuccess;
  FailureCallback OnFailure;
  Image* im = nullptr;  // set in the scene; the picker's logic never writes it

  void OnGet(SuccessCallback onGetBaseString, FailureCallback failure);
  void OnBrowseGalleryButtonPress();
  bool CheckPermissions() const;
  void OnGrantButtonPress();

 protected:
  void OnEnable() override { get = this; }
  void OnDestroy() override;
  void Update() override;

 private:
  void BrowseGallery();
  void Picked(const struct GalleryResult& result);

  bool awaitingPermission_ = false;
  bool picking_ = false;  // a pick opened here whose outcome has not arrived
};

}  // namespace ludo
