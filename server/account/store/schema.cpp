// The schema migrations of both stores, oldest first, written once. A migration is never edited once
// released: add a new one.
#include "server/account/store/schema.h"

namespace ludo::account {

// The list is built on the first call and shared by later ones; C++ makes that first build
// thread-safe. Both stores walk it from front to back and skip a version that is not above the
// highest one recorded. A new entry therefore goes at the end with a higher number: on a database
// already at 3, an added 2 would never run.
const std::vector<Migration>& Migrations() {
  // Tables come in the order their foreign keys need: members first, pins before activations.
  // sponsor_id and login_id may be NULL, and UNIQUE still lets many rows lack a login_id. The
  // primary keys set the limits: one upline row per member and level, one bank_details row per
  // member, one document per member and kind. pins.used_by is NULL until a member is set there,
  // and pins_owner serves lookups by owner and that state. ledger.ref_id, ledger.from_member_id
  // and pins.transfer_id have no REFERENCES, so the database does not check them.
  static const std::vector<Migration> kMigrations = {
      {1, R"SQL(
CREATE TABLE members (
  id {ID},
  login_id TEXT UNIQUE,
  sponsor_id {INT} REFERENCES members(id),
  is_root {INT} NOT NULL DEFAULT 0,
  username TEXT NOT NULL,
  firstname TEXT NOT NULL,
  lastname TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL,
  email TEXT NOT NULL DEFAULT '',
  mobile TEXT NOT NULL DEFAULT '',
  password_hash TEXT NOT NULL,
  joined_at TEXT NOT NULL,
  active {INT} NOT NULL DEFAULT 0,
  plan_id {INT},
  plan_name TEXT NOT NULL DEFAULT '',
  package_amount {INT} NOT NULL DEFAULT 0,
  activated_at TEXT NOT NULL DEFAULT '',
  direct_position {INT} NOT NULL DEFAULT 0,
  dob TEXT NOT NULL DEFAULT '',
  aadharno TEXT NOT NULL DEFAULT '',
  panno TEXT NOT NULL DEFAULT '',
  address TEXT NOT NULL DEFAULT '',
  cityname TEXT NOT NULL DEFAULT '',
  districtname TEXT NOT NULL DEFAULT '',
  statename TEXT NOT NULL DEFAULT '',
  pincode TEXT NOT NULL DEFAULT '',
  userimg TEXT NOT NULL DEFAULT '',
  lock_seq {INT} NOT NULL DEFAULT 0
);
CREATE INDEX members_sponsor ON members(sponsor_id, id);
CREATE TABLE upline (
  member_id {INT} NOT NULL REFERENCES members(id),
  ancestor_id {INT} NOT NULL REFERENCES members(id),
  level {INT} NOT NULL,
  PRIMARY KEY (member_id, level)
);
CREATE INDEX upline_ancestor ON upline(ancestor_id, level, member_id);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  member_id {INT} NOT NULL REFERENCES members(id),
  created_at {INT} NOT NULL,
  expires_at {INT} NOT NULL
);
CREATE INDEX sessions_member ON sessions(member_id);
CREATE TABLE ledger (
  id {ID},
  member_id {INT} NOT NULL REFERENCES members(id),
  kind TEXT NOT NULL,
  amount {INT} NOT NULL,
  from_member_id {INT},
  level {INT} NOT NULL DEFAULT 0,
  ref_id {INT},
  created_at TEXT NOT NULL
);
CREATE INDEX ledger_member ON ledger(member_id, kind);
CREATE TABLE fund_transfers (
  id {ID},
  member_id {INT} NOT NULL REFERENCES members(id),
  plan_id {INT} NOT NULL,
  plan_name TEXT NOT NULL,
  pin_count {INT} NOT NULL,
  amount {INT} NOT NULL,
  remark TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX fund_transfers_member ON fund_transfers(member_id);
CREATE TABLE pins (
  id {ID},
  code TEXT NOT NULL UNIQUE,
  plan_id {INT} NOT NULL,
  plan_name TEXT NOT NULL,
  plan_amount {INT} NOT NULL,
  owner_id {INT} NOT NULL REFERENCES members(id),
  source TEXT NOT NULL,
  transfer_id {INT},
  created_at TEXT NOT NULL,
  used_by {INT} REFERENCES members(id),
  used_at TEXT
);
CREATE INDEX pins_owner ON pins(owner_id, used_by);
CREATE TABLE activations (
  id {ID},
  member_id {INT} NOT NULL REFERENCES members(id),
  pin_id {INT} NOT NULL REFERENCES pins(id),
  plan_id {INT} NOT NULL,
  plan_name TEXT NOT NULL,
  amount {INT} NOT NULL,
  remark TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX activations_member ON activations(member_id);
CREATE TABLE withdrawals (
  id {ID},
  member_id {INT} NOT NULL REFERENCES members(id),
  request_amt {INT} NOT NULL,
  tds {INT} NOT NULL,
  admin_charge {INT} NOT NULL,
  withdraw_amt {INT} NOT NULL,
  status TEXT NOT NULL,
  request_date TEXT NOT NULL,
  approved_date TEXT NOT NULL DEFAULT '',
  paid_date TEXT NOT NULL DEFAULT '',
  paid_amt {INT} NOT NULL DEFAULT 0,
  remark TEXT NOT NULL DEFAULT ''
);
CREATE INDEX withdrawals_member ON withdrawals(member_id);
CREATE TABLE bank_details (
  member_id {INT} PRIMARY KEY REFERENCES members(id),
  account_number TEXT NOT NULL,
  holder_name TEXT NOT NULL,
  ifsc TEXT NOT NULL,
  bank_name TEXT NOT NULL,
  branch_name TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE documents (
  member_id {INT} NOT NULL REFERENCES members(id),
  kind TEXT NOT NULL,
  png_base64 TEXT NOT NULL,
  png_bytes {INT} NOT NULL,
  width {INT} NOT NULL,
  height {INT} NOT NULL,
  uploaded_at TEXT NOT NULL,
  PRIMARY KEY (member_id, kind)
);
CREATE TABLE tickets (
  id {ID},
  member_id {INT} NOT NULL REFERENCES members(id),
  query TEXT NOT NULL,
  file_name TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL,
  reply_message TEXT NOT NULL DEFAULT '',
  reply_date TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX tickets_member ON tickets(member_id);
CREATE TABLE games (
  id {ID},
  member_id {INT} NOT NULL REFERENCES members(id),
  pool TEXT NOT NULL,
  start_date TEXT NOT NULL,
  end_date TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL,
  tableno TEXT NOT NULL DEFAULT ''
);
CREATE INDEX games_member ON games(member_id, id);
CREATE TABLE meta (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
)SQL"},
  };
  return kMigrations;
}

// Works in one pass from left to right and does not scan inserted words again. A marker is
// replaced wherever it stands, even inside a literal or a comment, and other braces are copied as
// they are. For PostgreSQL, "level {INT} NOT NULL" becomes "level BIGINT NOT NULL".
std::string RenderSql(std::string_view sql, SqlDialect dialect) {
  const bool sqlite = dialect == SqlDialect::kSqlite;
  // Both forms already contain PRIMARY KEY, so a column written with {ID} must not add its own. BY
  // DEFAULT lets an insert supply an explicit id, though that does not advance PostgreSQL's
  // sequence.
  const std::string_view id = sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
  // SQLite's INTEGER holds 64 bits, while PostgreSQL's has only 32, hence BIGINT there.
  const std::string_view integer = sqlite ? "INTEGER" : "BIGINT";
  std::string out;
  // The words are longer than their markers, so a quarter is added: 4000 characters reserve 5000.
  // This is only an estimate; the string still grows when needed.
  out.reserve(sql.size() + sql.size() / 4);
  for (std::size_t i = 0; i < sql.size();) {
    // Near the end substr returns fewer characters, which simply do not match, so no bounds check
    // is needed. Each branch moves `i` itself, by 4, 5 or 1, which is why the loop header has no
    // step.
    if (sql.substr(i, 4) == "{ID}") {
      out += id;
      i += 4;
    } else if (sql.substr(i, 5) == "{INT}") {
      out += integer;
      i += 5;
    } else {
      out += sql[i++];
    }
  }
  return out;
}

}  // namespace ludo::account
