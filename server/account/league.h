// The league's rules over a Store: members under sponsors, sessions, pins and activation, level
// income, the wallet ledger, withdrawals, tickets and matches. Every change is one transaction.
//
// Business refusals come back as Outcome{ok = false, message}; the message is what the member sees.
// Store failures are StoreError exceptions. Reports (the read side) are in reports.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/account/config.h"
#include "server/account/session_cache.h"
#include "server/account/store/store.h"

namespace ludo::account {

struct Outcome {
  bool ok = false;
  std::string message;
};

struct Member {
  std::int64_t id = 0;
  std::string login_id;
  std::string name;
  bool active = false;
};

struct RegisterInput {
  std::string username, sponsor_id, firstname, lastname, password, email, mobile;
};

// What a registration answers: the member's ids and the fields the client reads.
struct Registered {
  std::int64_t uid = 0;
  std::string login_id, firstname, email;
};

struct ProfileInput {
  std::string email, aadharno, mobile, name, dob, panno, address, cityname, districtname, statename,
      pincode, profile_img;
};

struct BankInput {
  std::string account_number, holder_name, ifsc, bank_name, branch_name;
};

// Now as "YYYY-MM-DD HH:MM:SS" (UTC), and as seconds since the epoch.
std::string NowText();
std::int64_t NowSeconds();

class League {
 public:
  League(Store& store, AccountConfig config)
      : store_(store), config_(std::move(config)), sessions_(config_.security.session_cache_seconds, 100000) {}

  const AccountConfig& config() const { return config_; }
  Store& store() { return store_; }

  // --- members and sessions ---
  std::optional<Member> FindMember(const std::string& login_id);
  std::optional<Member> FindMemberById(std::int64_t id);
  // The member named by a login id or, failing that, by the decimal internal id.
  std::optional<Member> FindMemberByAnyId(const std::string& id);
  Outcome Register(const RegisterInput& in, Registered* out);
  // A root member: no sponsor. Returns the new login id, or nullopt with `error` set.
  std::optional<std::string> CreateRoot(const std::string& name, const std::string& password, std::string* error);
  // Checks the password; on success opens a session and sets `token`.
  Outcome Login(const std::string& login_id, const std::string& password, std::string* token);
  // The member whose unexpired session the token opens. Checked sessions are kept in memory for
  // `session_cache_seconds` (session_cache.h): the member's name and active flag may be that old, and a
  // session ended by another process on the same store still serves that long; sessions this League
  // ends (a password change) end at once.
  std::optional<Member> Authenticate(const std::string& token);
  // Changes the password and ends the member's other sessions (the one of `keep_token` stays).
  Outcome ChangePassword(std::int64_t member_id, const std::string& old_password, const std::string& new_password,
                         const std::string& keep_token);
  Outcome UpdateProfile(std::int64_t member_id, const ProfileInput& in);
  Outcome UpdateBank(std::int64_t member_id, const BankInput& in);
  Outcome StoreDocument(std::int64_t member_id, const std::string& kind, const std::string& base64,
                        std::int64_t bytes, std::int64_t width, std::int64_t height);

  // --- pins and activation ---
  // The administrator's fund transfer: `count` new pins of plan `plan_id` for the member.
  Outcome TransferPins(const std::string& login_id, std::int64_t plan_id, std::int64_t count,
                       const std::string& remark, std::vector<std::string>* codes);
  // Pins bought with the member's net balance. `netbalance` gets the balance after (or unchanged).
  Outcome BuyPins(std::int64_t member_id, std::int64_t count, std::int64_t plan_id, std::string* netbalance);
  // Activates the member's ID with a pin (`pin_code` empty: the member's own oldest unused pin) and
  // credits level income up the sponsor tree.
  Outcome Activate(const std::string& login_id, const std::string& pin_code, const std::string& remark);

  // --- wallet ---
  std::int64_t Balance(Tx& tx, std::int64_t member_id);
  // A withdrawal request of `rupees`: refused with a message that begins "Sorry".
  Outcome Withdraw(std::int64_t member_id, std::int64_t rupees, std::int64_t* withdrawal_id);
  Outcome ApproveWithdrawal(std::int64_t id);
  Outcome PayWithdrawal(std::int64_t id);
  Outcome RejectWithdrawal(std::int64_t id, const std::string& remark);

  // --- help desk and matches ---
  Outcome OpenTicket(std::int64_t member_id, const std::string& query, const std::string& file_name);
  Outcome ReplyTicket(std::int64_t id, const std::string& message);
  // Allows an online match for an active member and opens it (one open match per member: a begin
  // while one is open starts that one afresh); `pool` gets the member's matchmaking pool.
  Outcome GameBegin(std::int64_t member_id, std::string* pool);
  // Closes the member's open match with its result, once. The same result sent again shortly after
  // is answered as before and changes nothing; a result with no open match (never begun, already
  // closed, or open longer than match_open_seconds) is refused, as is a table number that does not
  // begin with the member's login id.
  Outcome GameResult(std::int64_t member_id, bool winner, const std::string& tableno);
  // The game server dealt `table` to `members`: each one's open match is marked with it (`marked`
  // gets how many). From then on that match's result comes only from RecordTable; the member's own
  // Game_Result for it is refused, and a new begin opens a new match.
  void MarkTableDealt(const std::string& table, const std::vector<std::string>& members, int* marked);
  // Records an online table the game server reports: the first of `order` won, the other members
  // lost, each in its game history with `table` as the table number (the match marked by the dealt
  // notice is closed, or a new entry made). Members already recorded for `table` and unknown login
  // ids are skipped; `recorded` gets the number of entries written.
  void RecordTable(const std::string& table, const std::string& pool, const std::vector<std::string>& members,
                   const std::vector<std::string>& order, int* recorded);

 private:
  std::string LoginIdFor(std::int64_t id) const;
  std::vector<std::string> InsertPins(Tx& tx, std::int64_t owner, const Plan& plan, std::int64_t count,
                                      const char* source, std::optional<std::int64_t> transfer_id);
  std::optional<Member> ReadMember(Tx& tx, const char* where, const Value& key);
  // The member's open match that has not expired, if any.
  std::optional<std::int64_t> OpenMatch(Tx& tx, std::int64_t member_id);

  Store& store_;
  AccountConfig config_;
  SessionCache sessions_;
};

}  // namespace ludo::account
