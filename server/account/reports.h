// The read side of the league: every answer the portal's screens map, as JSON in the exact member
// names and order the client reads. All values are texts except where the client maps a number or a
// flag (registration's `amount`, `IsActive`, `IsSponser`).
//
// Every list is bounded: the paged reports by `page_size` a page, the others (pins, activations,
// fund transfers, withdrawals, level income, tickets) by `list_max`, keeping the newest entries,
// listed oldest first. The counts in the messages ("3 unused e-pins", "2 tickets") are the totals.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/account/league.h"

namespace ludo::account {

using Json = nlohmann::ordered_json;

class Reports {
 public:
  explicit Reports(League& league) : league_(league), store_(league.store()) {}

  // {"income": {...sixteen texts}} as JSON text, written without a Json tree (the hottest read).
  std::string Dashboard(std::int64_t member_id);
  Json Profile(std::int64_t member_id);                // [ {...sixteen texts} ]
  Json Bank(std::int64_t member_id);                   // {AccountNumber, HolderName, IFSC, BankName, BranchName}
  Json Wallet(std::int64_t member_id);                 // {"balance": {...thirty texts}}
  // The answer to an accepted withdrawal: Wallet() with every text the member chose (names, bank,
  // branch, remark) left empty. The client takes any answer holding "Sorry" for a refusal, so an
  // accepted one must never carry words a member could have typed.
  Json AcceptedWithdrawal(std::int64_t member_id);
  Json EpinList(std::int64_t member_id);               // {"message", "a": [...]}
  Json ActivationHistory(std::int64_t member_id);      // [ ... ]
  Json FundTransfers(std::int64_t member_id);          // {"f": [...]}
  Json Withdrawals(std::int64_t member_id);            // {"w": [...]}
  Json DirectMembers(std::int64_t member_id, std::int64_t page);          // {"m": [...]}
  Json Downline(std::int64_t member_id, const std::string& search, std::int64_t page);  // {"l": [...]}
  Json Games(std::int64_t member_id, std::int64_t page);                  // {"m": [...]}
  Json LevelCounts(std::int64_t member_id);            // {"m": [{uid, Level1..Level10}]}
  Json LevelIncome(std::int64_t member_id);            // {"m": [...]}
  Json EwalletBalance(std::int64_t member_id);         // {"netbalance"}
  Json HelpDesk(std::int64_t member_id);               // {"message", "model": [...]}

 private:
  std::int64_t Limit() const { return league_.config().league.list_max; }

  League& league_;
  Store& store_;
};

}  // namespace ludo::account
