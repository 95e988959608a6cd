#include "scenes/multiplayer/multiplayer_scene.h"

#include "client/match/on_winner.h"
#include "client/match/player.h"
#include "client/online/networked_pieces.h"
#include "client/online/online_play.h"
#include "client/online/player_profile_multiplayer.h"
#include "client/online/seat_presence.h"
#include "client/online/sfs_event_handler.h"
#include "client/online/sfs_game.h"
#include "client/online/table_rejoin.h"
#include "client/online/waiting_screen.h"
#include "client/shell/scene_names.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"
#include "scenes/main/dice_faces.h"
#include "scenes/main/main_scene.h"
#include "scenes/main/main_table.h"
#include "scenes/main/result_look.h"

namespace ludo {
namespace {

MatchPieces NetworkedPieces() {
  MatchPieces pieces;
  pieces.addSquare = [](GameObject& object) { return object.AddComponent<Waypoints_Multiplayer>(); };
  pieces.addToken = [](GameObject& object) { return object.AddComponent<Tokens_Multiplayer>(); };
  pieces.addSeat = [](GameObject& object) { return object.AddComponent<Player_Multiplayer>(); };
  pieces.addPanel = [](GameObject& object) { return object.AddComponent<PlayerProfile_Multiplayer>(); };
  return pieces;
}

void BuildWaitPanel(GameObject* root) {
  GameObject* holder = GameObject::Create("WaitingScreen", root);
  auto* screen = holder->AddComponent<WaitingScreen>();
  GameObject* panel = MakePanel(root, "WaitPanel", {0.5f, 0.5f}, {560, 300});
  MakeLabel(panel, "Title", "Waiting for players", {0.5f, 0.28f}, {520, 70}, 40, Color::Rgb(40, 40, 60))->bold = true;
  screen->counterText = MakeLabel(panel, "Counter", "", {0.5f, 0.66f}, {300, 100}, 72, Theme::kAccent);
  screen->waitScreen = panel;
  panel->SetActive(false);  // shown by the server's "WaitCounter"
}

// A small notice below the board (a strip no seat panel uses) while the device is away from its table.
void BuildRejoin(GameObject* root) {
  GameObject* holder = GameObject::Create("TableRejoin", root);
  auto* rejoin = holder->AddComponent<TableRejoin>();
  GameObject* panel = MakePanel(root, "Reconnecting", {0.5f, 0.945f}, {520, 70});
  rejoin->noticeText = MakeLabel(panel, "Text", TableRejoin::kReconnecting, {0.5f, 0.5f}, {500, 60}, 30,
                                 Color::Rgb(40, 40, 60));
  rejoin->notice = panel;
  panel->SetActive(false);
}

// On each seat's panel, "Away" while its member's connection is down.
void BuildPresence(MainTable& table) {
  GameObject* holder = GameObject::Create("SeatPresence", table.root);
  auto* presence = holder->AddComponent<SeatPresence>();
  for (Player* seat : table.seats) {
    GameObject* panel = seat->gameObject().FindChild("Panel");
    if (!panel) continue;
    Text* away = MakeLabel(panel, "Away", "Away", {0.5f, 0.14f}, {200, 34}, 24, Color::Rgb(255, 215, 0));
    away->bold = true;
    away->gameObject().SetActive(false);
    presence->marks.push_back({seat, &away->gameObject()});
  }
}

}  // namespace

GameObject* BuildMultiplayerScene() {
  MainTable table = BuildMatchTable(SceneNames::kMultiplayer, NetworkedPieces());

  GameObject* flow = GameObject::Create("SFSEventHandler", table.root);
  auto* handler = flow->AddComponent<SFSEventHandler>();
  handler->moveParent = table.moveLayer;
  for (Player* seat : table.seats) {
    seat->playerType = PlayerType::Player;
    handler->fourPlayers.push_back({static_cast<int>(seat->color_) + 1, false, seat});
  }
  handler->twoPlayers = {handler->fourPlayers[0], handler->fourPlayers[2]};
  WireLeave(table, [handler] { handler->OnLoadLobby(); });

  if (GameObject* result = table.root->FindChild("Result")) {
    auto* link = result->AddComponent<OnlineResultLink>();
    link->screen = result->GetComponent<OnWinner>();
    if (GameObject* panel = table.root->FindChild("ResultPopup/Panel")) {
      // Right above the menu button (which spans 22 to 112 units from the panel's bottom edge), two
      // lines tall so a long reason wraps inside it; shown once the table's dice have been checked,
      // and the panel grows to make room for it.
      link->fairDice = MakeLabel(panel, "FairDice", "", {0.5f, 1}, {580, 50}, 20, Color::Rgb(40, 40, 60));
      link->fairDice->transform().localPosition = {0, -147, 0};
      link->fairDice->gameObject().SetActive(false);
      if (auto* look = result->GetComponent<ResultLook>()) look->footer = &link->fairDice->transform();
    }
  }
  BuildWaitPanel(table.root);
  BuildRejoin(table.root);
  BuildPresence(table);

  // Last: its activation joins the dealt room, so everything that hears the table is listening.
  GameObject* protocol = GameObject::Create("SFSGame", table.root);
  protocol->AddComponent<SFSGame>()->diceSpriteList = MakeDiceFaces();
  table.root->SetActive(true);
  return table.root;
}

void RegisterMultiplayerScenes(SceneManager& scenes) {
  scenes.Register(SceneNames::kMultiplayer, [](Scene&) { BuildMultiplayerScene(); });
  scenes.Register(SceneNames::kMultiplayerBot, [](Scene&) { BuildMainScene(SceneNames::kMultiplayerBot); });
}

}  // namespace ludo
