// The SQLite schema, as numbered migrations applied in order and recorded in schema_migrations.
#pragma once

#include <vector>

#include "server/account/store/migration.h"

namespace ludo::account::sqlite {

const std::vector<Migration>& Migrations();

}  // namespace ludo::account::sqlite
