/*
 * Draws a simple face from circles and rounded rectangles, with no picture file. The head is the
 * parent of the hair, eyes and mouth, whose places are fractions of it and whose sizes are
 * fractions of the same width, so the whole face scales with one number.
 */
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "scenes/login/login_parts.h"

namespace ludo {
namespace {

Image* Shape(GameObject* parent, const char* name, Image::Shape shape, Vec2 anchor, Vec2 size, Color color) {
  GameObject* object = GameObject::Create(name, parent);
  object->transform().Place(anchor, size);
  auto* image = object->AddComponent<Image>();
  image->shape = shape;
  image->color = color;
  image->raycastTarget = false;
  return image;
}

}  // namespace

void DrawAvatarFace(GameObject* parent, float size, Color skin, Color hair) {
  // The face catches presses; its features do not.
  GameObject* face = GameObject::Create("Face", parent);
  face->transform().Place({0.5f, 0.5f}, {size, size});
  auto* head = face->AddComponent<Image>();
  head->shape = Image::Shape::kCircle;
  head->color = skin;
  Image* fringe = Shape(face, "Hair", Image::Shape::kRoundedRect, {0.5f, 0.14f}, {size * 0.7f, size * 0.22f}, hair);
  fringe->cornerRadius = size * 0.1f;
  const Color eye = Color::Rgb(30, 30, 40);
  // The eyes mirror each other around the middle, at 0.34 and 0.66. For a face 100 wide each is 12
  // across.
  Shape(face, "LeftEye", Image::Shape::kCircle, {0.34f, 0.45f}, {size * 0.12f, size * 0.12f}, eye);
  Shape(face, "RightEye", Image::Shape::kCircle, {0.66f, 0.45f}, {size * 0.12f, size * 0.12f}, eye);
  Image* mouth = Shape(face, "Mouth", Image::Shape::kRoundedRect, {0.5f, 0.72f}, {size * 0.36f, size * 0.09f},
                       Color::Rgb(180, 50, 60));
  mouth->cornerRadius = size * 0.04f;
}

}  // namespace ludo
