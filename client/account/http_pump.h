// HttpPump: polls the installed HTTP client once a frame, in the runtime's service phase, so that
// transfers advance beside the frame loop and finished answers are ready for the routines of the
// same frame.
//
// Ensure() creates the pump for the current runtime when it has none: a persistent root object
// named "HttpPump" that survives scene loads and goes with its runtime. Load routines call it before
// they send, so the program may, but need not, call it at start. The pump reads Services::Get().http
// at every frame, so it follows a client installed later. Main thread only; Poll never blocks.
#pragma once

#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class HttpPump final : public Component {
 public:
  static constexpr const char* kObjectName = "HttpPump";

  // The pump of the current runtime, created when missing; null without a runtime.
  static HttpPump* Ensure();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  EventToken service_ = 0;
};

}  // namespace ludo
