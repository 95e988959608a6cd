/*
 * Carries out the league's operations on members, sessions, pins, money, tickets and matches, with
 * a SQL store behind them. An operation typically checks its input, does slow work such as
 * password hashing, then reads and changes rows inside store_.Run. Where a decision depends on
 * what a member already has, LockMember comes first and the deciding rows are read after it. Money
 * is an append-only ledger whose sum is the balance: pin purchases and withdrawals subtract from
 * it, activations and refunds add to it. Refusals are returned as an Outcome before any row
 * changes, while hashing failures mostly throw StoreError.
 */
#include "server/account/league.h"

#include <ctime>

#include "server/account/crypto.h"
#include "server/account/money.h"

namespace ludo::account {
namespace {

// 32 symbols, so each character carries 5 bits. I, O, 0 and 1 are left out because they are easily
// misread when a pin is copied by hand. Changing the length changes the bit count noted in
// InsertPins.
constexpr std::string_view kPinAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as
// C3 A9 counts once. The text is not validated here.
std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) if ((c & 0xc0) != 0x80) ++n;
  return n;
}

// The flag is what callers branch on; the message is the text shown for it. A refusal is an
// ordinary result, so it does not unwind the transaction body as an exception would.
Outcome Ok(std::string message) { return {true, std::move(message)}; }
Outcome Refuse(std::string message) { return {false, std::move(message)}; }

}  // namespace

// UTC text of fixed width, largest unit first, so comparing two such strings as text orders them
// by time. OpenMatch and GameResult rely on that, so the format must stay the same as TimeText's.
// gmtime_r fills a local struct and can be called from several threads at once.
std::string NowText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// Whole seconds since the Unix epoch. Session expiry is kept in this form, while the other
// timestamps are stored as NowText strings.
std::int64_t NowSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Derived from the row id alone, so distinct ids give distinct login ids: id 7 becomes the prefix
// followed by 100007. Below id 900000 the number keeps six digits.
std::string League::LoginIdFor(std::int64_t id) const {
  return config_.league.login_id_prefix + std::to_string(100000 + id);
}

// `where` is pasted into the SQL text, so it must be a fixed condition written in the code, with
// $1 for the key; the caller's data goes only through `key`. It runs in the caller's transaction
// and yields nullopt when no row matches.
std::optional<Member> League::ReadMember(Tx& tx, const char* where, const Value& key) {
  std::string sql = std::string("SELECT id, login_id, name, active FROM members WHERE ") + where;
  auto rows = tx.Exec(sql, {key}).rows;
  if (rows.empty()) return std::nullopt;
  return Member{rows[0].Int(0), rows[0].Text(1), rows[0].Text(2), rows[0].Int(3) != 0};
}

std::optional<Member> League::FindMember(const std::string& login_id) {
  std::optional<Member> m;
  store_.Run(TxKind::kRead, [&](Tx& tx) { m = ReadMember(tx, "login_id = $1", login_id); });
  return m;
}

std::optional<Member> League::FindMemberById(std::int64_t id) {
  std::optional<Member> m;
  store_.Run(TxKind::kRead, [&](Tx& tx) { m = ReadMember(tx, "id = $1", id); });
  return m;
}

std::optional<Member> League::FindMemberByAnyId(const std::string& id) {
  // The login id is tried first, so a text that is both a login id and a row number finds the
  // member with that login id.
  if (auto m = FindMember(id)) return m;
  // Eighteen digits are at most 999999999999999999, which fits in 64 bits, so the stoll below can
  // neither overflow nor meet a non-digit.
  if (id.empty() || id.size() > 18 || id.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return FindMemberById(std::stoll(id));
}

// Adds a member under a sponsor. The cheap checks come first, then the password hash, then one
// transaction that writes the member and its upline rows together. `out` is filled only when the
// registration succeeds.
Outcome League::Register(const RegisterInput& in, Registered* out) {
  const LeagueConfig& l = config_.league;
  // The minimum counts characters, so a short name in a multi-byte script is not let through for
  // its byte length. The upper limit below counts bytes.
  if (CodePoints(in.username) < static_cast<std::size_t>(l.username_min)) {
    return Refuse("Username should have at least " + std::to_string(l.username_min) + " characters");
  }
  if (in.password.size() < static_cast<std::size_t>(l.password_min)) {
    return Refuse("Password should have at least " + std::to_string(l.password_min) + " characters");
  }
  if (in.firstname.empty()) return Refuse("Enter your first name");
  for (const std::string* f : {&in.username, &in.firstname, &in.lastname, &in.email, &in.mobile, &in.sponsor_id}) {
    if (f->size() > static_cast<std::size_t>(l.text_max)) return Refuse("A field is longer than " + std::to_string(l.text_max) + " bytes");
  }
  if (in.password.size() > 1024) return Refuse("Password is too long");
  if (in.sponsor_id.empty()) return Refuse("Enter your sponsor's id");
  // An early look, so that an unknown sponsor is refused before the costly hash. It does not
  // replace the lookup inside the transaction, which also supplies the sponsor's row id.
  if (!FindMember(in.sponsor_id)) return Refuse("Sponsor id " + in.sponsor_id + " is not a member of the league");

  // Hashing is slow by design, so it is done before the write transaction opens and does not hold
  // other writers up.
  auto hash = HashPassword(in.password, config_.security.password_opslimit, config_.security.password_memlimit);
  if (!hash) throw StoreError(StoreError::Kind::kOther, "password hashing failed");

  Outcome result;
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    auto sponsor = ReadMember(tx, "login_id = $1", in.sponsor_id);
    if (!sponsor) {
      result = Refuse("Sponsor id " + in.sponsor_id + " is not a member of the league");
      return;
    }
    // Registrations under one sponsor take turns from here. Without the lock two of them could
    // count the same number of members and both store the same direct_position.
    tx.LockMember(sponsor->id);
    // One more than the members already placed directly under the sponsor: with three there, the
    // new one gets position 4.
    std::int64_t position =
        tx.Exec("SELECT COUNT(*) FROM members WHERE sponsor_id = $1", {sponsor->id}).rows.at(0).Int(0) + 1;
    std::string name = in.lastname.empty() ? in.firstname : in.firstname + " " + in.lastname;
    std::int64_t id = tx.Exec(
        "INSERT INTO members (sponsor_id, username, firstname, lastname, name, email, mobile, password_hash, "
        "joined_at, direct_position) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) RETURNING id",
        {sponsor->id, in.username, in.firstname, in.lastname, name, in.email, in.mobile, *hash, NowText(), position})
        .rows.at(0).Int(0);
    // The login id needs the row id the insert has just generated, so it is filled in by a second
    // statement of the same transaction.
    std::string login_id = LoginIdFor(id);
    tx.Exec("UPDATE members SET login_id = $1 WHERE id = $2", {login_id, id});
    // Level 1 is the sponsor. The sponsor's own ancestors follow in the next statement, one level
    // further away.
    tx.Exec("INSERT INTO upline (member_id, ancestor_id, level) VALUES ($1, $2, 1)", {id, sponsor->id});
    // Copies the sponsor's upline with each level raised by one. If the sponsor has A at level 1
    // and B at level 2, the new member gets the sponsor at 1, A at 2 and B at 3. `level < 10`
    // keeps the highest stored level at 10, so an ancestor at the sponsor's level 10 is not
    // copied. The cast gives the bare parameter in the select list a type.
    tx.Exec("INSERT INTO upline (member_id, ancestor_id, level) SELECT CAST($1 AS BIGINT), ancestor_id, level + 1 FROM upline "
            "WHERE member_id = $2 AND level < 10",
            {id, sponsor->id});
    *out = Registered{id, login_id, in.firstname, in.email};
    result = Ok("Registration successful. Your user id is " + login_id);
  });
  return result;
}

// Creates a member without a sponsor and without upline rows, so the chains of the members below
// end here. Bad input and a failed hash are reported through `error` with nullopt, not as an
// Outcome.
std::optional<std::string> League::CreateRoot(const std::string& name, const std::string& password, std::string* error) {
  if (name.empty() || name.size() > static_cast<std::size_t>(config_.league.text_max)) {
    *error = "the root's name must be 1 to " + std::to_string(config_.league.text_max) + " bytes";
    return std::nullopt;
  }
  if (password.size() < static_cast<std::size_t>(config_.league.password_min)) {
    *error = "the password must have at least " + std::to_string(config_.league.password_min) + " characters";
    return std::nullopt;
  }
  auto hash = HashPassword(password, config_.security.password_opslimit, config_.security.password_memlimit);
  if (!hash) {
    *error = "password hashing failed";
    return std::nullopt;
  }
  std::string login_id;
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    // The one name fills username, firstname and name, which is why $1 appears three times.
    std::int64_t id = tx.Exec(
        "INSERT INTO members (is_root, username, firstname, name, password_hash, joined_at) "
        "VALUES (1, $1, $1, $1, $2, $3) RETURNING id", {name, *hash, NowText()}).rows.at(0).Int(0);
    login_id = LoginIdFor(id);
    tx.Exec("UPDATE members SET login_id = $1 WHERE id = $2", {login_id, id});
  });
  return login_id;
}

// Reads the stored hash in a short transaction, verifies the password outside it, and opens a
// second one only when the password fits. The caller receives the token itself; the sessions table
// gets only its digest, so the token cannot be read back from there.
Outcome League::Login(const std::string& login_id, const std::string& password, std::string* token) {
  std::optional<std::pair<std::int64_t, std::string>> found;
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    auto rows = tx.Exec("SELECT id, password_hash FROM members WHERE login_id = $1", {login_id}).rows;
    if (!rows.empty()) found.emplace(rows[0].Int(0), rows[0].Text(1));
  });
  if (!found) {
    // The same work as a real check, so an unknown id cannot be told from a wrong password by time.
    static const std::string dummy = HashPassword("unknown member", config_.security.password_opslimit,
                                                  config_.security.password_memlimit).value_or("");
    VerifyPassword(password, dummy);
    return Refuse("Invalid user id or password");
  }
  if (!VerifyPassword(password, found->second)) return Refuse("Invalid user id or password");
  *token = NewToken();
  // One reading of the clock serves the clean-up, the creation time and the expiry, so they agree
  // with one another.
  std::int64_t now = NowSeconds();
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    // Clears this member's expired sessions only. Sessions still running are kept, so a member can
    // be logged in from several places. `<=` is the counterpart of the `>` in Authenticate: at the
    // second of expires_at a session is already over.
    tx.Exec("DELETE FROM sessions WHERE member_id = $1 AND expires_at <= $2", {found->first, now});
    tx.Exec("INSERT INTO sessions (token_hash, member_id, created_at, expires_at) VALUES ($1, $2, $3, $4)",
            {TokenDigest(*token), found->first, now, now + config_.security.token_lifetime_seconds});
  });
  return Ok("Login successful");
}

// Turns a token into its member, from the session cache when it is there and otherwise from the
// database. Both are keyed by the token's digest. An unknown or expired token gives nullopt.
std::optional<Member> League::Authenticate(const std::string& token) {
  // The length is bounded before the digest is computed, so an oversized token costs neither
  // hashing nor a query.
  if (token.empty() || token.size() > 256) return std::nullopt;
  std::string digest = TokenDigest(token);
  std::int64_t now = NowSeconds();
  if (auto s = sessions_.Find(digest, now)) return Member{s->member_id, s->login_id, s->name, s->active};
  // Must be read before the query. Put receives it along with the row, so a row read before an
  // invalidation can be told from one read after it; taken after the query, it would hide an
  // invalidation that ran meanwhile.
  std::uint64_t generation = sessions_.Generation();
  std::optional<Member> m;
  std::int64_t expires_at = 0;
  store_.Run(TxKind::kReadStatement, [&](Tx& tx) {
    auto rows = tx.Exec("SELECT m.id, m.login_id, m.name, m.active, s.expires_at FROM sessions s "
                        "JOIN members m ON m.id = s.member_id WHERE s.token_hash = $1 AND s.expires_at > $2",
                        {digest, now}).rows;
    if (rows.empty()) return;
    m = Member{rows[0].Int(0), rows[0].Text(1), rows[0].Text(2), rows[0].Int(3) != 0};
    expires_at = rows[0].Int(4);
  });
  // Only a found session is cached. Failed lookups are not remembered, so the same unknown token
  // goes to the database again.
  if (m) sessions_.Put(digest, {m->id, m->login_id, m->name, m->active}, expires_at, now, generation);
  return m;
}

// Verifies the old password and hashes the new one outside any write transaction, then stores the
// result under the member's lock. `keep_token` is the session that stays logged in; the member's
// others end.
Outcome League::ChangePassword(std::int64_t member_id, const std::string& old_password,
                               const std::string& new_password, const std::string& keep_token) {
  if (new_password.size() < static_cast<std::size_t>(config_.league.password_min)) {
    return Refuse("Sorry, the new password should have at least " + std::to_string(config_.league.password_min) + " characters");
  }
  if (new_password.size() > 1024) return Refuse("Sorry, the new password is too long");
  std::string hash;
  store_.Run(TxKind::kRead, [&](Tx& tx) {
    hash = tx.Exec("SELECT password_hash FROM members WHERE id = $1", {member_id}).rows.at(0).Text(0);
  });
  if (!VerifyPassword(old_password, hash)) return Refuse("Sorry, the old password is wrong");
  auto fresh = HashPassword(new_password, config_.security.password_opslimit, config_.security.password_memlimit);
  if (!fresh) throw StoreError(StoreError::Kind::kOther, "password hashing failed");
  Outcome result;
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    // The hash checked above was read without a lock, so it is read again under this one. Of two
    // changes made at once from the same old password, the second finds a different hash and is
    // refused.
    tx.LockMember(member_id);
    // A change made meanwhile by another session wins: the old password must still be the one checked.
    if (tx.Exec("SELECT password_hash FROM members WHERE id = $1", {member_id}).rows.at(0).Text(0) != hash) {
      result = Refuse("Sorry, the password was changed meanwhile; try again");
      return;
    }
    tx.Exec("UPDATE members SET password_hash = $1 WHERE id = $2", {*fresh, member_id});
    // Removes the member's sessions in the same transaction as the password update, so no other
    // login outlives the change. The comparison is on digests, the form in which tokens are
    // stored.
    tx.Exec("DELETE FROM sessions WHERE member_id = $1 AND token_hash <> $2", {member_id, TokenDigest(keep_token)});
    result = Ok("Password changed successfully");
  });
  // The cache is cleared after the transaction. Cleared earlier, it could be refilled by an
  // Authenticate that still finds the old session rows.
  if (result.ok) sessions_.ForgetMember(member_id, TokenDigest(keep_token));
  return result;
}

// Replaces the whole profile: an empty field overwrites what was stored, so the caller has to pass
// the unchanged values too. Only the name may not be empty.
Outcome League::UpdateProfile(std::int64_t member_id, const ProfileInput& in) {
  for (const std::string* f : {&in.email, &in.aadharno, &in.mobile, &in.name, &in.dob, &in.panno, &in.address,
                               &in.cityname, &in.districtname, &in.statename, &in.pincode}) {
    if (f->size() > static_cast<std::size_t>(config_.league.text_max)) {
      return Refuse("A field is longer than " + std::to_string(config_.league.text_max) + " bytes");
    }
  }
  // The image text is measured against query_max rather than text_max, so it stays out of the loop
  // above.
  if (in.profile_img.size() > static_cast<std::size_t>(config_.league.query_max)) return Refuse("profileImg is too long");
  if (in.name.empty()) return Refuse("Enter your name");
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    tx.Exec("UPDATE members SET email = $1, aadharno = $2, mobile = $3, name = $4, dob = $5, panno = $6, address = $7, "
            "cityname = $8, districtname = $9, statename = $10, pincode = $11, userimg = $12 WHERE id = $13",
            {in.email, in.aadharno, in.mobile, in.name, in.dob, in.panno, in.address, in.cityname, in.districtname,
             in.statename, in.pincode, in.profile_img, member_id});
  });
  return Ok("Profile updated successfully");
}

// Checks the details in the order the refusals should appear, then keeps one bank row per member.
Outcome League::UpdateBank(std::int64_t member_id, const BankInput& in) {
  for (const std::string* f : {&in.account_number, &in.holder_name, &in.ifsc, &in.bank_name, &in.branch_name}) {
    if (f->empty()) return Refuse("Enter every bank detail");
    if (f->size() > static_cast<std::size_t>(config_.league.text_max)) return Refuse("A bank detail is too long");
  }
  // Length is checked in bytes and then every byte must be a digit, so the byte count is also the
  // digit count. The number stays text, which preserves leading zeros.
  if (in.account_number.size() < 6 || in.account_number.size() > 20 ||
      in.account_number.find_first_not_of("0123456789") != std::string::npos) {
    return Refuse("The account number should be 6 to 20 digits");
  }
  // The length test stands first because it guards the access to index 4. ABCD0123456 passes;
  // ABCD1123456 fails here, since the fifth character must be 0.
  bool ifsc_ok = in.ifsc.size() == 11 && in.ifsc[4] == '0';
  for (std::size_t i = 0; ifsc_ok && i < 11; ++i) {
    char c = in.ifsc[i];
    bool upper = c >= 'A' && c <= 'Z', digit = c >= '0' && c <= '9';
    // Positions 0 to 3 must be capital letters, the rest capitals or digits. Lower case is
    // refused, not converted. The loop stops at the first mismatch because ifsc_ok is part of its
    // condition.
    ifsc_ok = i < 4 ? upper : (upper || digit);
  }
  if (!ifsc_ok) return Refuse("The IFSC code should be 11 characters: four letters, 0, then six letters or digits");
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    // A first save inserts; a later one meets the conflict on member_id and overwrites the same
    // row, so no earlier details are kept.
    tx.Exec("INSERT INTO bank_details (member_id, account_number, holder_name, ifsc, bank_name, branch_name, updated_at) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (member_id) DO UPDATE SET account_number = excluded.account_number, "
            "holder_name = excluded.holder_name, ifsc = excluded.ifsc, bank_name = excluded.bank_name, "
            "branch_name = excluded.branch_name, updated_at = excluded.updated_at",
            {member_id, in.account_number, in.holder_name, in.ifsc, in.bank_name, in.branch_name, NowText()});
  });
  return Ok("Bank details updated successfully");
}

// Keeps one document per member and kind: a new upload of the same kind replaces the old one. The
// kind, the encoded image and its sizes are stored as passed, without checks here.
Outcome League::StoreDocument(std::int64_t member_id, const std::string& kind, const std::string& base64,
                              std::int64_t bytes, std::int64_t width, std::int64_t height) {
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    tx.Exec("INSERT INTO documents (member_id, kind, png_base64, png_bytes, width, height, uploaded_at) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (member_id, kind) DO UPDATE SET png_base64 = excluded.png_base64, "
            "png_bytes = excluded.png_bytes, width = excluded.width, height = excluded.height, uploaded_at = excluded.uploaded_at",
            {member_id, kind, base64, bytes, width, height, NowText()});
  });
  return Ok("uploaded");
}

// Creates `count` unused pins in the caller's transaction, so they appear together with the
// purchase or transfer that pays for them, or not at all. The codes are returned in the order of
// insertion.
std::vector<std::string> League::InsertPins(Tx& tx, std::int64_t owner, const Plan& plan, std::int64_t count,
                                            const char* source, std::optional<std::int64_t> transfer_id) {
  std::vector<std::string> codes;
  std::string now = NowText();
  for (std::int64_t i = 0; i < count; ++i) {
    std::string code = RandomText(12, kPinAlphabet);  // 60 random bits
    // The plan's name and amount are copied into the pin. Activate works from these copies, so a
    // later change of the plan's price does not alter pins already issued.
    tx.Exec("INSERT INTO pins (code, plan_id, plan_name, plan_amount, owner_id, source, transfer_id, created_at) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
            {code, plan.id, plan.name, plan.amount, owner, std::string(source),
             transfer_id ? Value{*transfer_id} : Value{}, now});
    codes.push_back(code);
  }
  return codes;
}

// Gives a member pins without charging the ledger; the grant is recorded in fund_transfers
// instead. Its limit of 10000 is separate from max_pins_per_order, which applies to BuyPins.
Outcome League::TransferPins(const std::string& login_id, std::int64_t plan_id, std::int64_t count,
                             const std::string& remark, std::vector<std::string>* codes) {
  const Plan* plan = config_.league.FindPlan(plan_id);
  if (!plan) return Refuse("there is no plan " + std::to_string(plan_id));
  if (count < 1 || count > 10000) return Refuse("the pin count must be 1 to 10000");
  Outcome result;
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    auto member = ReadMember(tx, "login_id = $1", login_id);
    if (!member) {
      result = Refuse("no member " + login_id);
      return;
    }
    // The transfer row is written before the pins because each of them stores its id.
    std::int64_t transfer = tx.Exec(
        "INSERT INTO fund_transfers (member_id, plan_id, plan_name, pin_count, amount, remark, created_at) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id",
        {member->id, plan->id, plan->name, count, count * plan->amount, remark, NowText()}).rows.at(0).Int(0);
    *codes = InsertPins(tx, member->id, *plan, count, "admin", transfer);
    result = Ok(std::to_string(count) + " pins of " + plan->name + " transferred to " + login_id);
  });
  return result;
}

// Pays for pins from the member's balance. The refusals for plan and count are made inside the
// transaction, after the balance is read, so `netbalance` is filled for refused orders too.
Outcome League::BuyPins(std::int64_t member_id, std::int64_t count, std::int64_t plan_id, std::string* netbalance) {
  const Plan* plan = config_.league.FindPlan(plan_id);
  Outcome result;
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    // Taken before the balance is read, so two orders placed together cannot both spend the same
    // money.
    tx.LockMember(member_id);
    std::int64_t balance = Balance(tx, member_id);
    *netbalance = FormatMoney(balance);
    if (!plan) {
      result = Refuse("Sorry, there is no plan " + std::to_string(plan_id));
      return;
    }
    // Bounds the count before it is multiplied by the price below, and keeps a negative count from
    // turning the cost into a credit.
    if (count < 1 || count > config_.league.max_pins_per_order) {
      result = Refuse("Sorry, you can order 1 to " + std::to_string(config_.league.max_pins_per_order) + " pins at a time");
      return;
    }
    std::int64_t cost = count * plan->amount;
    // An order may use up the balance exactly. With 50000 in the wallet, two pins at 20000 cost
    // 40000 and leave 10000; three cost 60000 and are refused.
    if (cost > balance) {
      result = Refuse("Sorry, " + std::to_string(count) + " pins of " + plan->name + " cost " + FormatMoney(cost) +
                      " and your e-wallet holds " + FormatMoney(balance));
      return;
    }
    // A purchase is a negative ledger row. No balance is stored anywhere, so this row alone lowers
    // what Balance returns next.
    tx.Exec("INSERT INTO ledger (member_id, kind, amount, created_at) VALUES ($1, 'pin_purchase', $2, $3)",
            {member_id, -cost, NowText()});
    InsertPins(tx, member_id, *plan, count, "purchase", std::nullopt);
    *netbalance = FormatMoney(balance - cost);
    result = Ok(std::to_string(count) + " pins of " + plan->name + " generated for " + FormatMoney(cost));
  });
  return result;
}

// Activates a member with a pin and pays level income to the ancestors, all in one transaction: a
// pin is not used up without the activation, nor income paid without both.
Outcome League::Activate(const std::string& login_id, const std::string& pin_code, const std::string& remark) {
  Outcome result;
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    auto member = ReadMember(tx, "login_id = $1", login_id);
    if (!member) {
      result = Refuse("no member " + login_id);
      return;
    }
    tx.LockMember(member->id);
    // `active` is read again because the member row above was fetched before the lock, and another
    // activation may have finished in between.
    if (tx.Exec("SELECT active FROM members WHERE id = $1", {member->id}).rows.at(0).Int(0) != 0) {
      result = Refuse(login_id + " is already active");
      return;
    }
    std::string code = pin_code;
    // Without a code, the member's own unused pin with the lowest id is taken. A code given by the
    // caller is not compared with the pin's owner, so a pin held by someone else can activate this
    // member.
    if (code.empty()) {
      auto rows = tx.Exec("SELECT code FROM pins WHERE owner_id = $1 AND used_by IS NULL ORDER BY id LIMIT 1", {member->id}).rows;
      if (rows.empty()) {
        result = Refuse(login_id + " holds no unused pin");
        return;
      }
      code = rows[0].Text(0);
    }
    std::string now = NowText();
    // Claims the pin in one statement. The test for NULL and the write cannot be separated, so of
    // two activations using one pin only one sees a changed row; the other is refused before
    // anything else is written.
    if (tx.Exec("UPDATE pins SET used_by = $1, used_at = $2 WHERE code = $3 AND used_by IS NULL",
                {member->id, now, code}).affected != 1) {
      result = Refuse("pin " + code + " is unknown or already used");
      return;
    }
    // Read after the claim, so the values belong to a pin that is now this member's. Plan and
    // amount come from the pin, not from the current configuration.
    auto pin = tx.Exec("SELECT id, plan_id, plan_name, plan_amount FROM pins WHERE code = $1", {code}).rows.at(0);
    const Plan* plan = config_.league.FindPlan(pin.Int(1));
    std::string pool = plan ? plan->pool : pin.Text(2);
    std::int64_t amount = pin.Int(3);
    tx.Exec("UPDATE members SET active = 1, plan_id = $1, plan_name = $2, package_amount = $3, activated_at = $4 WHERE id = $5",
            {pin.Int(1), pin.Text(2), amount, now, member->id});
    tx.Exec("INSERT INTO activations (member_id, pin_id, plan_id, plan_name, amount, remark, created_at) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7)",
            {member->id, pin.Int(0), pin.Int(1), pin.Text(2), amount,
             remark.empty() ? "Activated with pin " + code : remark, now});
    const auto& rates = config_.league.level_rates_bp;
    // The number of configured rates limits how far up income goes: with three rates only levels 1
    // to 3 are read, and an ancestor at level 3 uses rates.at(2).
    auto ups = tx.Exec("SELECT ancestor_id, level FROM upline WHERE member_id = $1 AND level <= $2 ORDER BY level",
                       {member->id, static_cast<std::int64_t>(rates.size())}).rows;
    for (const Row& up : ups) {
      std::int64_t credit = ApplyRate(amount, rates.at(static_cast<std::size_t>(up.Int(1) - 1)));
      // A rate of zero, or an amount too small to yield anything, leaves no empty row in the
      // ledger.
      if (credit <= 0) continue;
      // The ancestors need no lock: a credit only adds a row and does not depend on their balance.
      // from_member_id and ref_id trace it back to the activated member and the pin.
      tx.Exec("INSERT INTO ledger (member_id, kind, amount, from_member_id, level, ref_id, created_at) "
              "VALUES ($1, 'level_income', $2, $3, $4, $5, $6)",
              {up.Int(0), credit, member->id, up.Int(1), pin.Int(0), now});
    }
    result = Ok(login_id + " activated with " + pin.Text(2) + " (" + FormatMoney(amount) + "); level income paid to " +
                std::to_string(ups.size()) + " upline members");
  });
  return result;
}

// COALESCE turns the NULL sum of a member without ledger rows into 0. The figure holds only while
// the member is locked, so code that spends from it calls LockMember first, as BuyPins and
// Withdraw do.
std::int64_t League::Balance(Tx& tx, std::int64_t member_id) {
  return tx.Exec("SELECT COALESCE(SUM(amount), 0) FROM ledger WHERE member_id = $1", {member_id}).rows.at(0).Int(0);
}

// Records a request and takes the money from the balance at once. Approval and payment follow as
// separate steps and only change the request's status.
Outcome League::Withdraw(std::int64_t member_id, std::int64_t rupees, std::int64_t* withdrawal_id) {
  const LeagueConfig& l = config_.league;
  // The upper limit keeps the multiplication by 100 far inside 64 bits: a billion rupees is
  // 100000000000 in hundredths. From there on amounts are in hundredths of a rupee, withdraw_min
  // included.
  if (rupees <= 0 || rupees > 1000000000) return Refuse("Sorry, the amount should be a positive whole number of rupees");
  std::int64_t amount = rupees * 100;
  if (amount < l.withdraw_min) return Refuse("Sorry, the smallest withdrawal is " + FormatMoney(l.withdraw_min));
  Outcome result;
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    // Covers the balance check and the debit below, so two requests sent together cannot both draw
    // on the same money.
    tx.LockMember(member_id);
    if (tx.Exec("SELECT member_id FROM bank_details WHERE member_id = $1", {member_id}).rows.empty()) {
      result = Refuse("Sorry, add your bank details before you withdraw");
      return;
    }
    std::int64_t balance = Balance(tx, member_id);
    if (amount > balance) {
      result = Refuse("Sorry, your net balance of " + FormatMoney(balance) + " is below the " + FormatMoney(amount) +
                      " you asked for");
      return;
    }
    // Both deductions are worked out on the full amount, not one after the other. For 500 rupees
    // the amount is 50000; if the deductions came to 2500 and 5000, withdraw_amt would be 42500.
    std::int64_t tds = ApplyRate(amount, l.tds_bp), charge = ApplyRate(amount, l.admin_charge_bp);
    std::string now = NowText();
    *withdrawal_id = tx.Exec(
        "INSERT INTO withdrawals (member_id, request_amt, tds, admin_charge, withdraw_amt, status, request_date) "
        "VALUES ($1, $2, $3, $4, $5, 'Pending', $6) RETURNING id",
        {member_id, amount, tds, charge, amount - tds - charge, now}).rows.at(0).Int(0);
    // The ledger loses the full requested amount, deductions included, at request time. A pending
    // request therefore cannot be spent again, and RejectWithdrawal has to put the same amount
    // back.
    tx.Exec("INSERT INTO ledger (member_id, kind, amount, ref_id, created_at) VALUES ($1, 'withdrawal', $2, $3, $4)",
            {member_id, -amount, *withdrawal_id, now});
    result = Ok("Withdrawal request of " + FormatMoney(amount) + " recorded");
  });
  return result;
}

// Moves a withdrawal from Pending to Approved. The required status is part of the UPDATE, so a
// repeated call or an unknown id changes no row and the refusal prepared here stands.
Outcome League::ApproveWithdrawal(std::int64_t id) {
  Outcome result = Refuse("withdrawal " + std::to_string(id) + " is not pending");
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    if (tx.Exec("UPDATE withdrawals SET status = 'Approved', approved_date = $1 WHERE id = $2 AND status = 'Pending'",
                {NowText(), id}).affected == 1) {
      result = Ok("withdrawal " + std::to_string(id) + " approved");
    }
  });
  return result;
}

// Accepts only an approved withdrawal, so approval cannot be skipped and a second call is refused.
// The ledger is left alone, since Withdraw has already taken the money.
Outcome League::PayWithdrawal(std::int64_t id) {
  Outcome result = Refuse("withdrawal " + std::to_string(id) + " is not approved");
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    if (tx.Exec("UPDATE withdrawals SET status = 'Paid', paid_date = $1, paid_amt = withdraw_amt "
                "WHERE id = $2 AND status = 'Approved'", {NowText(), id}).affected == 1) {
      result = Ok("withdrawal " + std::to_string(id) + " paid");
    }
  });
  return result;
}

// Ends a request that has not been paid and gives the money back. A paid or already rejected one
// is refused.
Outcome League::RejectWithdrawal(std::int64_t id, const std::string& remark) {
  Outcome result = Refuse("withdrawal " + std::to_string(id) + " is neither pending nor approved");
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    // This read supplies the member to lock and the amount to refund. Its status test is not
    // final, because the row is read before the lock is held.
    auto rows = tx.Exec("SELECT member_id, request_amt FROM withdrawals WHERE id = $1 AND status IN ('Pending', 'Approved')",
                        {id}).rows;
    if (rows.empty()) return;
    tx.LockMember(rows[0].Int(0));
    std::string now = NowText();
    // The status is tested again as it changes. If a payment or another rejection came first, no
    // row is affected and no refund is written, so a request is refunded at most once.
    if (tx.Exec("UPDATE withdrawals SET status = 'Rejected', remark = $1 WHERE id = $2 AND status IN ('Pending', 'Approved')",
                {remark, id}).affected != 1) {
      return;
    }
    // Refunds request_amt, the figure Withdraw took, rather than the smaller withdraw_amt. The
    // deductions come back as well and the two ledger rows cancel out.
    tx.Exec("INSERT INTO ledger (member_id, kind, amount, ref_id, created_at) VALUES ($1, 'withdrawal_refund', $2, $3, $4)",
            {rows[0].Int(0), rows[0].Int(1), id, now});
    result = Ok("withdrawal " + std::to_string(id) + " rejected and refunded");
  });
  return result;
}

Outcome League::OpenTicket(std::int64_t member_id, const std::string& query, const std::string& file_name) {
  // Also refuses a query made only of spaces, tabs and line breaks. The stored text is not
  // trimmed.
  if (query.find_first_not_of(" \t\r\n") == std::string::npos) return Refuse("Sorry, please write your query first");
  if (query.size() > static_cast<std::size_t>(config_.league.query_max)) {
    return Refuse("Sorry, the query is longer than " + std::to_string(config_.league.query_max) + " bytes");
  }
  if (file_name.size() > static_cast<std::size_t>(config_.league.text_max)) return Refuse("Sorry, the file name is too long");
  std::int64_t id = 0;
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    id = tx.Exec("INSERT INTO tickets (member_id, query, file_name, status, created_at) VALUES ($1, $2, $3, 'Open', $4) RETURNING id",
                 {member_id, query, file_name, NowText()}).rows.at(0).Int(0);
  });
  return Ok("Your query has been submitted as ticket " + std::to_string(id));
}

// A ticket holds one reply: answering again replaces the earlier message and its date.
Outcome League::ReplyTicket(std::int64_t id, const std::string& message) {
  if (message.empty()) return Refuse("the reply is empty");
  Outcome result = Refuse("no ticket " + std::to_string(id));
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    if (tx.Exec("UPDATE tickets SET status = 'Answered', reply_message = $1, reply_date = $2 WHERE id = $3",
                {message, NowText(), id}).affected == 1) {
      result = Ok("ticket " + std::to_string(id) + " answered");
    }
  });
  return result;
}

namespace {

// A match's result may be sent again (an exit pressed twice while the first report is on its way):
// within this time after the report that closed it, the same result is answered as before.
constexpr std::int64_t kRepeatSeconds = 300;

// NowText's format for a chosen moment. It builds cut-off times that SQL and string comparisons
// can set against stored timestamps.
std::string TimeText(std::int64_t seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace

// Finds the member's newest match that has no end and began within match_open_seconds. An empty
// end_date marks a match as open. With 3600 seconds, one begun 61 minutes ago no longer counts,
// though its row is left as it is. Callers lock the member first when they act on the answer.
std::optional<std::int64_t> League::OpenMatch(Tx& tx, std::int64_t member_id) {
  std::string cutoff = TimeText(NowSeconds() - config_.league.match_open_seconds);
  auto rows = tx.Exec("SELECT id FROM games WHERE member_id = $1 AND end_date = '' AND start_date > $2 "
                      "ORDER BY id DESC LIMIT 1", {member_id, cutoff}).rows;
  if (rows.empty()) return std::nullopt;
  return rows[0].Int(0);
}

// Lets an active member start a match and tells the caller which pool to play in. An inactive or
// unknown member gets an empty pool and a refusal.
Outcome League::GameBegin(std::int64_t member_id, std::string* pool) {
  Outcome result;
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    auto rows = tx.Exec("SELECT active, plan_id, plan_name FROM members WHERE id = $1", {member_id}).rows;
    if (rows.empty() || rows[0].Int(0) == 0) {
      pool->clear();
      result = Refuse("Sorry, activate your ID to play online");
      return;
    }
    // The pool comes from the plan as configured now. If the plan is no longer configured, the
    // plan name stored with the member stands in for it.
    const Plan* plan = config_.league.FindPlan(rows[0].Int(1));
    *pool = plan ? plan->pool : rows[0].Text(2);
    // Without the lock, two begins sent together could both find no open match and insert one
    // each.
    tx.LockMember(member_id);
    // One open match per member: a begin while one is open starts that one afresh, unless it is a
    // table the game server dealt (its result is the game server's to report).
    auto open = OpenMatch(tx, member_id);
    // The empty-tableno condition decides between restarting and inserting: a dealt match is not
    // touched, the update affects no row, and `restarted` stays false.
    bool restarted = open && tx.Exec("UPDATE games SET pool = $1, start_date = $2 WHERE id = $3 AND tableno = ''",
                                     {*pool, NowText(), *open}).affected == 1;
    // Reached when nothing was open and also when the open match is a dealt table. In the second
    // case the new row stands beside the dealt one, and having the higher id it is the one
    // OpenMatch finds.
    if (!restarted) {
      tx.Exec("INSERT INTO games (member_id, pool, start_date, status) VALUES ($1, $2, $3, 'Started')",
              {member_id, *pool, NowText()});
    }
    result = Ok("Match allowed in pool " + *pool);
  });
  return result;
}

// Records the result a client reports for its own match. It closes the open match if there is one,
// accepts a recent repeat without writing, and refuses the rest.
Outcome League::GameResult(std::int64_t member_id, bool winner, const std::string& tableno) {
  if (tableno.size() > static_cast<std::size_t>(config_.league.text_max)) return Refuse("Sorry, the table number is too long");
  std::string status = winner ? "Winner" : "Loser";
  Outcome recorded = Ok(winner ? "Congratulations, your win is recorded" : "Your match result is recorded");
  Outcome result;
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    tx.LockMember(member_id);
    std::string login_id = tx.Exec("SELECT login_id FROM members WHERE id = $1", {member_id}).rows.at(0).Text(0);
    // The client writes its own login id first; a table number of another member's is not this one's.
    if (tableno.compare(0, login_id.size(), login_id) != 0) {
      result = Refuse("Sorry, the table number does not belong to you");
      return;
    }
    if (auto open = OpenMatch(tx, member_id)) {
      // A tableno on a match that is still open was put there by MarkTableDealt, so its result is
      // left to RecordTable.
      if (!tx.Exec("SELECT id FROM games WHERE id = $1 AND tableno <> ''", {*open}).rows.empty()) {
        result = Refuse("Sorry, the result of an online table is recorded by the game server");
        return;
      }
      tx.Exec("UPDATE games SET end_date = $1, status = $2, tableno = $3 WHERE id = $4 AND end_date = ''",
              {NowText(), status, tableno, *open});
      result = recorded;
      return;
    }
    // With nothing open, the latest closed match decides whether this is a repeat.
    auto last = tx.Exec("SELECT status, end_date FROM games WHERE member_id = $1 AND end_date <> '' "
                        "ORDER BY id DESC LIMIT 1", {member_id}).rows;
    // Both the outcome and the time must fit. A win closed at 12:00:00 and sent again by 12:05:00
    // is confirmed; a loss sent in that time is refused, so a repeat cannot change the result. The
    // table number is not compared.
    if (!last.empty() && last[0].Text(0) == status && last[0].Text(1) >= TimeText(NowSeconds() - kRepeatSeconds)) {
      result = recorded;  // the same report again: answered as before, nothing changes
      return;
    }
    result = Refuse("Sorry, there is no open match to record this result for");
  });
  return result;
}

// Ties the members' open matches to a dealt table, after which GameBegin no longer restarts them
// and GameResult no longer closes them. Login ids without a member are skipped, as are members
// without an open match.
void League::MarkTableDealt(const std::string& table, const std::vector<std::string>& members, int* marked) {
  *marked = 0;
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    int written = 0;
    for (const std::string& login_id : members) {
      auto member = tx.Exec("SELECT id FROM members WHERE login_id = $1", {login_id}).rows;
      if (member.empty()) continue;
      std::int64_t id = member[0].Int(0);
      tx.LockMember(id);
      auto open = OpenMatch(tx, id);
      // Only an unmarked match is taken, so a repeated notice changes nothing and does not count,
      // and a match already tied to another table keeps it.
      if (open && tx.Exec("UPDATE games SET tableno = $1 WHERE id = $2 AND tableno = ''", {table, *open}).affected == 1) {
        ++written;
      }
    }
    *marked = written;
  });
}

// Writes the final result of a table for its members, whether or not MarkTableDealt ran before.
// `recorded` counts the entries written by this call, so a report that was fully recorded earlier
// yields 0.
void League::RecordTable(const std::string& table, const std::string& pool, const std::vector<std::string>& members,
                         const std::vector<std::string>& order, int* recorded) {
  *recorded = 0;
  store_.Run(TxKind::kWrite, [&](Tx& tx) {
    int written = 0;
    std::string now = NowText();
    for (const std::string& login_id : members) {
      auto member = tx.Exec("SELECT id FROM members WHERE login_id = $1", {login_id}).rows;
      if (member.empty()) continue;
      std::int64_t id = member[0].Int(0);
      tx.LockMember(id);
      // A closed entry for this member and table means the result is in. Skipping it makes the
      // report repeatable: if two of four members were recorded before, a second call adds the
      // other two.
      if (!tx.Exec("SELECT id FROM games WHERE member_id = $1 AND tableno = $2 AND end_date <> ''", {id, table})
               .rows.empty()) {
        continue;  // recorded already
      }
      // Only the first in `order` wins: with B before A, B is the winner and A a loser. An empty
      // order has no front to read, and then every member is entered as a loser.
      std::string status = !order.empty() && order.front() == login_id ? "Winner" : "Loser";
      // The match the dealt notice marked with this table; without one, an entry of its own.
      auto dealt = tx.Exec("SELECT id FROM games WHERE member_id = $1 AND tableno = $2 AND end_date = ''", {id, table}).rows;
      if (!dealt.empty()) {
        tx.Exec("UPDATE games SET end_date = $1, status = $2 WHERE id = $3", {now, status, dealt[0].Int(0)});
      } else {
        // With no marked match the real start is unknown here, so $3 serves as both start and end.
        // The entry is closed from the beginning and OpenMatch does not pick it up.
        tx.Exec("INSERT INTO games (member_id, pool, start_date, end_date, status, tableno) VALUES ($1, $2, $3, $3, $4, $5)",
                {id, pool, now, status, table});
      }
      ++written;
    }
    *recorded = written;
  });
}

}  // namespace ludo::account
