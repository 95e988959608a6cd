/*
 * Fills a league with a demonstration tree of members and gives them pins, plans, bank details,
 * withdrawals, matches and tickets, then returns the login ids and passwords needed to try it out.
 * It works through the League's own operations, and the order matters because later steps use ids
 * and pin codes from earlier ones. Seeder remembers the first failure and turns further Join and
 * Activate calls into no-ops. A marker in `meta` is read first and written last, so only a
 * complete run counts as seeded. An empty result means seeded before or failed, and
 * `already_seeded` tells which.
 */
#include "server/account/seed.h"

#include "server/account/crypto.h"

namespace ludo::account {
namespace {

// Leaves out l, I, O, 0 and 1, which are easily confused when a password is read or typed by hand.
constexpr std::string_view kPasswordAlphabet = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// A seeding step that may fail: the failure's message ends the seeding.
struct Seeder {
  // Borrowed, like `error`: both must outlive the Seeder.
  League& league;
  std::string* error;
  bool failed = false;

  // Keeps the first message only, as later failures tend to follow from it. The result speaks for
  // this one step, not for the whole run.
  bool Check(const Outcome& o) {
    if (!o.ok && !failed) {
      *error = o.message;
      failed = true;
    }
    return o.ok;
  }
  // Registers "First_Demo" under `sponsor`; "" on a failure.
  std::string Join(const std::string& sponsor, const std::string& first, const std::string& password) {
    if (failed) return {};
    Registered r;
    // The remainder plus 10000 lies between 10000 and 99999, so the mobile number always has ten
    // digits. The .invalid domain is reserved, so no mail can reach a real mailbox.
    RegisterInput in{first + "_Demo", sponsor, first, "Demo", password, first + ".Demo@demo.invalid",
                     "98765" + std::to_string(10000 + std::hash<std::string>{}(first) % 90000)};
    return Check(league.Register(in, &r)) ? r.login_id : std::string();
  }
  // An administrator's pin of `plan` for the member, then its activation.
  void Activate(const std::string& id, const Plan& plan) {
    std::vector<std::string> codes;
    // The transfer has to succeed before codes.front() is read, since `codes` starts out empty.
    if (failed || !Check(league.TransferPins(id, plan.id, 1, "Demo league: activation pin", &codes))) return;
    Check(league.Activate(id, codes.front(), "Demo league"));
  }
};

}  // namespace

std::optional<Credentials> SeedDemo(League& league, bool* already_seeded, std::string* error) {
  *already_seeded = false;
  Store& store = league.store();
  store.Run(TxKind::kRead, [&](Tx& tx) {
    *already_seeded = !tx.Exec("SELECT value FROM meta WHERE key = 'demo_seeded'").rows.empty();
  });
  if (*already_seeded) return std::nullopt;
  const auto& plans = league.config().league.plans;
  const Plan& small = plans.front();
  // At least one plan must be configured. With fewer than three the larger ones fall back: two
  // plans give first, second, second, and a single plan serves for all three.
  const Plan& middle = plans.size() > 1 ? plans[1] : plans.front();
  const Plan& big = plans.size() > 2 ? plans[2] : middle;
  // Each call makes a new password. Only those of the root, the demo member and the newcomer are
  // kept and returned.
  auto password = [] { return RandomText(16, kPasswordAlphabet); };

  std::string root_password = password();
  auto root = league.CreateRoot("League Root", root_password, error);
  if (!root) return std::nullopt;
  Seeder s{league, error};
  std::vector<std::string> codes;
  if (!s.Check(league.TransferPins(*root, small.id, 1, "Demo league: the root's own pin", &codes)) ||
      !s.Check(league.Activate(*root, codes.front(), "Demo league"))) {
    return std::nullopt;
  }

  // The demo member and two more under the root, each activated.
  std::string member_password = password(), fresh_password = password();
  std::string member = s.Join(*root, "Asha", member_password);
  s.Activate(member, small);
  std::vector<std::pair<std::string, std::string>> others;  // id, first name
  for (const char* first : {"Bala", "Chitra"}) {
    // After a failed Join the id is empty, which does no harm because Activate then returns at
    // once.
    others.emplace_back(s.Join(*root, first, password()), first);
    s.Activate(others.back().first, small);
  }

  // The demo member's team, four levels deep, activated from the top down so that every upline
  // earns level income from below.
  std::string team1a = s.Join(member, "Team1a", password());
  std::string team1b = s.Join(member, "Team1b", password());
  std::string team1c = s.Join(member, "Team1c", password());
  std::string deep1a = s.Join(team1a, "Deep1a", password());
  std::string deep1b = s.Join(team1a, "Deep1b", password());
  std::string deep1c = s.Join(team1b, "Deep1c", password());
  std::string far1a = s.Join(deep1a, "Far1a", password());
  std::string edge1a = s.Join(far1a, "Edge1a", password());
  std::string fresh = s.Join(member, "Newbie", fresh_password);  // joined, not activated
  // team1c is left out here; it is activated further down with a pin handed on by the demo member.
  s.Activate(team1a, middle);
  s.Activate(team1b, big);
  for (const std::string* id : {&deep1a, &deep1b, &deep1c}) s.Activate(*id, middle);
  s.Activate(far1a, big);
  s.Activate(edge1a, small);
  for (const auto& [id, first] : others) s.Activate(s.Join(id, "Team" + first, password()), middle);
  // One test is enough for the whole block, as nothing is registered or activated after the first
  // failure.
  if (s.failed) return std::nullopt;

  // Pins from the administrator to hand on; one of them activates a direct member.
  if (!s.Check(league.TransferPins(member, small.id, 3, "Demo league: pins to hand on", &codes)) ||
      !s.Check(league.Activate(team1c, codes.front(), "Activated with a pin from Asha")) ||
      !s.Check(league.TransferPins(member, middle.id, 2, "Demo league: pins for the team", &codes))) {
    return std::nullopt;
  }

  // The steps so far used login ids; those below need the numeric row id.
  auto m = league.FindMember(member);
  if (!m) return std::nullopt;
  if (!s.Check(league.UpdateProfile(m->id, {"Asha.Demo@demo.invalid", "123412341234", "9876543210", "Asha Demo",
                                            "1998-04-12", "ABCDE1234F", "12 Temple Street", "Chennai", "Chennai",
                                            "Tamil Nadu", "600001", ""})) ||
      !s.Check(league.UpdateBank(m->id, {"123456789012", "Asha Demo", "DEMO0001234", "Demo Bank", "Main Branch"}))) {
    return std::nullopt;
  }

  // Withdrawals: one paid, one rejected (and refunded), one pending.
  std::int64_t min_rupees = std::max<std::int64_t>(league.config().league.withdraw_min / 100, 1);
  std::int64_t paid = 0, rejected = 0, pending = 0;
  // Amounts are in whole rupees: a withdraw_min of 50000 paise makes min_rupees 500, so the
  // requests are for 1000, 500 and 500. Each Withdraw stores the id that the following steps act
  // on.
  if (!s.Check(league.Withdraw(m->id, min_rupees * 2, &paid)) || !s.Check(league.ApproveWithdrawal(paid)) ||
      !s.Check(league.PayWithdrawal(paid)) || !s.Check(league.Withdraw(m->id, min_rupees, &rejected)) ||
      !s.Check(league.RejectWithdrawal(rejected, "The account holder's name did not match")) ||
      !s.Check(league.Withdraw(m->id, min_rupees, &pending))) {
    return std::nullopt;
  }

  // Matches: two wins, a loss, and one begun without a result yet.
  std::string pool;
  // 1 is a win, 2 a loss and 0 sends no result. GameResult names the member and not the match, so
  // each result goes in before the next match begins, and the open one comes last.
  for (int result : {1, 2, 1, 0}) {
    if (!s.Check(league.GameBegin(m->id, &pool))) return std::nullopt;
    if (result) league.GameResult(m->id, result == 1, member + " demo table " + std::to_string(result));
  }

  // Help-desk tickets: two answered, one open.
  struct Ticket {
    const char* query;
    // nullptr leaves the ticket open.
    const char* reply;
  } tickets[] = {
      {"How long does a withdrawal take?", "Withdrawals are paid within two working days of approval."},
      {"Why was my withdrawal rejected?", "The account holder's name did not match; please check your bank details."},
      {"Can I change my sponsor?", nullptr},
  };
  for (const Ticket& t : tickets) {
    if (!s.Check(league.OpenTicket(m->id, t.query, ""))) return std::nullopt;
    if (!t.reply) continue;
    std::int64_t id = 0;
    store.Run(TxKind::kRead, [&](Tx& tx) {
      // OpenTicket is given no place to store an id, so the member's highest one is taken as the
      // ticket just opened.
      id = tx.Exec("SELECT MAX(id) FROM tickets WHERE member_id = $1", {m->id}).rows.at(0).Int(0);
    });
    if (!s.Check(league.ReplyTicket(id, t.reply))) return std::nullopt;
  }

  store.Run(TxKind::kWrite, [&](Tx& tx) {
    // Only the key's presence is tested at the start; the time is kept for information.
    tx.Exec("INSERT INTO meta (key, value) VALUES ('demo_seeded', $1)", {NowText()});
  });
  // The root appears twice because the demo member was registered directly under it.
  return Credentials{{"root_id", *root},
                     {"root_password", root_password},
                     {"member_id", member},
                     {"member_password", member_password},
                     {"member_sponsor_id", *root},
                     {"downline_member_id", team1a},
                     {"fresh_member_id", fresh},
                     {"fresh_member_password", fresh_password}};
}

}  // namespace ludo::account
