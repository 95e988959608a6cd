/*
 * Runs the account store's transactions on PostgreSQL through pooled libpqxx connections. Run
 * retries conflicts around RunOnce, which borrows a connection, opens the pqxx transaction that
 * fits the kind and hands the callback a PostgresTx. Failures are turned into StoreError, whose
 * kind decides whether Run tries again and whether the connection is dropped or goes back to the
 * pool. Migrate takes the same path, as one write transaction.
 */
#include "server/account/store/postgres/postgres_store.h"

#include <pqxx/pqxx>

#include <chrono>
#include <map>
#include <thread>

#include "server/account/store/pool.h"
#include "server/account/store/schema.h"

namespace ludo::account {
namespace {

// A connection with the names of the statements prepared on it.
struct Connection {
  explicit Connection(const std::string& url) : conn(url) {}
  pqxx::connection conn;
  // Prepared statements belong to the server session and survive a rollback, so this map lives and
  // dies with its connection and stays right after a failed transaction.
  std::map<std::string, std::string, std::less<>> prepared;  // SQL text -> statement name
};

// Sorts by SQLSTATE: 40001 (serialization failure) and 40P01 (deadlock) become kConflict, the one
// kind that Run retries; 23505 is a unique violation.
[[noreturn]] void Rethrow(const std::exception& e) {
  if (auto* sql = dynamic_cast<const pqxx::sql_error*>(&e)) {
    const std::string& state = sql->sqlstate();
    if (state == "40001" || state == "40P01") throw StoreError(StoreError::Kind::kConflict, sql->what());
    if (state == "23505") throw StoreError(StoreError::Kind::kDuplicate, sql->what());
    throw StoreError(StoreError::Kind::kOther, sql->what());
  }
  if (dynamic_cast<const pqxx::broken_connection*>(&e)) throw StoreError(StoreError::Kind::kUnavailable, e.what());
  throw StoreError(StoreError::Kind::kOther, e.what());
}

class PostgresTx final : public Tx {
 public:
  // `statements`: how many statements this transaction may run (-1: any number).
  PostgresTx(Connection& conn, pqxx::transaction_base& work, int statements = -1)
      : conn_(conn), work_(work), statements_left_(statements) {}

  Result Exec(std::string_view sql, std::initializer_list<Value> params) override {
    return Run(sql, params.begin(), params.size());
  }
  // Runs a script of several statements in one simple query: the server splits it, so a ';' inside
  // a literal, a comment or a function body is read as SQL reads it.
  void Script(const std::string& sql) {
    try {
      work_.exec(sql);
    } catch (const std::exception& e) {
      Rethrow(e);
    }
  }
  // The row lock lasts until the transaction ends, so a second transaction locking the same member
  // waits here. An unknown id matches no row and locks nothing. PostgreSQL refuses FOR UPDATE in a
  // read-only transaction, so this needs a write.
  void LockMember(std::int64_t member_id) override {
    Value id{member_id};
    Run("SELECT id FROM members WHERE id = $1 FOR UPDATE", &id, 1);
  }

 protected:
  Result ExecVector(std::string_view sql, const std::vector<Value>& params) override {
    return Run(sql, params.data(), params.size());
  }

 private:
  Result Run(std::string_view sql, const Value* params, std::size_t count) {
    // A budget of 1 drops to 0 on the first call and the second throws before it reaches the
    // server; -1 is never counted down.
    if (statements_left_ == 0) {
      throw StoreError(StoreError::Kind::kOther, "postgresql: more than one statement in a single-statement read");
    }
    if (statements_left_ > 0) --statements_left_;
    // Owns the digits that `args` points to. It is sized up front because growing it would move
    // the strings and leave those pointers dangling. Text parameters are not copied: their
    // pointers lead into the caller's values. A slot left at nullptr is sent as NULL.
    std::vector<std::string> texts(count);
    std::vector<const char*> args(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
      if (auto* n = std::get_if<std::int64_t>(&params[i])) {
        texts[i] = std::to_string(*n);
        args[i] = texts[i].c_str();
      } else if (auto* s = std::get_if<std::string>(&params[i])) {
        args[i] = s->c_str();
      }
    }
    try {
      auto it = conn_.prepared.find(sql);
      if (it == conn_.prepared.end()) {
        // Entries are never removed, so the map's size is an unused number: the first text becomes
        // s0, the next s1. The entry is added only after prepare succeeds, so a text the server
        // rejects leaves no name behind.
        std::string name = "s" + std::to_string(conn_.prepared.size());
        conn_.conn.prepare(name, std::string(sql));
        it = conn_.prepared.emplace(std::string(sql), name).first;
      }
      pqxx::result r = work_.exec_prepared(it->second, pqxx::prepare::make_dynamic_params(args));
      Result result;
      result.affected = static_cast<std::int64_t>(r.affected_rows());
      result.rows.reserve(r.size());
      for (const auto& pr : r) {
        Row row;
        row.cells.reserve(pr.size());
        for (const auto& field : pr) {
          // Keeps SQL NULL apart from an empty text, which arrives as a field of size 0.
          if (field.is_null()) row.cells.emplace_back(std::nullopt);
          else row.cells.emplace_back(std::string(field.c_str(), field.size()));
        }
        result.rows.push_back(std::move(row));
      }
      return result;
    } catch (const StoreError&) {
      throw;
    } catch (const std::exception& e) {
      Rethrow(e);
    }
  }

  Connection& conn_;
  pqxx::transaction_base& work_;
  int statements_left_;
};

class PostgresStore final : public Store {
 public:
  // The pool gets at least one slot, since with a size of 0 Acquire would wait forever.
  PostgresStore(std::string url, const StoreOptions& options, const std::vector<Migration>& migrations)
      : url_(std::move(url)),
        migrations_(migrations),
        pool_(static_cast<std::size_t>(std::max(1, options.pool_size)), [this] {
          try {
            return std::make_unique<Connection>(url_);
          } catch (const std::exception& e) {
            throw StoreError(StoreError::Kind::kUnavailable, std::string("postgresql: ") + e.what());
          }
        }) {
    pool_.Acquire();  // fails now when the server cannot be reached
  }

  std::string Backend() const override { return "postgresql"; }

  int Migrate() override {
    int version = 0;
    // One migrator at a time, even across processes: a transaction-scoped advisory lock.
    Run(TxKind::kWrite, [&](Tx& tx) {
      // Taken before the version is read: a second migrator waits here until the first commits,
      // then sees its rows and skips those scripts.
      tx.Exec("SELECT pg_advisory_xact_lock(74201)");
      tx.Exec("CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, applied_at TIMESTAMPTZ NOT NULL DEFAULT now())");
      version = static_cast<int>(tx.Exec("SELECT COALESCE(MAX(version), 0) FROM schema_migrations").rows.at(0).Int(0));
      for (const Migration& m : migrations_) {
        // `version` rises with each script, so the list must be in ascending order. With 2
        // recorded and a list of 1 to 4, only 3 and 4 run, and a failure in 4 rolls back 3 as
        // well.
        if (m.version <= version) continue;
        static_cast<PostgresTx&>(tx).Script(RenderSql(m.sql, SqlDialect::kPostgres));
        tx.Exec("INSERT INTO schema_migrations (version) VALUES ($1)", {std::int64_t{m.version}});
        version = m.version;
      }
    });
    return version;
  }

  // `fn` may run more than once, so it must set its results afresh on each call. There are at most
  // 31 attempts, with pauses of 2, 4 and so on up to 60 ms between them, 930 ms in total; then the
  // conflict goes to the caller.
  void Run(TxKind kind, const std::function<void(Tx&)>& fn) override {
    for (int attempt = 0;; ++attempt) {
      try {
        RunOnce(kind, fn);
        return;
      } catch (const StoreError& e) {
        if (e.kind() != StoreError::Kind::kConflict || attempt >= 30) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * (attempt + 1)));
      }
    }
  }

 private:
  void RunOnce(TxKind kind, const std::function<void(Tx&)>& fn) {
    // The lease stands outside the try, so `tx` and `work` are already gone when a handler
    // discards the connection they refer to.
    auto conn = pool_.Acquire();
    try {
      // A read opens with "BEGIN READ ONLY" in one round trip.
      std::unique_ptr<pqxx::transaction_base> work;
      if (kind == TxKind::kRead) work = std::make_unique<pqxx::read_transaction>(conn->conn);
      else if (kind == TxKind::kReadStatement) work = std::make_unique<pqxx::nontransaction>(conn->conn);
      else work = std::make_unique<pqxx::work>(conn->conn);
      PostgresTx tx(*conn, *work, kind == TxKind::kReadStatement ? 1 : -1);
      fn(tx);
      // When `fn` throws, this is skipped and the destructor of `work` rolls back.
      work->commit();
    } catch (const pqxx::broken_connection& e) {
      conn.Discard();
      throw StoreError(StoreError::Kind::kUnavailable, e.what());
    } catch (const pqxx::in_doubt_error& e) {
      conn.Discard();
      throw StoreError(StoreError::Kind::kUnavailable, e.what());
    } catch (const StoreError& e) {
      // A connection that broke inside a statement arrives here, already converted by Rethrow.
      if (e.kind() == StoreError::Kind::kUnavailable) conn.Discard();
      throw;
    } catch (const pqxx::sql_error& e) {
      // Reached by SQL errors from opening or committing, so a serialization failure at commit is
      // retried too.
      Rethrow(e);
    }
  }

  std::string url_;
  const std::vector<Migration>& migrations_;
  Pool<Connection> pool_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& url, const StoreOptions& options,
                                         const std::vector<Migration>& migrations) {
  return std::make_unique<PostgresStore>(url, options, migrations);
}

std::unique_ptr<Store> OpenPostgresStore(const std::string& url, const StoreOptions& options) {
  // The store keeps a reference to the list; Migrations() returns a static, which meets that
  // lifetime rule.
  return OpenPostgresStore(url, options, Migrations());
}

}  // namespace ludo::account
