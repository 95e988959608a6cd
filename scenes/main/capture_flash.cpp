/*
 * Plays the capture burst: the event handler places and starts it, and Update advances it until
 * its time is up.
 */
#include "scenes/main/capture_flash.h"

#include <algorithm>

#include "client/match/tokens.h"
#include "engine/frame_time.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/image.h"

namespace ludo {

void CaptureFlash::OnEnable() {
  if (flash) flash->SetActive(false);
  // The handler holds `this`, so OnDisable must remove it before the component goes away.
  captured_ = Tokens::onCaptured.Add([this](Tokens& token) {
    if (!flash || frames.empty()) return;
    flash->transform().SetPosition(token.transform().position());
    age_ = 0;
    Show(0);
    flash->SetActive(true);
  });
}

void CaptureFlash::OnDisable() {
  Tokens::onCaptured.Remove(captured_);
  captured_ = 0;
  if (flash) flash->SetActive(false);
}

bool CaptureFlash::playing() const { return flash && flash->activeSelf(); }

void CaptureFlash::Update() {
  if (!playing()) return;
  age_ += Time::deltaTime();
  if (age_ >= duration) {
    flash->SetActive(false);
    return;
  }
  // With nine frames over 0.45 seconds, an age of 0.23 gives 4.6 and so frame 4.
  Show(static_cast<std::size_t>(age_ / duration * static_cast<float>(frames.size())));
}

void CaptureFlash::Show(std::size_t frame) {
  if (auto* image = flash->GetComponent<Image>()) image->sprite = frames[std::min(frame, frames.size() - 1)];
}

}  // namespace ludo
