#include "engine/runtime.h"

#include <algorithm>

#include "engine/debug.h"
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

  UpdateList(scenes_.active().roots());
  UpdateList(scenes_.persistent().roots());

  routines_.Step();

  FlushDestroys();
  if (scenes_.ApplyPending()) time_.since_scene_load = 0;

  if (renderer_) Render(*renderer_);
}

void Runtime::UpdateList(const ObjectList& list) {
  ChildWalk walk(list);
  while (GameObject* object = walk.Next()) UpdateTree(*object);
}

void Runtime::UpdateTree(GameObject& object) {
  // Once a frame at most: an object moved during the walk may be met again at its new place.
  if (!object.activeInHierarchy() || object.updated_frame_ == time_.frame) return;
  object.updated_frame_ = time_.frame;
  // Components are only ever appended during a frame: the ones added by an update wait for the next.
  const std::size_t count = object.components_.size();
  for (std::size_t i = 0; i < count; ++i) object.components_[i]->RunUpdate();
  if (!object.children_.empty()) UpdateList(object.children_);
}

void Runtime::QueueDestroy(GameObject* object) { destroy_queue_.push_back(object); }
void Runtime::QueueDestroy(Component* component) { component_destroy_queue_.push_back(component); }

void Runtime::FlushDestroys() {
  // Freeing objects under a walk in progress (a callback asking for the flush) would pull the tree
  // from under it: refused; the end of the frame does it.
  if (flushing_ || ChildWalk::Walking()) {
    Debug::LogWarning("FlushDestroys refused: the tree is being walked; objects go at the end of the frame");
    return;
  }
  flushing_ = true;
  // Destroy callbacks may destroy more; loop until both queues stay empty.
  while (!destroy_queue_.empty() || !component_destroy_queue_.empty()) {
    // Swapped with lists kept from flush to flush, so destroying allocates no queue.
    auto& components = flushing_components_;
    components.swap(component_destroy_queue_);
    for (Component* c : components) {
      if (c->destroyed_) continue;
      GameObject* owner = c->owner_;
      c->Deactivate();
      c->destroyed_ = true;
      c->OnDestroy();
      auto& list = owner->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    components.clear();
    auto& objects = flushing_objects_;
    objects.swap(destroy_queue_);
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
        ChildWalk::BeforeChange(roots);
        std::erase_if(roots, [o](const std::unique_ptr<GameObject>& r) { return r.get() == o; });
      }
    }
    objects.clear();
  }
  flushing_ = false;
}

void Runtime::Render(Renderer& renderer) {
  renderer.BeginFrame(Color::Rgb(20, 24, 38));
  LayoutPass layout;  // the walk goes parent first: each world rectangle is one step from its parent's
  VisitInDrawOrder(*this, [&renderer](GameObject& object) {
    for (const auto& c : object.components()) {
      if (!c->draws()) continue;
      const auto* g = static_cast<const Graphic*>(c.get());
      if (g->isActiveAndEnabled()) g->Draw(renderer);
    }
  });
  renderer.EndFrame();
}

}  // namespace ludo
