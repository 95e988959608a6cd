#include "server/account/store/sqlite/sqlite_store.h"

#include <sqlite3.h>

#include <chrono>
#include <map>
#include <memory>
#include <vector>
#include <mutex>
#include <thread>

#include "server/account/store/pool.h"
#include "server/account/store/schema.h"

namespace ludo::account {
namespace {

StoreError::Kind KindOf(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return StoreError::Kind::kConflict;
    case SQLITE_CONSTRAINT:
      return (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
                 ? StoreError::Kind::kDuplicate : StoreError::Kind::kOther;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR: return StoreError::Kind::kUnavailable;
    default: return StoreError::Kind::kOther;
  }
}

// "$1" -> "?1" outside quoted literals, so both dialects share one statement text.
std::string ToSqlite(std::string_view sql) {
  std::string out;
  out.reserve(sql.size());
  char quote = 0;
  for (char c : sql) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '$') {
      c = '?';
    }
    out += c;
  }
  return out;
}

class Connection {
 public:
  Connection(const std::string& path, const StoreOptions& options) {
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw StoreError(StoreError::Kind::kUnavailable, "cannot open " + path + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options.busy_timeout_ms);
    Script("PRAGMA journal_mode=WAL;");
    Script("PRAGMA synchronous=" + std::string(options.sqlite_synchronous == "NORMAL" ? "NORMAL" : "FULL") + ";");
    Script("PRAGMA foreign_keys=ON;");
  }
  ~Connection() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Script(const std::string& sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
      std::string text = message ? message : sqlite3_errstr(rc);
      sqlite3_free(message);
      throw StoreError(KindOf(rc), "sqlite: " + text);
    }
  }

  Result Exec(std::string_view sql, const Value* params, std::size_t count) {
    sqlite3_stmt* stmt = Prepare(sql);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (std::size_t i = 0; i < count; ++i) {
      int index = static_cast<int>(i + 1);
      const Value& v = params[i];
      if (auto* n = std::get_if<std::int64_t>(&v)) {
        sqlite3_bind_int64(stmt, index, *n);
      } else if (auto* s = std::get_if<std::string>(&v)) {
        sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_null(stmt, index);
      }
    }
    Result result;
    int columns = sqlite3_column_count(stmt);
    for (;;) {
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(stmt);
        throw StoreError(KindOf(rc), "sqlite: " + message);
      }
      Row row;
      row.cells.reserve(columns);
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
          row.cells.emplace_back(std::nullopt);
        } else {
          auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          row.cells.emplace_back(std::string(text, sqlite3_column_bytes(stmt, c)));
        }
      }
      result.rows.push_back(std::move(row));
    }
    result.affected = sqlite3_changes(db_);
    sqlite3_reset(stmt);
    return result;
  }

 private:
  sqlite3_stmt* Prepare(std::string_view sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    std::string text = ToSqlite(sql);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) throw StoreError(KindOf(rc), "sqlite: " + std::string(sqlite3_errmsg(db_)) + " in: " + text);
    statements_.emplace(std::string(sql), stmt);
    return stmt;
  }

  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

class SqliteTx final : public Tx {
 public:
  // `statements`: how many statements this transaction may run (-1: any number).
  SqliteTx(Connection& conn, int statements) : conn_(conn), statements_left_(statements) {}
  Result Exec(std::string_view sql, std::initializer_list<Value> params) override {
    Take();
    return conn_.Exec(sql, params.begin(), params.size());
  }
  // Writers already hold the database's write lock (BEGIN IMMEDIATE): nothing more to take.
  void LockMember(std::int64_t) override {}

 protected:
  Result ExecVector(std::string_view sql, const std::vector<Value>& params) override {
    Take();
    return conn_.Exec(sql, params.data(), params.size());
  }

 private:
  void Take() {
    if (statements_left_ == 0) {
      throw StoreError(StoreError::Kind::kOther, "sqlite: more than one statement in a single-statement read");
    }
    if (statements_left_ > 0) --statements_left_;
  }

  Connection& conn_;
  int statements_left_;
};

// The connections of threads inside InPlaceReads scopes: one per thread and store, owned by the
// thread (closed when it ends). An entry whose store has gone is closed at that thread's next miss.
struct ThreadConnection {
  std::weak_ptr<const int> store;  // expires with its store
  const int* key;                  // the store's token, compared only while `store` is alive
  std::unique_ptr<Connection> conn;
};
thread_local std::vector<ThreadConnection> t_connections;

class SqliteStore final : public Store {
 public:
  SqliteStore(std::string path, StoreOptions options)
      : path_(std::move(path)), options_(std::move(options)),
        pool_(static_cast<std::size_t>(std::max(1, options_.pool_size)),
              [this] { return std::make_unique<Connection>(path_, options_); }) {
    pool_.Acquire();  // fails now, not on the first request, when the file cannot be opened
  }

  std::string Backend() const override { return "sqlite"; }
  bool ReadsInPlace() const override { return true; }

  int Migrate() override {
    int version = 0;
    Run(TxKind::kWrite, [&](Tx& tx) {
      tx.Exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL)");
      auto rows = tx.Exec("SELECT COALESCE(MAX(version), 0) FROM schema_migrations").rows;
      version = static_cast<int>(rows.at(0).Int(0));
    });
    for (const Migration& m : Migrations()) {
      if (m.version <= version) continue;
      std::lock_guard writer(write_mutex_);
      auto conn = pool_.Acquire();
      conn->Script("BEGIN IMMEDIATE");
      try {
        conn->Script(RenderSql(m.sql, SqlDialect::kSqlite));
        Value params[] = {std::int64_t{m.version}};
        conn->Exec("INSERT INTO schema_migrations (version, applied_at) VALUES ($1, datetime('now'))", params, 1);
        conn->Script("COMMIT");
      } catch (...) {
        conn->Script("ROLLBACK");
        throw;
      }
      version = m.version;
    }
    return version;
  }

  void Run(TxKind kind, const std::function<void(Tx&)>& fn) override {
    for (int attempt = 0;; ++attempt) {
      try {
        RunOnce(kind, fn);
        return;
      } catch (const StoreError& e) {
        if (e.kind() != StoreError::Kind::kConflict || attempt >= 20) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * (attempt + 1)));
      }
    }
  }

 private:
  // BEGIN, COMMIT and ROLLBACK go through the connection's statement cache like every other
  // statement, so a transaction costs no parsing.
  void RunOnce(TxKind kind, const std::function<void(Tx&)>& fn) {
    if (InPlaceReads::Active()) {
      if (kind == TxKind::kWrite) {
        throw StoreError(StoreError::Kind::kOther, "sqlite: a write transaction on a thread that must not wait");
      }
      Transact(*OwnConnection().conn, kind, fn, [this] { DropOwnConnection(); });
      return;
    }
    std::unique_lock<std::mutex> writer(write_mutex_, std::defer_lock);
    if (kind == TxKind::kWrite) writer.lock();
    auto conn = pool_.Acquire();
    Transact(*conn, kind, fn, [&conn] { conn.Discard(); });
  }

  // Runs `fn` in one transaction on `conn`; exceptions go on to the caller. When the connection
  // cannot even roll back, `discard` drops it (it must not be used again) before the rethrow.
  template <typename Discard>
  static void Transact(Connection& conn, TxKind kind, const std::function<void(Tx&)>& fn, Discard discard) {
    if (kind == TxKind::kReadStatement) {
      // Autocommit: the statement is its own transaction, ended when Exec resets it.
      SqliteTx tx(conn, 1);
      fn(tx);
      return;
    }
    conn.Exec(kind == TxKind::kWrite ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, 0);
    SqliteTx tx(conn, -1);
    try {
      fn(tx);
      conn.Exec("COMMIT", nullptr, 0);
    } catch (...) {
      try { conn.Exec("ROLLBACK", nullptr, 0); } catch (const StoreError&) { discard(); }
      throw;
    }
  }

  ThreadConnection& OwnConnection() {
    for (auto& t : t_connections) {
      if (t.key == alive_.get() && !t.store.expired()) return t;
    }
    std::erase_if(t_connections, [](const ThreadConnection& t) { return t.store.expired(); });
    t_connections.push_back({alive_, alive_.get(), std::make_unique<Connection>(path_, options_)});
    return t_connections.back();
  }

  void DropOwnConnection() {
    std::erase_if(t_connections, [this](const ThreadConnection& t) { return t.key == alive_.get(); });
  }

  std::string path_;
  StoreOptions options_;
  std::mutex write_mutex_;  // one writer at a time inside this process; the file lock guards the rest
  Pool<Connection> pool_;
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);  // the threads' connections' token
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, const StoreOptions& options) {
  // SQLite's memory statistics take a global mutex on every allocation; nothing here reads them.
  // This must come before SQLite starts; when it has started already (a second store in a test
  // program) the call is refused and changes nothing.
  static std::once_flag memstatus;
  std::call_once(memstatus, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  return std::make_unique<SqliteStore>(path, options);
}

}  // namespace ludo::account
