/*
 * Registers the builder of the start screen, which draws the mark and three lines of text and then
 * attaches the Splash component that takes over from there.
 */
#include "scenes/splash/splash_scene.h"

#include "client/shell/splash.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"

namespace ludo {

void RegisterSplashScene(SceneManager& scenes) {
  scenes.Register(kSplashSceneName, [](Scene&) {
    GameObject* root = MakeScreen("Splash", Theme::kBackground);
    // Four coloured quarters around a die face: the league's mark.
    const Color colours[] = {Color::Rgb(220, 40, 40), Color::Rgb(30, 110, 220), Color::Rgb(40, 160, 60),
                             Color::Rgb(245, 200, 20)};
    for (int i = 0; i < 4; ++i) {
      GameObject* quarter = GameObject::Create("Mark" + std::to_string(i), root);
      // The parity of i picks the column and i / 2 the row: 0 is at (-80, -80), 1 at (80, -80), 2
      // at (-80, 80), 3 at (80, 80). Centres 160 apart and squares of 150 leave a gap of 10.
      quarter->transform().Place({0.5f, 0.36f}, {150, 150}, {i % 2 ? 80.0f : -80.0f, i / 2 ? 80.0f : -80.0f});
      auto* image = quarter->AddComponent<Image>();
      image->shape = Image::Shape::kRoundedRect;
      image->cornerRadius = 28;
      image->color = colours[i];
    }
    MakeLabel(root, "Title", "Ludo League", {0.5f, 0.58f}, {640, 100}, 72)->bold = true;
    MakeLabel(root, "Subtitle", "Roll. Race. Win.", {0.5f, 0.65f}, {640, 60}, 34, Theme::kAccent);
    MakeLabel(root, "Loading", "Loading...", {0.5f, 0.9f}, {640, 50}, 26, Color::Rgb(200, 200, 220));
    root->AddComponent<Splash>();
  });
}

}  // namespace ludo
