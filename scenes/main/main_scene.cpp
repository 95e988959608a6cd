/*
 * Assembles the match scene and registers it with the scene manager. BuildMatchTable creates the
 * table under an inactive root, with MatchPieces choosing the component types, and BuildMainScene
 * then adds the controller and the leave dialog before switching the root on. Keeping that switch
 * last matters, because the components would otherwise be enabled with unset pointers.
 */
#include "scenes/main/main_scene.h"

#include <utility>

#include "client/match/common_data.h"
#include "client/match/game_controller.h"
#include "client/match/on_winner.h"
#include "client/match/player.h"
#include "client/match/player_profile.h"
#include "client/match/tokens.h"
#include "client/match/waypoint.h"
#include "client/shell/audio_player.h"
#include "client/shell/message_manager.h"
#include "client/shell/scene_names.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"
#include "scenes/main/dice_faces.h"
#include "scenes/main/main_table.h"

namespace ludo {

// Supplies the plain match components; another set of functions can put different ones on the same
// table.
MatchPieces MatchPieces::Local() {
  MatchPieces pieces;
  pieces.addSquare = [](GameObject& object) { return object.AddComponent<Waypoint>(); };
  pieces.addToken = [](GameObject& object) { return object.AddComponent<Tokens>(); };
  pieces.addSeat = [](GameObject& object) { return object.AddComponent<Player>(); };
  pieces.addPanel = [](GameObject& object) { return object.AddComponent<PlayerProfile>(); };
  return pieces;
}

// Returns the table with its root still inactive. The caller finishes the wiring and then
// activates it.
MainTable BuildMatchTable(const char* rootName, MatchPieces pieces) {
  MainTable table;
  table.pieces = std::move(pieces);
  table.root = MakeScreen(rootName, Color::Rgb(20, 60, 90));
  // Everything is wired while the root is off; switching it on enables the pieces in tree order.
  table.root->SetActive(false);

  // These two come first in the tree, so they are enabled before the board and the seats.
  GameObject::Create("AudioPlayer", table.root)->AddComponent<AudioPlayer>();
  GameObject::Create("CommonData", table.root)->AddComponent<CommonData>()->tokenColorData = CommonData::DefaultTable();

  GameObject* top = GameObject::Create("TopBar", table.root);
  top->transform().Place({0.5f, 0.035f}, {720, 80});
  table.exitButton = MakeButton(top, "ExitButton", "Leave", {0.12f, 0.5f}, {150, 60}, Color::Rgb(150, 50, 50));
  MakeLabel(top, "Title", "Ludo", {0.5f, 0.5f}, {300, 60}, 40)->bold = true;

  BuildBoard(table);
  BuildSeats(table);
  BuildResult(table);
  MessageManager::CreateIn(*table.root);
  return table;
}

// Adds the dialog as the newest child of the root, so it covers what was built before. The
// handlers copy `popup` and `leave` and never refer to `table`, which may be a local of the
// caller.
void WireLeave(MainTable& table, std::function<void()> leave) {
  GameObject* popup = GameObject::Create("LeaveConfirm", table.root);
  popup->transform().Stretch();
  auto* dim = popup->AddComponent<Image>();
  dim->color = {0, 0, 0, 0.6f};  // catches presses: the board beneath waits
  GameObject* panel = MakePanel(popup, "Panel", {0.5f, 0.5f}, {560, 330});
  MakeLabel(panel, "Title", "Leave the match?", {0.5f, 0.2f}, {520, 60}, 40, Color::Rgb(40, 40, 60))->bold = true;
  MakeLabel(panel, "Text", "A match you leave counts as lost.", {0.5f, 0.43f}, {520, 50}, 28, Color::Rgb(80, 80, 90));
  Button* stay = MakeButton(panel, "StayButton", "Stay", {0.27f, 0.76f}, {220, 84});
  Button* go = MakeButton(panel, "LeaveButton", "Leave", {0.73f, 0.76f}, {220, 84}, Color::Rgb(170, 50, 50));
  popup->SetActive(false);
  stay->onClick.Add([popup] { popup->SetActive(false); });
  go->onClick.Add([popup, leave] {
    // Hidden first, so the handler does not touch the popup after leave() has run.
    popup->SetActive(false);
    leave();
  });
  table.exitButton->onClick.Add([popup, leave] {
    // Read at the moment of the press: a running match asks for confirmation, while otherwise the
    // button leaves at once.
    if (OnWinner::isGameRunning) {
      popup->SetActive(true);
    } else {
      leave();
    }
  });
}

GameObject* BuildMainScene(const char* rootName) {
  MainTable table = BuildMatchTable(rootName, MatchPieces::Local());
  GameObject* controller_object = GameObject::Create("GameController", table.root);
  auto* controller = controller_object->AddComponent<GameController>();
  controller->moveParent = table.moveLayer;
  controller->diceSpriteList = MakeDiceFaces();
  for (Player* seat : table.seats) controller->fourplayers.push_back(seat);
  // Seats 0 and 2 face each other, with the left and right triangles of the painted board, so a
  // match for two uses opposite sides.
  controller->twoPlayers = {table.seats[0], table.seats[2]};
  WireLeave(table, [controller] { controller->LoadLobby(); });
  // Everything the controller and the dialog need is set by now, so enabling starts from a
  // complete table.
  table.root->SetActive(true);
  return table.root;
}

GameObject* BuildMainScene() { return BuildMainScene(SceneNames::kMain); }

void RegisterMainScene(SceneManager& scenes) {
  // Registering builds nothing by itself; the table is made when the stored function is called.
  scenes.Register(SceneNames::kMain, [](Scene&) { BuildMainScene(); });
}

}  // namespace ludo
