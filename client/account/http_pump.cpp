/*
 * Ties HTTP polling to the component's enabled state: enabling registers a callback with the
 * runtime and keeps its token, and disabling hands that token back.
 */
#include "client/account/http_pump.h"

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "platform/http_client.h"
#include "platform/services.h"

namespace ludo {

HttpPump* HttpPump::Ensure() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) return nullptr;
  if (GameObject* existing = runtime->scenes().persistent().FindRoot(kObjectName)) {
    if (auto* pump = existing->GetComponent<HttpPump>()) return pump;
  }
  GameObject* object = GameObject::Create(kObjectName);
  if (!object) return nullptr;
  GameObject::DontDestroyOnLoad(object);
  return object->AddComponent<HttpPump>();
}

void HttpPump::OnEnable() {
  if (Runtime* runtime = Runtime::Current()) {
    service_ = runtime->AddService([] {
      if (HttpClient* http = Services::Get().http) http->Poll();
    });
  }
}

void HttpPump::OnDisable() {
  // Zero means nothing is registered, as when enabling found no runtime. Clearing the token after
  // removal keeps a second disable from removing it again.
  if (service_ == 0) return;
  if (Runtime* runtime = Runtime::Current()) runtime->RemoveService(service_);
  service_ = 0;
}

}  // namespace ludo
