// AccountTestBed: what an account-layer test runs in: a runtime on the manual clock, a scripted
// FakeHttpClient (polled once a frame) and settings installed as the process's services, and a scene "Screen" with a toast
// manager, a no-record notice and a host component for routines. Restores the earlier services
// when it goes.
#pragma once

#include <string>
#include <vector>

#include "client/account/game_url.h"
#include "client/account/session_token.h"
#include "client/match/user_data.h"
#include "client/shell/message_manager.h"
#include "client/shell/no_record_found.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/text.h"
#include "platform/client_settings.h"
#include "platform/fake/fake_http_client.h"
#include "platform/services.h"

namespace ludo::testing {

// A component that only hosts routines.
class RoutineHost : public Component {};

class AccountTestBed {
 public:
  static constexpr const char* kBase = "http://accounts.test";
  static constexpr const char* kDemoBase = "http://demo.test";
  static constexpr const char* kSecret = "0123456789ABCDEFGHIJKLMNOPQR";

  AccountTestBed() {
    settings.accountBaseUrl = kBase;
    settings.demoAccountBaseUrl = kDemoBase;
    settings.apiSecret = kSecret;
    Services services;
    services.http = &http;
    services.settings = &settings;
    previous_ = Services::Install(services);
    GameURL::Set(settings);
    SessionToken::Clear();
    UserData::username.clear();
    UserData::userId.reset();
    UserData::amount = 0;
    // Polled once a frame, as the program does.
    runtime.runtime().AddService([this] { http.Poll(); });
    auto& scenes = runtime.runtime().scenes();
    scenes.Register("Screen", [](Scene&) {
      GameObject* root = GameObject::Create("Screen");
      MessageManager::CreateIn(*root);
      GameObject* notice = GameObject::Create("NoRecord", root);
      GameObject* panel = GameObject::Create("Panel", notice);
      panel->SetActive(false);
      notice->AddComponent<NoRecordFound>()->panel = panel;
      root->AddComponent<RoutineHost>();
    });
    scenes.Register("Lobby", [](Scene&) { GameObject::Create("Lobby"); });
    Load("Screen");
  }
  ~AccountTestBed() { Services::Install(previous_); }
  AccountTestBed(const AccountTestBed&) = delete;
  AccountTestBed& operator=(const AccountTestBed&) = delete;

  void Load(const std::string& scene) {
    runtime.runtime().scenes().LoadScene(scene);
    runtime.Step();
  }
  std::string SceneName() { return runtime.runtime().scenes().active().name(); }
  RoutineHost* host() { return GameObject::Find("Screen")->GetComponent<RoutineHost>(); }

  // The texts of every toast shown in the current scene, oldest first.
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (const auto& root : runtime.runtime().scenes().active().roots()) {
      GameObject* toasts = root->FindChild("MessageManager/Toasts");
      if (!toasts) continue;
      for (const auto& toast : toasts->children()) out.push_back(toast->GetChild(0)->GetComponent<Text>()->text);
    }
    return out;
  }
  bool NoticeShown() {
    GameObject* panel = GameObject::Find("Screen") ? GameObject::Find("Screen")->FindChild("NoRecord/Panel") : nullptr;
    return panel && panel->activeSelf();
  }
  // The value of header `name` of request `sent`, or nullopt.
  static std::optional<std::string> Header(const FakeHttpClient::Sent& sent, const std::string& name) {
    for (const auto& header : sent.request.headers) {
      if (header.name == name) return header.value;
    }
    return std::nullopt;
  }

  // Declared first: destroyed after the runtime, whose routines may still hold transfers.
  FakeHttpClient http;
  ClientSettings settings;
  TestRuntime runtime;

 private:
  Services previous_;
};

}  // namespace ludo::testing
