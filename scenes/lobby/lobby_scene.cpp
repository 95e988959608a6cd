/*
 * Registers a builder that assembles the lobby's object tree and wires its buttons to the Lobby
 * controller. The wallet component and the controller are both added to inactive objects, given
 * their references, and only then activated. The three play buttons first tell the controller
 * which mode was chosen and then open the table setup through a replaceable hook. The remaining
 * buttons call the controller directly, except the tournament button, which is handed to it
 * without a click handler.
 */
#include "scenes/lobby/lobby_scene.h"

#include "client/account/api_secret.h"
#include "client/match/user_data.h"
#include "client/portal/wallet_balance.h"
#include "client/shell/audio_player.h"
#include "client/shell/lobby.h"
#include "client/shell/message_manager.h"
#include "client/shell/scene_names.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"
#include "art/avatar_art.h"
#include "scenes/common/art_paint.h"

namespace ludo {
namespace {

void OpenTableSetup() {
  // The hook may be unset. The player then gets a toast instead of a call through an empty
  // callable.
  if (auto& open = Lobby::OpenTableSetup()) {
    open();
  } else {
    MessageManager::Show("Table setup is not available");
  }
}

// The sound button shows the switch's state; the indicator follows it too, so it never claims
// "off" while effects play.
void ShowSoundState(Text* caption, GameObject* indicator, bool on) {
  caption->text = on ? "Sound: On" : "Sound: Off";
  indicator->SetActive(!on);
}

}  // namespace

void RegisterLobbyScene(SceneManager& scenes) {
  scenes.Register(SceneNames::kLobby, [](Scene&) {
    GameObject* root = MakeScreen("Lobby");
    GameObject* audio = GameObject::Create("AudioPlayer", root);
    audio->AddComponent<AudioPlayer>();

    MakeLabel(root, "Title", "Ludo League", {0.5f, 0.08f}, {640, 90}, 60)->bold = true;
    // The member's card: the avatar picked at registration beside the greeting with the login id.
    GameObject* card = MakePanel(root, "Member", {0.5f, 0.165f}, {640, 110}, Color::Rgb(40, 52, 96));
    GameObject* avatar = GameObject::Create("Avatar", card);
    avatar->transform().Place({0.1f, 0.5f}, {88, 88});
    auto* face = avatar->AddComponent<Image>();
    // The portrait number starts at 1; with no avatar chosen (0 or below) the first portrait is
    // shown, so the card is not left blank.
    face->sprite = art::AvatarPortrait(ArtPixels(88), UserData::avatar >= 1 ? UserData::avatar : 1, ToPaint(Theme::kAccent));
    face->raycastTarget = false;
    // This label and the wallet line hang under the root and not the card they appear on. The
    // wallet test finds them as "Lobby/Welcome" and "Lobby/Wallet", so moving them into the card
    // would change those paths.
    Text* welcome = MakeLabel(root, "Welcome", "", {0.565f, 0.148f}, {500, 50}, 32, Theme::kAccent);
    welcome->alignment = TextAlign::kLeft;
    welcome->bold = true;
    welcome->text = UserData::username.empty() ? "Welcome" : "Welcome, " + UserData::username;
    Text* wallet = MakeLabel(root, "Wallet", "", {0.565f, 0.187f}, {500, 40}, 26, Color::Rgb(210, 215, 235));
    wallet->alignment = TextAlign::kLeft;
    GameObject* balance_object = GameObject::Create("WalletBalance", card);
    // Kept inactive until the key and the label are set, so the component does not go live without
    // them.
    balance_object->SetActive(false);
    auto* balance = balance_object->AddComponent<WalletBalance>();
    balance->SecretKey = ApiSecret();
    balance->label = wallet;
    balance_object->SetActive(true);

    GameObject* lobby_object = GameObject::Create("LobbyController", root);
    lobby_object->SetActive(false);
    auto* lobby = lobby_object->AddComponent<Lobby>();

    Button* online = MakeButton(root, "PlayOnlineButton", "Play Online", {0.5f, 0.30f}, {520, 110});
    // The mode is passed on before the setup opens, so the setup never opens ahead of the choice.
    // False is online play here; the pass-and-play button passes true.
    online->onClick.Add([lobby] {
      lobby->OnGameClick(false);
      OpenTableSetup();
    });
    Button* local = MakeButton(root, "PassAndPlayButton", "Pass and Play", {0.5f, 0.41f}, {520, 110});
    local->onClick.Add([lobby] {
      lobby->OnGameClick(true);
      OpenTableSetup();
    });
    Button* com = MakeButton(root, "ComputerButton", "Play vs Computer", {0.5f, 0.52f}, {520, 110});
    com->onClick.Add([lobby] {
      lobby->ComClick();
      OpenTableSetup();
    });
    Button* tournament =
        MakeButton(root, "TournamentButton", "Tournament", {0.5f, 0.63f}, {520, 110}, Color::Rgb(90, 90, 120));
    MakeButton(root, "PortalButton", "My Account", {0.5f, 0.74f}, {520, 110}, Color::Rgb(30, 110, 220))
        ->onClick.Add([lobby] { lobby->GoToMenu(); });

    Button* sound = MakeButton(root, "SoundButton", "Sound: On", {0.25f, 0.87f}, {280, 90}, Color::Rgb(60, 60, 90));
    // The mark is a sibling of the sound button, not its child. It shares the button's anchor and
    // is shifted 120 units sideways from the centre, which is 20 short of the edge of a button 280
    // wide.
    GameObject* sound_off = GameObject::Create("SoundOff", sound->gameObject().parent());
    sound_off->transform().Place({0.25f, 0.87f}, {40, 40}, {120, -36});
    auto* off_mark = sound_off->AddComponent<Image>();
    off_mark->shape = Image::Shape::kCircle;
    off_mark->color = Color::Rgb(220, 40, 40);
    off_mark->raycastTarget = false;
    sound_off->SetActive(false);
    Text* caption = sound->gameObject().FindChild("Text")->GetComponent<Text>();
    sound->onClick.Add([lobby, caption, sound_off] {
      AudioPlayer* player = AudioPlayer::instance();
      // The new state is the opposite of the player's current one. Without a player the result is
      // true, so the caption then reads "Sound: On" after every press.
      bool on = !(player && player->effectsOn);
      lobby->OnPlaySound(on);
      ShowSoundState(caption, sound_off, on);
    });
    MakeButton(root, "LogoutButton", "Log out", {0.75f, 0.87f}, {280, 90}, Color::Rgb(150, 50, 50))
        ->onClick.Add([lobby] { lobby->LoadLogin(); });
    Text* version = MakeLabel(root, "Version", "", {0.5f, 0.96f}, {640, 40}, 22, Color::Rgb(180, 180, 200));

    // These references must be set before the activation below, which is when the controller goes
    // live.
    lobby->tournamentButton = tournament;
    lobby->soundOff = sound_off;
    lobby->versionText = version;
    lobby_object->SetActive(true);
    // The caption was built as "Sound: On"; this corrects it when the player starts with its
    // effects off.
    if (AudioPlayer* player = AudioPlayer::instance()) {
      caption->text = player->effectsOn ? "Sound: On" : "Sound: Off";
    }
    MessageManager::CreateIn(*root);
  });
}

}  // namespace ludo
