/*
 * Derives the panel's motion on each Update from what the profile shows: the turn ring's
 * visibility drives track and glow, the roll drives the tumble. Between frames it keeps just the
 * roll's running time and whether the dice was rolling. The flat face is hidden through its alpha,
 * so its sprite can still be read to learn the value.
 */
#include "scenes/main/seat_look.h"

#include <cmath>
#include <numbers>

#include "client/match/player_profile.h"
#include "engine/frame_time.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace ludo {
namespace {
constexpr float kTumbleSeconds = 0.5f;  // the roll's spin; after it the face settles flat
}

void SeatLook::Update() {
  if (profile == nullptr) return;
  const bool turn = profile->turnImage && profile->turnImage->gameObject().activeSelf();
  if (ringTrack) ringTrack->SetActive(turn);
  if (pulse) {
    pulse->SetActive(turn);
    if (turn) {
      // The beat runs from 0 to 1 and back 1.2 times a second, so the glow scales between 0.92 and
      // 1.08.
      const float beat = 0.5f + 0.5f * std::sin(Time::time() * 2 * std::numbers::pi_v<float> * 1.2f);
      const float scale = 0.92f + 0.16f * beat;
      pulse->transform().localScale = {scale, scale, 1};
    }
  }

  const bool rolling = profile->IsRolling();
  if (rolling && !was_rolling_) spin_ = 0;
  was_rolling_ = rolling;
  Image* face = profile->diceButton ? profile->diceButton->gameObject().GetComponent<Image>() : nullptr;
  int value = 0;
  // No match leaves the value at 0, and the dice then stays flat.
  for (std::size_t i = 0; face && i < faces.size(); ++i) {
    if (faces[i] == face->sprite) value = static_cast<int>(i) + 1;
  }
  const bool tumbling = rolling && spin_ < kTumbleSeconds && value > 0 && tumble != nullptr &&
                        static_cast<std::size_t>(value) <= tumbleFrames.size() && !tumbleFrames[0].empty();
  if (rolling) spin_ += Time::deltaTime();
  if (face) face->color.a = tumbling ? 0.0f : 1.0f;
  if (tumble == nullptr) return;
  tumble->gameObject().SetActive(tumbling);
  if (!tumbling) return;
  const auto& frames = tumbleFrames[static_cast<std::size_t>(value - 1)];
  const std::size_t k = static_cast<std::size_t>(Time::frameCount() % frames.size());
  tumble->sprite = frames[k];
  // Three hops in 0.5 seconds; y grows downward, so after a sixth of that time the picture is 14
  // units up.
  const float hop = std::abs(std::sin(spin_ / kTumbleSeconds * 3 * std::numbers::pi_v<float>));
  tumble->transform().localPosition.y = -14 * hop;
}

}  // namespace ludo
