// The builders of the "Login" scene's parts (internal to the scene).
#pragma once

#include "engine/math.h"

namespace ludo {

class GameObject;
class LoginManager;

// The login form under `root`, its fields and buttons set on `manager`.
GameObject* BuildLoginPanel(GameObject* root, LoginManager* manager);
// The registration form under `root`, its fields, tick, sponsor question and avatars set on
// `manager`. Starts hidden.
GameObject* BuildSignUpPanel(GameObject* root, LoginManager* manager);
// An avatar face drawn by code, `size` wide, in `skin` with `shirt`, under `parent`.
void DrawAvatarFace(GameObject* parent, float size, Color skin, Color hair);

}  // namespace ludo
