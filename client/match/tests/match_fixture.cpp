/*
 * Sets up a match on a fake audio device and in-memory preferences, and lets a test arrange turns,
 * positions and rolls directly. StartTable has to come first, because GiveTurn, Put and Roll use
 * the controller it finds. Put writes a position both to the token and to the controller's rules
 * table, since the seat shows the one and judges moves by the other.
 */
#include "client/match/tests/match_fixture.h"

#include "client/match/hang.h"
#include "client/match/waypoint.h"
#include "engine/game_object.h"
#include "scenes/main/main_scene.h"

namespace ludo {
namespace {
Services WithAudio(FakeAudioDevice& device, MemoryPreferences& prefs) {
  Services s;
  s.audio = &device;
  s.preferences = &prefs;
  return s;
}
}  // namespace

MatchFixture::MatchFixture(double frame_seconds)
    : previous(Services::Install(WithAudio(device, prefs))), rt(frame_seconds, 5) {
  UserData::username = "me";
  UserData::tokenColor = TokenColor::RED;
  UserData::totalPlayer = TotalPlayer::TWO;
  UserData::isLocal = UserData::isCom = UserData::fromOnline = false;
  RegisterMainScene(rt.runtime().scenes());
}

MatchFixture::~MatchFixture() {
  // The scene is emptied while the fakes are still installed, so its objects never reach the
  // restored services during teardown.
  rt.runtime().scenes().active().Clear();
  Services::Install(previous);
}

void MatchFixture::StartTable(TotalPlayer total, TokenColor member, bool isCom, bool isLocal) {
  UserData::totalPlayer = total;
  UserData::tokenColor = member;
  UserData::isCom = isCom;
  UserData::isLocal = isLocal;
  rt.runtime().scenes().LoadScene("Main");
  rt.Step(2);  // built at the end of the first frame, seated in the second
  controller = GameController::instance_;
  ASSERT_NE(controller, nullptr);
}

void MatchFixture::GiveTurn(Player* seat) {
  for (std::size_t i = 0; i < controller->currentPlayers.size(); ++i) {
    // The controller takes a position in currentPlayers, not a colour; a seat that is not in the
    // match changes nothing.
    if (controller->currentPlayers[i] == seat) controller->OnTurnDistribute(static_cast<int>(i));
  }
}

// Here k is a step from 0, the entry square, to the last of the path. For k = 5 the token gets its
// base slot and squares 0 to 5 behind it, and its wayPoints start at square 6; on the last step
// they are empty.
void MatchFixture::Put(Tokens* token, int k) {
  Player& seat = *token->player;
  token->reversePoints.assign(1, token->startPoition);
  for (int i = 0; i <= k; ++i) token->reversePoints.push_back(&seat.wayPoints[static_cast<std::size_t>(i)]->transform());
  token->wayPoints.assign(seat.wayPoints.begin() + k + 1, seat.wayPoints.end());
  Waypoint* square = seat.wayPoints[static_cast<std::size_t>(k)];
  token->isOpen = true;
  token->isSafe = square->isSafe;
  token->currentWaypointNum = square->place;
  token->currentIndex = k;
  HangCentred(token->transform(), &square->transform());
  seat.set_open(true);
  // Without this the table would still judge the token's moves from its old step.
  controller->table().SetStep(seat.rulesSeat(), token->tokenValue, k);
}

void MatchFixture::Roll(Player* seat, int value) {
  // The rules take the value as the turn's roll (counting a six), then the panel checks it.
  rules::SeededDice dice(1);
  rules::Table& table = controller->table();
  // The table is given a roll only on the seat's own turn and while it holds none.
  if (table.turnSeat() == seat->rulesSeat() && table.roll() == 0) table.Roll(value, dice);
  seat->profile->CheckToken(value);
}

int MatchFixture::Played(const std::string& key) const {
  int n = 0;
  const auto& events = device.events();
  // Starting at sounds_from_ leaves out sounds recorded before that mark.
  for (std::size_t i = sounds_from_; i < events.size(); ++i) {
    n += events[i].kind == AudioEvent::Kind::kOneShot && events[i].key == key;
  }
  return n;
}

}  // namespace ludo
