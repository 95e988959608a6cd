/*
 * Works out, from OnWinner's rows and the controller's seats, what the popup shows beyond that
 * list. An Update collects the colours of the active rows, finds the seats missing from them, then
 * sets the start of the second list and the panel's height. The second list's rows are replaced
 * only when the missing colours change.
 */
#include "scenes/main/result_look.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/match/game_controller.h"
#include "client/match/player.h"
#include "client/match/player_profile.h"
#include "client/match/winner_item_list.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/main/vertical_stack.h"

namespace ludo {

namespace {

constexpr float kFullHeight = 560;  // the panel with four rows
constexpr float kRowHeight = 70;    // the lists' spacing
constexpr float kFooterGap = 10;    // between the footer line and the button

void SetBadge(GameObject* row, const std::array<std::shared_ptr<const RgbaImage>, 4>& badges) {
  const auto* item = row->GetComponent<WinnerItemList>();
  GameObject* badge = row->FindChild("Badge");
  if (!item || !badge) return;
  // Clamped because the place indexes four badges: 0 would otherwise read before the array and 5
  // past it.
  const int place = std::clamp(item->winPlace(), 1, 4);
  if (auto* image = badge->GetComponent<Image>()) image->sprite = badges[static_cast<std::size_t>(place - 1)];
}

}  // namespace

void ResultLook::Update() {
  if (!popup || !list || !rest) return;
  GameObject& rows = list->gameObject();
  std::vector<TokenColor> listed;
  for (std::size_t i = 1; i < rows.childCount(); ++i) {
    GameObject* row = rows.GetChild(i);
    if (!row->activeSelf()) continue;
    SetBadge(row, badges);
    if (auto* item = row->GetComponent<WinnerItemList>()) listed.push_back(item->tokenColor());
  }
  std::vector<TokenColor> missing;
  const GameController* controller = GameController::instance_;
  // Until a winner is listed nobody counts as missing, or every seat would show as unfinished.
  if (popup->activeSelf() && controller && !listed.empty()) {
    for (const Player* seat : controller->currentPlayers) {
      if (seat && std::find(listed.begin(), listed.end(), seat->color_) == listed.end()) missing.push_back(seat->color_);
    }
  }
  if (auto* stack = rest->GetComponent<VerticalStack>()) {
    if (auto* above = rows.GetComponent<VerticalStack>()) {
      // With three rows listed and a spacing of 70, the second list starts 210 lower.
      stack->top = above->top + above->spacing * static_cast<float>(listed.size());
    }
  }
  if (panel && popup->activeSelf()) {
    const int rows = std::clamp(static_cast<int>(listed.size() + missing.size()), 2, 4);
    const bool footed = footer && footer->gameObject().activeSelf();
    // Two rows give 560 - 70 * 2 = 420; a shown footer 40 tall adds 50.
    panel->sizeDelta.y = kFullHeight - kRowHeight * static_cast<float>(4 - rows) + (footed ? footer->sizeDelta.y + kFooterGap : 0.0f);
  }
  if (missing == shown_ || !rowTemplate) return;
  shown_ = missing;
  // Last to first, so removing a child cannot shift those still to go.
  for (std::size_t i = rest->childCount(); i > 0; --i) GameObject::Destroy(rest->GetChild(i - 1));
  for (std::size_t k = 0; k < missing.size(); ++k) {
    const TokenColor color = missing[k];
    const Player* seat = nullptr;
    // The controller is not null here: a colour gets into `missing` only after that check.
    for (const Player* s : controller->currentPlayers) {
      if (s && s->color_ == color) seat = s;
    }
    GameObject* row = GameObject::Instantiate(*rowTemplate, rest);
    if (!row || !seat) continue;
    if (auto* item = row->GetComponent<WinnerItemList>()) {
      const Text* name = seat->profile ? seat->profile->usernameText : nullptr;
      item->set_username(name ? name->text : "");
      // Places carry on after the listed rows: with three listed, the first one here is 4.
      item->set_winPlace(static_cast<int>(listed.size() + 1 + k));
      item->set_tokenColor(color);
    }
    SetBadge(row, badges);
    row->SetActive(true);
  }
}

}  // namespace ludo
