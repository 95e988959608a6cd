// The PostgreSQL backend: a pool of libpqxx connections to one database.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/account/store/migration.h"

#include "server/account/store/store.h"

namespace ludo::account {

// Connects to the libpq URL `url` (postgresql://...). Throws StoreError when it cannot.
std::unique_ptr<Store> OpenPostgresStore(const std::string& url, const StoreOptions& options);
// The same with migrations of the caller's (tests of the migration runner); `migrations` must outlive
// the store.
std::unique_ptr<Store> OpenPostgresStore(const std::string& url, const StoreOptions& options,
                                         const std::vector<Migration>& migrations);

}  // namespace ludo::account
