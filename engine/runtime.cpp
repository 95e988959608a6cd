#include "engine/runtime.h"

#include <algorithm>

#include "engine/draw_order.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_dispatch.h"

namespace ludo {
namespace {
Runtime* g_current = nullptr;
}  // namespace

Runtime::Runtime(Clock& clock, std::uint64_t seed)
    : clock_(clock),
      start_real_(clock.Now()),
      last_real_(start_real_),
      random_(seed),
      routines_([this] { return RoutineTimes{time_.frame, time_.game_time, clock_.Now() - start_real_}; }),
      previous_(g_current) {
  g_current = this;
}

Runtime::~Runtime() {
  // Scene objects run their callbacks while this runtime is still the current one.
  scenes_.active().Clear();
  scenes_.persistent().Clear();
  routines_.StopAll();
  g_current = previous_;
}

Runtime* Runtime::Current() { return g_current; }

void Runtime::Frame() {
  const double now = clock_.Now();
  time_.delta = std::clamp(now - last_real_, 0.0, max_delta_);
  last_real_ = now;
  time_.game_time += time_.delta;
  time_.since_scene_load += time_.delta;
  time_.real_time = now - start_real_;
  ++time_.frame;

  DispatchInput(*this, input_.TakeAll());
  services_.Invoke();

  auto update_roots = [this](Scene& scene) {
    std::vector<GameObject*> roots;
    for (auto& root : scene.roots()) roots.push_back(root.get());
    for (GameObject* root : roots) UpdateTree(*root);
  };
  update_roots(scenes_.active());
  update_roots(scenes_.persistent());

  routines_.Step();

  FlushDestroys();
  if (scenes_.ApplyPending()) time_.since_scene_load = 0;

  if (renderer_) Render(*renderer_);
}

void Runtime::UpdateTree(GameObject& object) {
  if (!object.activeInHierarchy()) return;
  std::vector<Component*> components;
  for (auto& c : object.components_) components.push_back(c.get());
  for (Component* c : components) c->RunUpdate();
  std::vector<GameObject*> children;
  for (auto& child : object.children_) children.push_back(child.get());
  for (GameObject* child : children) UpdateTree(*child);
}

void Runtime::QueueDestroy(GameObject* object) { destroy_queue_.push_back(object); }
void Runtime::QueueDestroy(Component* component) { component_destroy_queue_.push_back(component); }

void Runtime::FlushDestroys() {
  // Destroy callbacks may destroy more; loop until both queues stay empty.
  while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
    auto components = std::exchange(component_destroy_queue_, {});
    for (Component* c : components) {
      if (c->destroyed_) continue;
      GameObject* owner = c->owner_;
      c->Deactivate();
      c->destroyed_ = true;
      c->OnDestroy();
      auto& list = owner->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    auto objects = std::exchange(destroy_queue_, {});
    // An object under another pending one goes with its ancestor; decide before anything is freed.
    std::erase_if(objects, [](GameObject* o) {
      for (GameObject* p = o->parent_; p; p = p->parent_) {
        if (p->destroy_pending_) return true;
      }
      return false;
    });
    for (GameObject* o : objects) {
      o->RunDestroyCallbacks();
      if (GameObject* parent = o->parent_) {
        parent->DetachChild(o).reset();
      } else {
        auto& roots = o->scene_->roots_;
        std::erase_if(roots, [o](const std::unique_ptr<GameObject>& r) { return r.get() == o; });
      }
    }
  }
}

void Runtime::Render(Renderer& renderer) {
  renderer.BeginFrame(Color::Rgb(20, 24, 38));
  VisitInDrawOrder(*this, [&renderer](GameObject& object) {
    for (const auto& c : object.components()) {
      if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->isActiveAndEnabled()) g->Draw(renderer);
    }
  });
  renderer.EndFrame();
}

}  // namespace ludo
