#include "client/shell/message_manager.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "client/util/delayed.h"
#include "client/util/interpolate.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ludo {

MessageManager* MessageManager::instance_ = nullptr;

namespace {

// A toast waiting for the next scene, with the scene generation it was asked in.
struct CarriedToast {
  std::string message;
  std::uint64_t askedIn = 0;
};
std::optional<CarriedToast>& Carried() {
  static std::optional<CarriedToast> toast;
  return toast;
}
std::uint64_t SceneGeneration() {
  Runtime* runtime = Runtime::Current();
  return runtime ? runtime->scenes().generation() : 0;
}

}  // namespace

void MessageManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void MessageManager::Show(const std::string& message) {
  if (instance_) instance_->ShowMessage(message);
}

void MessageManager::ShowInNextScene(std::string message) {
  Carried() = CarriedToast{std::move(message), SceneGeneration()};
}

void MessageManager::Start() {
  // Only a manager of a later scene shows it: the one that asked is on its way out.
  if (!Carried() || SceneGeneration() <= Carried()->askedIn) return;
  std::string message = std::move(Carried()->message);
  Carried().reset();
  ShowMessage(message);
}

void MessageManager::ShowMessage(const std::string& message) {
  if (!messageObject || !parent) return;
  GameObject* toast = GameObject::Instantiate(*messageObject, parent);
  toast->set_name("Toast");
  if (GameObject* label = toast->GetChild(0)) {
    if (auto* text = label->GetComponent<Text>()) text->text = message;
  }
  toast->SetActive(true);
  posAnim = std::make_shared<Interpolate::Position>(toast->transform(), Vec3{0, 0, 0}, Vec3{0, 110, 0}, kSlideSeconds, true);
  Delayed::Function([toast] { toast->SetActive(false); }, 3.0f);
}

MessageManager* MessageManager::CreateIn(GameObject& root) {
  GameObject* holder = GameObject::Create("MessageManager", &root);
  holder->transform().Stretch();
  holder->set_sortingOrder(kToastLayer);  // over every panel and popup the screen opens later
  GameObject* container = GameObject::Create("Toasts", holder);
  // Toasts come to rest in the band at the top of the screen, above the controls of every screen
  // (the match's top bar and seat panels only touch its edges), so they never hide the button that
  // caused them.
  container->transform().Place({0.5f, 0.165f}, {640, 60});
  container->transform().localScale = {1, -1, 1};

  GameObject* tmpl = GameObject::Create("ToastTemplate", holder);
  tmpl->SetActive(false);
  tmpl->transform().Place({0.5f, 0.5f}, {640, 60});
  tmpl->transform().localScale = {1, -1, 1};
  auto* box = tmpl->AddComponent<Image>();
  box->shape = Image::Shape::kRoundedRect;
  box->color = Color::Rgb(30, 30, 36);  // opaque: the text never mixes with what lies beneath
  box->raycastTarget = false;
  GameObject* label = GameObject::Create("Text", tmpl);
  label->transform().Stretch(8);
  auto* text = label->AddComponent<Text>();
  text->color = Color::White();
  text->fontSize = 26;

  auto* manager = holder->AddComponent<MessageManager>();
  manager->messageObject = tmpl;
  manager->parent = container;
  return manager;
}

}  // namespace ludo
