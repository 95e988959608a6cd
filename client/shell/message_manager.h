// MessageManager: toasts. ShowMessage copies the toast template under the container, slides the copy
// from (0, 0, 0) to (0, 110, 0) over kSlideSeconds (a quick 0.25 s) and hides it 3.0 s after the call. Toasts are independent:
// no queue, the newest on top. Hidden toasts stay as inactive children of the container.
//
// The container is mirrored vertically (its y scale is -1, the template's too), so a rising local y
// moves the toast up the screen while the toast itself draws upright.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"

namespace ludo {

class GameObject;
namespace Interpolate {
class Position;
}

class MessageManager : public Component {
 public:
  static constexpr float kSlideSeconds = 0.25f;  // the slide into place
  GameObject* messageObject = nullptr;  // the template; its first child carries the Text
  GameObject* parent = nullptr;         // the toast container
  std::shared_ptr<Interpolate::Position> posAnim;

  static MessageManager* instance_;
  // The drawing layer of the toasts (see GameObject::sortingOrder).
  static constexpr int kToastLayer = 100;

  void ShowMessage(const std::string& message);
  // ShowMessage on the registered manager; nothing without one.
  static void Show(const std::string& message);

  // Shows `message` as soon as the next manager starts (a toast for a screen about to be loaded,
  // such as "Login" after the session ended). A later call replaces an earlier one not yet shown.
  static void ShowInNextScene(std::string message);

  // Builds a manager with its container and template under `root` (the scene's root object).
  static MessageManager* CreateIn(GameObject& root);

 protected:
  void OnEnable() override { instance_ = this; }
  void Start() override;
  void OnDestroy() override;
};

}  // namespace ludo
