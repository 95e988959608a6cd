/*
 * Simulates and draws a burst of dots: Play appends particles at the object's centre, Update ages,
 * moves and expires them, and Draw fades each one by its age.
 */
#include "engine/ui/particle_effect.h"

#include <cmath>
#include <numbers>

#include "engine/frame_time.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace ludo {

void ParticleEffect::Play() {
  Runtime* runtime = Runtime::Current();
  if (!runtime || !isActiveAndEnabled()) return;
  Vec2 center = gameObject().transform().WorldRect().Center();
  Random& random = runtime->random();
  for (int i = 0; i < burstCount; ++i) {
    float angle = random.Value() * 2 * std::numbers::pi_v<float>;
    // Speeds run from 40% to 100% of `speed` (128 to 320 at the default), so the dots spread out
    // instead of forming a ring.
    float v = speed * (0.4f + 0.6f * random.Value());
    // Since y grows downwards, subtracting half the speed tilts the burst upwards before gravity
    // pulls it back.
    particles_.push_back({center, {std::cos(angle) * v, std::sin(angle) * v - speed * 0.5f}, 0,
                          colors.Evaluate(random.Value())});
  }
}

void ParticleEffect::Stop() { particles_.clear(); }

void ParticleEffect::Update() {
  float dt = Time::deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y += gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

void ParticleEffect::Draw(Renderer& renderer) const {
  for (const Particle& p : particles_) {
    Color c = p.color;
    c.a *= 1 - p.age / lifetime;
    renderer.FillCircle(p.position, size / 2, c);
  }
}

}  // namespace ludo
