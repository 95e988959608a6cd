#include "scenes/main/dice_faces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math.h"

namespace ludo {
namespace {

struct Pip {
  float x, y;  // fractions of the face
};

std::vector<Pip> PipsOf(int value) {
  constexpr float a = 0.27f, m = 0.5f, b = 0.73f;
  switch (value) {
    case 1: return {{m, m}};
    case 2: return {{a, a}, {b, b}};
    case 3: return {{a, a}, {m, m}, {b, b}};
    case 4: return {{a, a}, {b, a}, {a, b}, {b, b}};
    case 5: return {{a, a}, {b, a}, {m, m}, {a, b}, {b, b}};
    default: return {{a, a}, {b, a}, {a, m}, {b, m}, {a, b}, {b, b}};
  }
}

void Put(RgbaImage& image, int x, int y, Color c) {
  std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  auto channel = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  p[0] = channel(c.r);
  p[1] = channel(c.g);
  p[2] = channel(c.b);
  p[3] = channel(c.a);
}

// Inside a square of side `size` with rounded corners of `radius`.
bool InRoundedSquare(float x, float y, float size, float radius) {
  const float cx = std::clamp(x, radius, size - radius);
  const float cy = std::clamp(y, radius, size - radius);
  const float dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= radius * radius;
}

std::shared_ptr<const RgbaImage> DrawFace(int size, const std::vector<Pip>& pips, Color pip_color) {
  auto image = std::make_shared<RgbaImage>();
  image->width = image->height = std::max(size, 8);
  image->pixels.assign(image->ByteSize(), 0);
  const float s = static_cast<float>(image->width);
  const float border = s * 0.04f;
  const float pip_radius = s * 0.09f;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      if (!InRoundedSquare(fx, fy, s, s * 0.18f)) continue;
      Color c = Color::Rgb(60, 60, 70);  // the edge
      if (fx > border && fy > border && fx < s - border && fy < s - border &&
          InRoundedSquare(fx - border, fy - border, s - 2 * border, s * 0.15f)) {
        c = Color::White();
      }
      for (const Pip& pip : pips) {
        const float dx = fx - pip.x * s, dy = fy - pip.y * s;
        if (dx * dx + dy * dy <= pip_radius * pip_radius) c = pip_color;
      }
      Put(*image, x, y, c);
    }
  }
  return image;
}

}  // namespace

std::vector<DiceSprite> MakeDiceFaces(int size) {
  std::vector<DiceSprite> faces;
  for (int value = 1; value <= 6; ++value) {
    faces.push_back({value, DrawFace(size, PipsOf(value), Color::Rgb(30, 30, 40))});
  }
  return faces;
}

std::shared_ptr<const RgbaImage> MakeDefaultDiceFace(int size) {
  return DrawFace(size, PipsOf(1), Color::Rgb(242, 169, 0));
}

}  // namespace ludo
