// SQLite schema migrations, oldest first. A migration is never edited once released: add a new one.
#include "server/account/store/sqlite/schema.h"

namespace ludo::account::sqlite {

// The list is created when first asked for, and the language guarantees that threads arriving
// together build it once. Each `sql` points to a string literal, which lasts as long as the
// program, so copying a Migration copies no text and nothing has to be freed. A script holds many
// statements and needs a call that runs them all, such as sqlite3_exec; sqlite3_prepare_v2
// compiles only the first. The CREATE statements have no IF NOT EXISTS, so running a script twice
// fails at its first table.
const std::vector<Migration>& Migrations() {
  static const std::vector<Migration> kMigrations = {
      {1, R"SQL(
CREATE TABLE members (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  login_id TEXT UNIQUE,
  sponsor_id INTEGER REFERENCES members(id),
  is_root INTEGER NOT NULL DEFAULT 0,
  username TEXT NOT NULL,
  firstname TEXT NOT NULL,
  lastname TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL,
  email TEXT NOT NULL DEFAULT '',
  mobile TEXT NOT NULL DEFAULT '',
  password_hash TEXT NOT NULL,
  joined_at TEXT NOT NULL,
  active INTEGER NOT NULL DEFAULT 0,
  plan_id INTEGER,
  plan_name TEXT NOT NULL DEFAULT '',
  package_amount INTEGER NOT NULL DEFAULT 0,
  activated_at TEXT NOT NULL DEFAULT '',
  direct_position INTEGER NOT NULL DEFAULT 0,
  dob TEXT NOT NULL DEFAULT '',
  aadharno TEXT NOT NULL DEFAULT '',
  panno TEXT NOT NULL DEFAULT '',
  address TEXT NOT NULL DEFAULT '',
  cityname TEXT NOT NULL DEFAULT '',
  districtname TEXT NOT NULL DEFAULT '',
  statename TEXT NOT NULL DEFAULT '',
  pincode TEXT NOT NULL DEFAULT '',
  userimg TEXT NOT NULL DEFAULT '',
  lock_seq INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX members_sponsor ON members(sponsor_id, id);
CREATE TABLE upline (
  member_id INTEGER NOT NULL REFERENCES members(id),
  ancestor_id INTEGER NOT NULL REFERENCES members(id),
  level INTEGER NOT NULL,
  PRIMARY KEY (member_id, level)
);
CREATE INDEX upline_ancestor ON upline(ancestor_id, level, member_id);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  member_id INTEGER NOT NULL REFERENCES members(id),
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE INDEX sessions_member ON sessions(member_id);
CREATE TABLE ledger (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL REFERENCES members(id),
  kind TEXT NOT NULL,
  amount INTEGER NOT NULL,
  from_member_id INTEGER,
  level INTEGER NOT NULL DEFAULT 0,
  ref_id INTEGER,
  created_at TEXT NOT NULL
);
CREATE INDEX ledger_member ON ledger(member_id, kind);
CREATE TABLE fund_transfers (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL REFERENCES members(id),
  plan_id INTEGER NOT NULL,
  plan_name TEXT NOT NULL,
  pin_count INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  remark TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX fund_transfers_member ON fund_transfers(member_id);
CREATE TABLE pins (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  code TEXT NOT NULL UNIQUE,
  plan_id INTEGER NOT NULL,
  plan_name TEXT NOT NULL,
  plan_amount INTEGER NOT NULL,
  owner_id INTEGER NOT NULL REFERENCES members(id),
  source TEXT NOT NULL,
  transfer_id INTEGER,
  created_at TEXT NOT NULL,
  used_by INTEGER REFERENCES members(id),
  used_at TEXT
);
CREATE INDEX pins_owner ON pins(owner_id, used_by);
CREATE TABLE activations (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL REFERENCES members(id),
  pin_id INTEGER NOT NULL REFERENCES pins(id),
  plan_id INTEGER NOT NULL,
  plan_name TEXT NOT NULL,
  amount INTEGER NOT NULL,
  remark TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX activations_member ON activations(member_id);
CREATE TABLE withdrawals (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL REFERENCES members(id),
  request_amt INTEGER NOT NULL,
  tds INTEGER NOT NULL,
  admin_charge INTEGER NOT NULL,
  withdraw_amt INTEGER NOT NULL,
  status TEXT NOT NULL,
  request_date TEXT NOT NULL,
  approved_date TEXT NOT NULL DEFAULT '',
  paid_date TEXT NOT NULL DEFAULT '',
  paid_amt INTEGER NOT NULL DEFAULT 0,
  remark TEXT NOT NULL DEFAULT ''
);
CREATE INDEX withdrawals_member ON withdrawals(member_id);
CREATE TABLE bank_details (
  member_id INTEGER PRIMARY KEY REFERENCES members(id),
  account_number TEXT NOT NULL,
  holder_name TEXT NOT NULL,
  ifsc TEXT NOT NULL,
  bank_name TEXT NOT NULL,
  branch_name TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE documents (
  member_id INTEGER NOT NULL REFERENCES members(id),
  kind TEXT NOT NULL,
  png_base64 TEXT NOT NULL,
  png_bytes INTEGER NOT NULL,
  width INTEGER NOT NULL,
  height INTEGER NOT NULL,
  uploaded_at TEXT NOT NULL,
  PRIMARY KEY (member_id, kind)
);
CREATE TABLE tickets (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL REFERENCES members(id),
  query TEXT NOT NULL,
  file_name TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL,
  reply_message TEXT NOT NULL DEFAULT '',
  reply_date TEXT NOT NULL DEFAULT '',
  created_at TEXT NOT NULL
);
CREATE INDEX tickets_member ON tickets(member_id);
CREATE TABLE games (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  member_id INTEGER NOT NULL REFERENCES members(id),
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
  // The reference outlives the call because the vector is static; an automatic one would be
  // destroyed here and leave it dangling. All callers share this single object, and const keeps
  // one of them from changing the schema for the others.
  return kMigrations;
}

}  // namespace ludo::account::sqlite
