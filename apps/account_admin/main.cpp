// ludo-account-admin: the operator's command line over the account server's store.
#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "common/settings.h"
#include "server/account/config.h"
#include "server/account/crypto.h"
#include "server/account/league.h"
#include "server/account/listing.h"
#include "server/account/money.h"
#include "server/account/seed.h"

namespace acc = ludo::account;

namespace {

// Returns 1, so a caller can write `return Fail(...)` and hand the exit code straight on. The text
// goes to stderr, which leaves stdout to the results a script may want to read.
int Fail(const std::string& message) {
  std::fprintf(stderr, "ludo-account-admin: %s\n", message.c_str());
  return 1;
}

// Turns a league call's Outcome into the process's exit code: a failed one prints its message on
// stderr and gives 1, a good one prints it on stdout and gives 0.
int Report(const acc::Outcome& o) {
  if (!o.ok) return Fail(o.message);
  std::printf("%s\n", o.message.c_str());
  return 0;
}

// Writes `text` to `path` readable by its owner only.
bool WritePrivateFile(const std::string& path, const std::string& text) {
  // The mode given here counts only when open creates the file; one that already exists keeps its
  // old mode, which is why fchmod follows.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The mode is set before the first byte goes in, and && skips the write if that fails. A short
  // write counts as a failure too.
  bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close stands first in the condition so that the descriptor is released even when `ok` is
  // already false; an error from close also makes the result false.
  return ::close(fd) == 0 && ok;
}

// Nothing pairs the header with the query, so its tab-separated names must follow the order of the
// SELECT list. `params` fills the query's $1 and is empty when the query has no placeholder.
void PrintRows(acc::Store& store, const std::string& header, const std::string& sql, const std::vector<acc::Value>& params) {
  std::printf("%s\n", header.c_str());
  store.Run(acc::TxKind::kRead, [&](acc::Tx& tx) {
    for (const acc::Row& r : tx.Exec(sql, params).rows) {
      std::vector<std::string> cells;
      for (std::size_t i = 0; i < r.cells.size(); ++i) cells.push_back(r.Text(i));
      std::printf("%s\n", acc::ListingRow(cells).c_str());
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"ludo-account-admin: run the Ludo league's store by hand"};
  app.require_subcommand(1);
  // Lets --config and --store stand after the subcommand's name too, as in `list pins --store
  // ...`. Subcommands inherit this when they are added, so the call has to come before the first
  // add_subcommand.
  app.fallthrough();
  std::string config_file, store_spec;
  app.add_option("--config", config_file, "settings file of key = value lines (env LUDO_ACCOUNT_* wins)");
  app.add_option("--store", store_spec, "sqlite:PATH or postgresql://...; setting store");

  auto* migrate = app.add_subcommand("migrate", "bring the schema to the newest version");

  std::string name, password_file;
  auto* create_root = app.add_subcommand("create-root", "create a root member (no sponsor); prints its login id last");
  create_root->add_option("--name", name, "the root's name")->required();
  create_root->add_option("--password-file", password_file, "file holding the root's password")->required();

  // Several subcommands bind the same variable (`member`, `remark`, `id`). They cannot clash,
  // because require_subcommand(1) accepts exactly one subcommand per run.
  std::string member, remark, pin, message, out_file, what;
  std::int64_t plan = 0, count = 0, id = 0;
  auto* transfer = app.add_subcommand("transfer-pins", "fund transfer: give a member new e-pins of a plan");
  transfer->add_option("--to", member, "the member's login id")->required();
  transfer->add_option("--plan", plan, "plan id")->required();
  transfer->add_option("--count", count, "number of pins")->required();
  transfer->add_option("--remark", remark, "remark shown in the member's transfer report");

  auto* activate = app.add_subcommand("activate", "activate a member's ID with a pin (level income follows)");
  activate->add_option("--member", member, "the member's login id")->required();
  // Without --pin the string stays empty and is passed to Activate like that.
  activate->add_option("--pin", pin, "the pin code (default: the member's oldest unused pin)");
  activate->add_option("--remark", remark, "remark for the activation history");

  auto* approve = app.add_subcommand("approve-withdrawal", "approve a pending withdrawal");
  approve->add_option("--id", id, "withdrawal id")->required();
  auto* pay = app.add_subcommand("pay-withdrawal", "mark an approved withdrawal paid");
  pay->add_option("--id", id, "withdrawal id")->required();
  auto* reject = app.add_subcommand("reject-withdrawal", "reject a pending or approved withdrawal and refund it");
  reject->add_option("--id", id, "withdrawal id")->required();
  reject->add_option("--remark", remark, "why");

  auto* reply = app.add_subcommand("reply-ticket", "answer a help-desk ticket");
  reply->add_option("--id", id, "ticket id")->required();
  reply->add_option("--message", message, "the reply")->required();

  auto* list = app.add_subcommand("list", "list members, pins, withdrawals, tickets, transfers or plans");
  list->add_option("what", what, "members | pins | withdrawals | tickets | transfers | plans")
      ->required()
      ->check(CLI::IsMember({"members", "pins", "withdrawals", "tickets", "transfers", "plans"}));
  list->add_option("--member", member, "only this member's rows (login id)");

  auto* seed = app.add_subcommand("seed-demo", "create the demo league once; writes its credentials to --out (mode 0600)");
  seed->add_option("--out", out_file, "credentials file of key = value lines")->required();

  try {
    // parse reports --help by throwing as well, so the handler below sees both a help request and
    // a real mistake.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help answers 0; a command line that does not parse is a usage error: 2, as documented.
    return app.exit(e) == 0 ? 0 : 2;
  }

  ludo::Settings settings("LUDO_ACCOUNT_");
  std::string error;
  if (!config_file.empty() && !settings.LoadFile(config_file, &error)) return Fail(error);
  // Set after the file is loaded and before LoadAccountConfig reads the settings, so the option
  // can replace the file's value.
  if (!store_spec.empty()) settings.Set("store", store_spec);
  auto config = acc::LoadAccountConfig(settings, &error);
  if (!config) return Fail(error);
  // libsodium must be initialised before its functions are used, so this comes before any league
  // call that may hash a password.
  if (!acc::InitCrypto()) return Fail("libsodium failed to start");
  acc::StoreOptions options;
  options.pool_size = 2;
  options.sqlite_synchronous = config->server.sqlite_synchronous;
  auto store = acc::OpenStore(config->server.store, options, &error);
  if (!store) return Fail(error);

  try {
    // Runs for every subcommand, so even `list` queries a migrated schema. The `migrate`
    // subcommand itself only has to print the version.
    int version = store->Migrate();
    acc::League league(*store, *config);
    // Dereferencing gives a CLI::App, which converts to true when that subcommand was on the
    // command line; the tests below work the same way.
    if (*migrate) {
      std::printf("schema version %d\n", version);
      return 0;
    }
    if (*create_root) {
      // Only the file's path is on the command line, so the password does not show up in the
      // process's arguments.
      auto password = ludo::ReadSecretFile(password_file);
      if (!password) return Fail("cannot read " + password_file);
      auto login = league.CreateRoot(name, *password, &error);
      if (!login) return Fail(error);
      // The login id has the last line to itself, so a script can take it with `tail -n 1`.
      std::printf("root member created\n%s\n", login->c_str());
      return 0;
    }
    if (*transfer) {
      std::vector<std::string> codes;
      acc::Outcome o = league.TransferPins(member, plan, count, remark, &codes);
      // The codes come first, one per line, and the outcome's message last. A failed transfer
      // prints no codes, only the error on stderr.
      if (o.ok) for (const auto& c : codes) std::printf("%s\n", c.c_str());
      return Report(o);
    }
    if (*activate) return Report(league.Activate(member, pin, remark));
    if (*approve) return Report(league.ApproveWithdrawal(id));
    if (*pay) return Report(league.PayWithdrawal(id));
    if (*reject) return Report(league.RejectWithdrawal(id, remark));
    if (*reply) return Report(league.ReplyTicket(id, message));
    if (*list) {
      std::optional<acc::Member> m;
      // The lookup, an assignment inside the condition, runs only when --member was given. An
      // unknown login id is an error rather than an empty list; without the option `m` stays empty
      // and no filter is added.
      if (!member.empty() && !(m = league.FindMember(member))) return Fail("no member " + member);
      std::vector<acc::Value> params;
      // Holds one value exactly when a WHERE clause with $1 is added below, since both depend on
      // `m`. Keep the two in step when adding a listing.
      if (m) params.push_back(m->id);
      // Fits only tables with a member_id column; members and pins write their own clause because
      // they match on id and owner_id.
      const char* filter = m ? " WHERE x.member_id = $1" : "";
      if (what == "plans") {
        // Plans come from the configuration, not from the store, so --member does not narrow this
        // listing.
        std::printf("id\tname\tamount\tpool\n");
        for (const auto& p : config->league.plans) {
          std::printf("%s\n", acc::ListingRow({std::to_string(p.id), p.name, acc::FormatMoney(p.amount), p.pool}).c_str());
        }
      } else if (what == "members") {
        // The LEFT JOIN keeps members without a sponsor, such as roots, and COALESCE prints an
        // empty cell for them.
        PrintRows(*store, "id\tlogin_id\tname\tsponsor\tactive\tplan\tjoined_at",
                  std::string("SELECT x.id, x.login_id, x.name, COALESCE(s.login_id, ''), x.active, x.plan_name, x.joined_at "
                              "FROM members x LEFT JOIN members s ON s.id = x.sponsor_id") +
                      (m ? " WHERE x.id = $1" : "") + " ORDER BY x.id",
                  params);
      } else if (what == "pins") {
        // --member matches the owner, not the user: a pin owned by A and used for B is listed
        // under A. The LEFT JOIN on used_by keeps pins nobody has used.
        PrintRows(*store, "id\tcode\tplan\towner\tsource\tused_by\tcreated_at",
                  std::string("SELECT x.id, x.code, x.plan_name, o.login_id, x.source, COALESCE(u.login_id, ''), x.created_at "
                              "FROM pins x JOIN members o ON o.id = x.owner_id LEFT JOIN members u ON u.id = x.used_by") +
                      (m ? " WHERE x.owner_id = $1" : "") + " ORDER BY x.id",
                  params);
      } else if (what == "withdrawals") {
        // The `payable` column shows withdraw_amt, next to the requested amount and the two
        // deductions.
        PrintRows(*store, "id\tmember\trequest\ttds\tadmin_charge\tpayable\tstatus\trequested\tpaid",
                  std::string("SELECT x.id, m.login_id, x.request_amt, x.tds, x.admin_charge, x.withdraw_amt, x.status, "
                              "x.request_date, x.paid_date FROM withdrawals x JOIN members m ON m.id = x.member_id") +
                      filter + " ORDER BY x.id",
                  params);
      } else if (what == "tickets") {
        PrintRows(*store, "id\tmember\tstatus\tquery\treply",
                  std::string("SELECT x.id, m.login_id, x.status, x.query, x.reply_message FROM tickets x "
                              "JOIN members m ON m.id = x.member_id") + filter + " ORDER BY x.id",
                  params);
      } else {
        // Only `transfers` gets here, because the IsMember check on the argument admits no other
        // word. A new listing needs its own branch above and its name in that check.
        PrintRows(*store, "id\tmember\tplan\tpins\tamount\tremark\tdate",
                  std::string("SELECT x.id, m.login_id, x.plan_name, x.pin_count, x.amount, x.remark, x.created_at "
                              "FROM fund_transfers x JOIN members m ON m.id = x.member_id") + filter + " ORDER BY x.id",
                  params);
      }
      return 0;
    }
    if (*seed) {
      bool already = false;
      auto credentials = acc::SeedDemo(league, &already, &error);
      // Tested before `credentials`, so that a second run ends with 0 and leaves the output file
      // untouched.
      if (already) {
        std::printf("the store already holds the demo league; nothing done\n");
        return 0;
      }
      if (!credentials) return Fail("seeding failed: " + error);
      std::string text;
      for (const auto& [key, value] : *credentials) text += key + " = " + value + "\n";
      if (!WritePrivateFile(out_file, text)) return Fail("cannot write " + out_file);
      std::printf("demo league created; credentials written to %s\n%s", out_file.c_str(), text.c_str());
      return 0;
    }
  } catch (const std::exception& e) {
    // Exceptions from the migration, the league calls and the listings all end here with exit code
    // 1.
    return Fail(std::string("store failure: ") + e.what());
  }
  return 0;
}
