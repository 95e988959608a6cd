// The account server's storage: one interface, two backends (SQLite and PostgreSQL).
//
// The league's rules are written once, as SQL that both dialects run, against `Tx`. A backend owns its
// connections, its schema migrations and the way it keeps concurrent transactions apart:
//  - SQLite: one file in WAL mode; writers serialize (a process-wide mutex plus BEGIN IMMEDIATE and a
//    busy timeout, so the admin tool and the server can share the file).
//  - PostgreSQL: a pool of libpqxx connections; READ COMMITTED with row locks taken through
//    Tx::LockMember, and a retry of the whole transaction on a serialization failure or a deadlock.
//
// Errors are StoreError exceptions inside the account module; the HTTP layer turns them into 500s.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ludo::account {

// A statement parameter: NULL, a whole number or a text.
using Value = std::variant<std::monostate, std::int64_t, std::string>;

// One result row; every cell as text (numbers in decimal), NULL as nullopt.
struct Row {
  std::vector<std::optional<std::string>> cells;

  bool IsNull(std::size_t i) const { return !cells.at(i).has_value(); }
  // The cell's text; "" for NULL.
  std::string Text(std::size_t i) const { return cells.at(i).value_or(std::string()); }
  // The cell as a whole number; 0 for NULL. Throws StoreError when the text is not a number.
  std::int64_t Int(std::size_t i) const;
};

struct Result {
  std::vector<Row> rows;
  std::int64_t affected = 0;  // rows changed by INSERT, UPDATE or DELETE
};

class StoreError : public std::runtime_error {
 public:
  enum class Kind {
    kConflict,    // serialization failure, deadlock or busy database: the transaction may be run again
    kDuplicate,   // a UNIQUE or PRIMARY KEY constraint refused the row
    kUnavailable, // the connection broke or could not be made
    kOther,
  };
  StoreError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// One open transaction. Statements write their parameters as $1, $2, ... in both dialects.
class Tx {
 public:
  virtual ~Tx() = default;
  virtual Result Exec(std::string_view sql, std::initializer_list<Value> params = {}) = 0;
  Result Exec(std::string_view sql, const std::vector<Value>& params) { return ExecVector(sql, params); }
  // Makes concurrent writing transactions on this member wait for this one (money and pin moves).
  virtual void LockMember(std::int64_t member_id) = 0;

 protected:
  virtual Result ExecVector(std::string_view sql, const std::vector<Value>& params) = 0;
};

enum class TxKind {
  kRead,
  kWrite,
  // A read of exactly one statement, run as its own transaction (the database's autocommit, which
  // gives the statement one snapshot as a transaction would): no BEGIN and no COMMIT around it, so on
  // PostgreSQL one round trip instead of three. A second statement in `fn` throws StoreError kOther.
  kReadStatement,
};

class Store {
 public:
  virtual ~Store() = default;

  // "sqlite" or "postgresql".
  virtual std::string Backend() const = 0;

  // Brings the schema to the newest version this build knows (idempotent). Returns the version.
  virtual int Migrate() = 0;

  // Runs `fn` in one transaction: committed when `fn` returns, rolled back when it throws (the
  // exception goes on to the caller). A kConflict from the database runs `fn` again, a bounded number
  // of times, so `fn` must have no effects outside the transaction.
  virtual void Run(TxKind kind, const std::function<void(Tx&)>& fn) = 0;

  // Whether read transactions may run on a thread that must never wait for another thread or for the
  // network (an I/O thread inside an InPlaceReads scope): true when such a read takes no lock another
  // thread holds and makes no round trip. SQLite in WAL mode: readers never wait for the writer, and
  // each such thread reads through a connection of its own. PostgreSQL: no (every query is a round trip).
  virtual bool ReadsInPlace() const { return false; }
};

// While one lives on a thread, that thread is one that must not wait for other threads: a store whose
// ReadsInPlace() is true runs the thread's read transactions on a connection only this thread uses
// (opened at its first read, kept until the thread or the store ends), never on the shared pool, and
// refuses its write transactions (StoreError kOther: writes wait for the one writer, so they belong on
// worker threads). Scopes nest. A store whose ReadsInPlace() is false ignores them.
class InPlaceReads {
 public:
  InPlaceReads() { ++depth_; }
  ~InPlaceReads() { --depth_; }
  InPlaceReads(const InPlaceReads&) = delete;
  InPlaceReads& operator=(const InPlaceReads&) = delete;

  static bool Active() { return depth_ > 0; }

 private:
  static thread_local int depth_;
};

struct StoreOptions {
  int pool_size = 8;              // connections kept open
  int busy_timeout_ms = 10000;    // SQLite: how long a writer waits for the file lock
  std::string sqlite_synchronous = "FULL";  // SQLite PRAGMA synchronous
};

// Opens "sqlite:PATH" (or a bare path) or "postgresql://..." / "postgres://...". Returns nullptr and
// sets `error` when the text names no known backend or the store cannot be opened. Does not migrate.
std::unique_ptr<Store> OpenStore(const std::string& spec, const StoreOptions& options, std::string* error);

// Whether a spec names a PostgreSQL store.
bool IsPostgresSpec(std::string_view spec);

}  // namespace ludo::account
