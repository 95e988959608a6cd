// The PostgreSQL backend: a pool of libpqxx connections to one database.
#pragma once

#include <memory>
#include <string>

#include "server/account/store/store.h"

namespace ludo::account {

// Connects to the libpq URL `url` (postgresql://...). Throws StoreError when it cannot.
std::unique_ptr<Store> OpenPostgresStore(const std::string& url, const StoreOptions& options);

}  // namespace ludo::account
