// The SQLite backend: one database file in WAL mode, a small pool of connections, serialized writers.
#pragma once

#include <memory>
#include <string>

#include "server/account/store/store.h"

namespace ludo::account {

// Opens (creating when absent) the database file at `path`. Throws StoreError when it cannot.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path, const StoreOptions& options);

}  // namespace ludo::account
