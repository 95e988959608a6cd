// The match as a member sees it: the "Main" scene drawn by the SDL drawing code at 720 x 1280 and
// checked by its pixels: pawns in their colours with an outline, tokens sharing a square kept inside
// it, a token in its home column still reading on its own colour, a captured token drawn on its way
// back, the turn seat's ring, and the result popup listing every seat with its medal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "client/match/on_winner.h"
#include "client/match/seat_colors.h"
#include "client/match/tests/match_fixture.h"
#include "client/match/waypoint.h"
#include "client/match/winner_item_list.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/png_file.h"
#include "scenes/main/capture_flash.h"

namespace ludo {
namespace {

struct Px {
  int r, g, b;
};

class MatchLookTest : public MatchFixture {
 protected:
  RgbaImage Shot(const std::string& name) {
    if (!offscreen_) {
      std::string error;
      offscreen_ = OffscreenRenderer::Create(&error);
      EXPECT_TRUE(offscreen_) << error;
    }
    RgbaImage image;
    if (!offscreen_) return image;
    rt.runtime().Render(offscreen_->renderer());
    EXPECT_TRUE(offscreen_->renderer().ReadPixels(&image));
    if (const char* keep = std::getenv("LUDO_SHOTS_DIR")) {
      std::string error;
      EXPECT_TRUE(SavePng(image, std::string(keep) + "/" + name + ".png", &error)) << error;
    }
    return image;
  }

  static Px At(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Pixels of `rect` that `pick` accepts.
  static int Count(const RgbaImage& image, const Rect& rect, const std::function<bool(Px)>& pick) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(rect.y)); y < std::min(image.height, static_cast<int>(rect.y + rect.height)); ++y) {
      for (int x = std::max(0, static_cast<int>(rect.x)); x < std::min(image.width, static_cast<int>(rect.x + rect.width)); ++x) {
        n += pick(At(image, x, y));
      }
    }
    return n;
  }
  static std::function<bool(Px)> Near(Color c, int tolerance = 30) {
    const int r = static_cast<int>(c.r * 255), g = static_cast<int>(c.g * 255), b = static_cast<int>(c.b * 255);
    return [=](Px p) { return std::abs(p.r - r) < tolerance && std::abs(p.g - g) < tolerance && std::abs(p.b - b) < tolerance; };
  }
  static bool Dark(Px p) { return p.r + p.g + p.b < 200; }
  static bool White(Px p) { return p.r > 240 && p.g > 240 && p.b > 240; }
  static Rect Grown(Rect r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
  static Rect Square(const Player* seat, int k) { return seat->wayPoints[static_cast<std::size_t>(k)]->transform().WorldRect(); }

  // A pawn of `colour` drawn inside `cell`: its body, its dark outline and its white halo.
  void ExpectPawn(const RgbaImage& image, const Rect& cell, Color colour, const std::string& what) {
    EXPECT_GT(Count(image, cell, Near(colour)), 60) << what << ": the body in its colour";
    EXPECT_GT(Count(image, cell, Dark), 25) << what << ": the outline";
    EXPECT_GT(Count(image, cell, White), 25) << what << ": the halo";
  }

  std::unique_ptr<OffscreenRenderer> offscreen_;
};

TEST_F(MatchLookTest, AtTheStartEveryPawnStandsInItsBaseAndTheTurnSeatShowsItsRing) {
  StartTable(TotalPlayer::FOUR, TokenColor::RED, true, false);
  GiveTurn(Seat(0));
  Wait(3);  // the ring has filled a good part of the turn
  const RgbaImage image = Shot("match-start");
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 1280);
  for (int s = 0; s < 4; ++s) {
    for (Tokens* token : Seat(s)->tokens) {
      const Rect slot = token->startPoition->WorldRect();
      ExpectPawn(image, slot, SeatColor(Seat(s)->color_), "seat " + std::to_string(s) + " token " + std::to_string(token->tokenValue));
    }
  }
  // The turn ring: a thick arc in the seat's colour around the avatar, only on the turn seat.
  auto ring_pixels = [&](int s) {
    GameObject* ring = GameObject::Find("Main/Seats/Seat" + std::to_string(s) + "/Panel/TurnRing");
    const Rect r = ring->transform().WorldRect();
    return Count(image, r, Near(PlayerProfile::TurnTint(Seat(s)->color_), 20));
  };
  EXPECT_GT(ring_pixels(0), 500) << "the turn seat's ring";
  // The safe squares carry their star: grey on the star squares, none on a plain square.
  const Rect star = Square(Seat(0), 8);
  EXPECT_GT(Count(image, Grown(star, -6), Near(Color::Rgb(120, 120, 130), 20)), 40);
  EXPECT_EQ(Count(image, Grown(Square(Seat(0), 3), -6), Near(Color::Rgb(120, 120, 130), 20)), 0);
}

TEST_F(MatchLookTest, SharedSquaresKeepTheirTokensInsideAndAHomeColumnTokenReadsOnItsColour) {
  StartLocalFour();
  Player* red = Seat(0);
  Player* green = Seat(1);
  Put(red->tokens[0], 4);
  Put(red->tokens[1], 4);    // two of one seat on a plain square
  Put(red->tokens[2], 21);   // a star square, shared with green's fourth token (its step 8)
  Put(green->tokens[3], 8);
  Put(green->tokens[0], 52); // in green's home column, on green
  Put(Seat(2)->tokens[0], 10);
  Put(Seat(2)->tokens[1], 10);
  Put(Seat(2)->tokens[2], 10);  // three together
  GiveTurn(red);
  rt.Step(2);
  const RgbaImage image = Shot("match-midgame");

  // The same board with the shared squares' tokens hidden: whatever differs is their drawing, and
  // none of it may lie beyond the square's own border.
  const std::vector<Tokens*> sharing = {red->tokens[0], red->tokens[1], Seat(2)->tokens[0], Seat(2)->tokens[1],
                                        Seat(2)->tokens[2]};
  for (Tokens* token : sharing) token->gameObject().SetActive(false);
  const RgbaImage bare = Shot("match-midgame-bare");
  for (Tokens* token : sharing) token->gameObject().SetActive(true);
  auto changed = [&](const Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const Px p = At(image, x, y), q = At(bare, x, y);
        n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
      }
    }
    return n;
  };
  for (const Rect& square : {Square(red, 4), Square(Seat(2), 10)}) {
    EXPECT_GT(changed(square), 300) << "the tokens show on their square";
    EXPECT_LE(changed(Grown(square, 12)) - changed(Grown(square, 1)), 0) << "drawn beyond the square's border";
  }
  EXPECT_GT(Count(image, Square(red, 4), Near(SeatColor(red->color_))), 120) << "both red pawns in red";

  const Rect shared = Square(red, 21);
  EXPECT_GT(Count(image, shared, Near(SeatColor(red->color_))), 40) << "red on the star square";
  EXPECT_GT(Count(image, shared, Near(SeatColor(green->color_))), 40) << "green beside it";

  const Rect home = Square(green, 52);
  EXPECT_GT(Count(image, home, Dark), 40) << "the outline on the home column's own colour";
  EXPECT_GT(Count(image, home, White), 40) << "the halo on the home column's own colour";
}

TEST_F(MatchLookTest, ACapturedTokenIsDrawnOnItsWayBackToItsBase) {
  StartLocalFour();
  Player* red = Seat(0);
  Player* green = Seat(1);
  Tokens* victim = green->tokens[2];
  Put(victim, 12);
  Put(red->tokens[0], 23);
  GiveTurn(red);
  Roll(red, 2);
  // The walk hops: the pawn rises over each square and stands on the ground again when it lands.
  Transform& body = red->tokens[0]->gameObject().FindChild("Body")->transform();
  float highest = 0;
  for (int frame = 0; frame < 27; ++frame) {  // 0.45 s
    rt.Step();
    highest = std::min(highest, body.localPosition.y);
  }
  EXPECT_LT(highest, -6) << "the pawn hopped";
  EXPECT_EQ(body.localPosition.y, 0) << "and landed";
  ASSERT_FALSE(victim->isOpen) << "captured";
  // The burst flashes on the capture square, and is gone a moment later.
  auto* burst = GameObject::Find("Main/Board/CaptureFlash")->GetComponent<CaptureFlash>();
  ASSERT_TRUE(burst->playing());
  const Rect square = Square(red, 25);
  const Rect flash = burst->flash->transform().WorldRect();
  EXPECT_NEAR(flash.x + flash.width / 2, square.x + square.width / 2, 1);
  EXPECT_NEAR(flash.y + flash.height / 2, square.y + square.height / 2, 1);
  const RgbaImage flashing = Shot("match-capture-burst");
  EXPECT_GT(Count(flashing, Grown(square, square.width), Near(Color::Rgb(255, 170, 30), 45)), 80) << "the burst is drawn";
  Wait(0.4);  // part of the way back
  const RgbaImage image = Shot("match-capture");
  const Vec3 at = victim->transform().position();
  const Rect drawn{at.x - 23, at.y - 23, 46, 46};
  const Rect slot = victim->startPoition->WorldRect();
  EXPECT_GT(std::abs(drawn.x - slot.x) + std::abs(drawn.y - slot.y), 46) << "still on its way";
  ExpectPawn(image, drawn, SeatColor(green->color_), "the captured token");
  ExpectPawn(image, Square(red, 25), SeatColor(red->color_), "the capturing token");
  Wait(0.2);
  EXPECT_FALSE(burst->playing());
}

TEST_F(MatchLookTest, TheResultPopupListsEverySeatWithItsMedal) {
  for (TotalPlayer total : {TotalPlayer::TWO, TotalPlayer::FOUR}) {
    const bool four = total == TotalPlayer::FOUR;
    SCOPED_TRACE(four ? "four seats" : "two seats");
    StartTable(total, TokenColor::RED, true, false);
    OnWinner* screen = GameObject::Find("Main/Result")->GetComponent<OnWinner>();
    const std::size_t seats = controller->currentPlayers.size();
    ASSERT_EQ(seats, four ? 4u : 2u);
    // All but one finish, in turn order; the match ends.
    for (std::size_t i = 0; i + 1 < seats; ++i) {
      Player* seat = controller->currentPlayers[i];
      screen->OnPlayerWin(seat->profile->usernameText->text, static_cast<int>(i) + 1, seat->color_);
    }
    screen->OnGameWinnerDeclare();
    rt.Step(3);
    const RgbaImage image = Shot(four ? "result-four" : "result-two");

    std::vector<GameObject*> rows;
    for (const char* list : {"Main/ResultPopup/Panel/List", "Main/ResultPopup/Panel/Unfinished"}) {
      GameObject* parent = GameObject::Find(list);
      ASSERT_NE(parent, nullptr) << list;
      for (std::size_t i = 0; i < parent->childCount(); ++i) {
        if (parent->GetChild(i)->activeSelf()) rows.push_back(parent->GetChild(i));
      }
    }
    ASSERT_EQ(rows.size(), seats) << "every seat listed";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->GetComponent<WinnerItemList>()->winPlace(), static_cast<int>(i) + 1);
      EXPECT_EQ(rows[i]->GetComponent<WinnerItemList>()->tokenColor(), controller->currentPlayers[i]->color_);
    }
    auto gold = [](Px p) { return p.r > 200 && p.g > 140 && p.g < 235 && p.b < 120; };
    auto silver = [](Px p) { return p.r > 150 && std::abs(p.r - p.g) < 20 && std::abs(p.g - p.b) < 25 && p.r < 235; };
    const Rect first = rows[0]->FindChild("Badge")->transform().WorldRect();
    const Rect second = rows[1]->FindChild("Badge")->transform().WorldRect();
    EXPECT_GT(Count(image, first, gold), 300) << "gold for the winner";
    EXPECT_GT(Count(image, second, silver), 300) << "silver for the second";
    EXPECT_LT(Count(image, first, silver) , Count(image, first, gold));

    // The panel holds its title, its rows and its button with no empty band between them: below the
    // last row the button follows within a row's height, and the panel ends below the button.
    const Rect panel = GameObject::Find("Main/ResultPopup/Panel")->transform().WorldRect();
    const Rect title = GameObject::Find("Main/ResultPopup/Panel/Title")->transform().WorldRect();
    const Rect last = rows.back()->transform().WorldRect();
    const Rect button = GameObject::Find("Main/ResultPopup/Panel/MenuButton")->transform().WorldRect();
    EXPECT_GT(rows[0]->transform().WorldRect().y, title.y + title.height - 1) << "the rows below the title";
    EXPECT_GT(button.y, last.y + last.height) << "the button below the last row";
    EXPECT_LT(button.y - (last.y + last.height), 70) << "no empty band above the button";
    EXPECT_GT(panel.y + panel.height, button.y + button.height) << "the button inside the panel";
    EXPECT_LT(panel.y + panel.height - (button.y + button.height), 40);
    const Px below = At(image, static_cast<int>(panel.x + panel.width / 2), static_cast<int>(panel.y + panel.height + 12));
    const Px inside = At(image, static_cast<int>(panel.x + 30), static_cast<int>(panel.y + panel.height - 30));
    EXPECT_GT(inside.r + inside.g + inside.b - (below.r + below.g + below.b), 150)
        << "the dimmed board, not the panel, right below it";
  }
}

}  // namespace
}  // namespace ludo
