#include "server/account/seed.h"

#include "server/account/crypto.h"

namespace ludo::account {
namespace {

constexpr std::string_view kPasswordAlphabet = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";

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
  const Plan& big = plans.size() > 1 ? plans[1] : plans.front();

  std::string root_password = RandomText(16, kPasswordAlphabet);
  auto root = league.CreateRoot("League Root", root_password, error);
  if (!root) return std::nullopt;

  auto fail = [&](const Outcome& o) {
    *error = o.message;
    return std::nullopt;
  };
  auto join = [&](const std::string& sponsor, const std::string& first, const std::string& last,
                  const std::string& password) -> std::optional<std::string> {
    Registered r;
    RegisterInput in{first + "_" + last, sponsor, first, last, password,
                     first + "." + last + "@demo.invalid", "98765" + std::to_string(10000 + std::hash<std::string>{}(first) % 90000)};
    Outcome o = league.Register(in, &r);
    if (!o.ok) {
      *error = o.message;
      return std::nullopt;
    }
    return r.login_id;
  };

  std::string member_password = RandomText(16, kPasswordAlphabet);
  std::vector<std::string> level1, level2, level3;
  const char* firsts[] = {"Asha", "Bala", "Chitra"};
  for (int i = 0; i < 3; ++i) {
    auto id = join(*root, firsts[i], "Demo", i == 0 ? member_password : RandomText(16, kPasswordAlphabet));
    if (!id) return std::nullopt;
    level1.push_back(*id);
  }
  for (std::size_t i = 0; i < level1.size(); ++i) {
    for (int k = 0; k < 2; ++k) {
      auto id = join(level1[i], "Team" + std::to_string(i + 1) + std::string(1, static_cast<char>('a' + k)), "Demo",
                     RandomText(16, kPasswordAlphabet));
      if (!id) return std::nullopt;
      level2.push_back(*id);
      auto deep = join(*id, "Deep" + std::to_string(i + 1) + std::string(1, static_cast<char>('a' + k)), "Demo",
                       RandomText(16, kPasswordAlphabet));
      if (!deep) return std::nullopt;
      level3.push_back(*deep);
    }
  }

  // Pins from the administrator, then activation from the top down, so each upline earns from below.
  std::vector<std::string> codes;
  Outcome o = league.TransferPins(*root, small.id, 1, "Demo league: the root's own pin", &codes);
  if (!o.ok) return fail(o);
  if (o = league.Activate(*root, "", "Demo league"); !o.ok) return fail(o);
  for (const auto* level : {&level1, &level2, &level3}) {
    for (const std::string& id : *level) {
      const Plan& plan = level == &level1 ? small : big;
      if (o = league.TransferPins(id, plan.id, 1, "Demo league: activation pin", &codes); !o.ok) return fail(o);
      if (o = league.Activate(id, "", "Demo league"); !o.ok) return fail(o);
    }
  }
  const std::string& member = level1.front();
  if (o = league.TransferPins(member, small.id, 3, "Demo league: pins to hand on", &codes); !o.ok) return fail(o);

  auto m = league.FindMember(member);
  if (!m) return std::nullopt;
  if (o = league.UpdateBank(m->id, {"123456789012", "Asha Demo", "DEMO0001234", "Demo Bank", "Main Branch"}); !o.ok) {
    return fail(o);
  }
  std::int64_t withdrawal = 0;
  std::int64_t rupees = std::max<std::int64_t>(league.config().league.withdraw_min / 100, 1);
  if (o = league.Withdraw(m->id, rupees, &withdrawal); !o.ok) return fail(o);
  std::string pool;
  if (o = league.GameBegin(m->id, &pool); !o.ok) return fail(o);
  league.GameResult(m->id, true, member + " demo table");
  if (o = league.OpenTicket(m->id, "How long does a withdrawal take?", ""); !o.ok) return fail(o);
  std::int64_t answered = 0;
  store.Run(TxKind::kRead, [&](Tx& tx) {
    answered = tx.Exec("SELECT MAX(id) FROM tickets WHERE member_id = $1", {m->id}).rows.at(0).Int(0);
  });
  league.ReplyTicket(answered, "Withdrawals are paid within two working days of approval.");
  if (o = league.OpenTicket(m->id, "Can I change my sponsor?", ""); !o.ok) return fail(o);

  store.Run(TxKind::kWrite, [&](Tx& tx) {
    tx.Exec("INSERT INTO meta (key, value) VALUES ('demo_seeded', $1)", {NowText()});
  });
  return Credentials{{"root_id", *root},
                     {"root_password", root_password},
                     {"member_id", member},
                     {"member_password", member_password},
                     {"member_sponsor_id", *root},
                     {"downline_member_id", level2.front()}};
}

}  // namespace ludo::account
