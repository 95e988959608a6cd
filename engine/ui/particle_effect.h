// ParticleEffect: a burst of small coloured dots flying out from the object's centre, fading over
// their lifetime (the finish celebration). Runs on game time.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/ui/gradient.h"
#include "engine/ui/graphic.h"

namespace ludo {

class ParticleEffect : public Copyable<ParticleEffect, Graphic> {
 public:
  ParticleEffect() { raycastTarget = false; }

  int burstCount = 60;
  float lifetime = 1.2f;    // seconds
  float speed = 320;        // canvas units per second
  float size = 10;
  float gravity = 400;      // canvas units per second squared, downwards
  Gradient colors;

  void Play();
  void Stop();
  bool isPlaying() const { return !particles_.empty(); }
  std::size_t particleCount() const { return particles_.size(); }

  void Draw(Renderer& renderer) const override;

 protected:
  void Update() override;
  void OnDisable() override { particles_.clear(); }

 private:
  struct Particle {
    Vec2 position, velocity;
    float age = 0;
    Color color;
  };
  std::vector<Particle> particles_;
};

}  // namespace ludo
