#include "scenes/main/main_scene.h"

#include <utility>

#include "client/match/common_data.h"
#include "client/match/game_controller.h"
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
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"
#include "scenes/main/dice_faces.h"
#include "scenes/main/main_table.h"

namespace ludo {

MatchPieces MatchPieces::Local() {
  MatchPieces pieces;
  pieces.addSquare = [](GameObject& object) { return object.AddComponent<Waypoint>(); };
  pieces.addToken = [](GameObject& object) { return object.AddComponent<Tokens>(); };
  pieces.addSeat = [](GameObject& object) { return object.AddComponent<Player>(); };
  pieces.addPanel = [](GameObject& object) { return object.AddComponent<PlayerProfile>(); };
  return pieces;
}

MainTable BuildMatchTable(const char* rootName, MatchPieces pieces) {
  MainTable table;
  table.pieces = std::move(pieces);
  table.root = MakeScreen(rootName, Color::Rgb(20, 60, 90));
  // Everything is wired while the root is off; switching it on enables the pieces in tree order.
  table.root->SetActive(false);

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

GameObject* BuildMainScene(const char* rootName) {
  MainTable table = BuildMatchTable(rootName, MatchPieces::Local());
  GameObject* controller_object = GameObject::Create("GameController", table.root);
  auto* controller = controller_object->AddComponent<GameController>();
  controller->moveParent = table.moveLayer;
  controller->diceSpriteList = MakeDiceFaces();
  for (Player* seat : table.seats) controller->fourplayers.push_back(seat);
  controller->twoPlayers = {table.seats[0], table.seats[2]};
  table.exitButton->onClick.Add([controller] { controller->LoadLobby(); });
  table.root->SetActive(true);
  return table.root;
}

GameObject* BuildMainScene() { return BuildMainScene(SceneNames::kMain); }

void RegisterMainScene(SceneManager& scenes) {
  scenes.Register(SceneNames::kMain, [](Scene&) { BuildMainScene(); });
}

}  // namespace ludo
