// A store for fuzzing the account API's gate: it knows one open session, of member kMemberId, and
// answers every other statement with an unavailable store. A request thus runs the whole gate
// (secret, path, method, query, form, token, named member) and its route's own checks, then ends in a
// 503 at the first statement its handler runs; it never waits on a disk or a password hash.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/account/store/store.h"

namespace ludo::fuzz {

inline constexpr const char* kMemberId = "LD100001";

class OneSessionTx : public account::Tx {
 public:
  account::Result Exec(std::string_view sql, std::initializer_list<account::Value> params) override {
    (void)params;
    return Answer(sql);
  }
  void LockMember(std::int64_t) override {}

 protected:
  account::Result ExecVector(std::string_view sql, const std::vector<account::Value>& params) override {
    (void)params;
    return Answer(sql);
  }

 private:
  // The session lookup (id, login id, name, active) finds the member whatever the token.
  static account::Result Answer(std::string_view sql) {
    if (sql.starts_with("SELECT m.id, m.login_id, m.name, m.active FROM sessions")) {
      account::Result result;
      result.rows.push_back(account::Row{{"1", std::string(kMemberId), "Fuzz Member", "1"}});
      return result;
    }
    throw account::StoreError(account::StoreError::Kind::kUnavailable, "the fuzz store holds nothing else");
  }
};

class OneSessionStore : public account::Store {
 public:
  std::string Backend() const override { return "fuzz"; }
  int Migrate() override { return 0; }
  void Run(account::TxKind, const std::function<void(account::Tx&)>& fn) override {
    OneSessionTx tx;
    fn(tx);
  }
};

}  // namespace ludo::fuzz
