// The schema of the account store, one text for both backends: numbered migrations applied in order
// and recorded in schema_migrations. The text is SQL that both dialects read, with two words that
// differ: {ID} for an automatic whole-number primary key and {INT} for a 64-bit whole number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/account/store/migration.h"

namespace ludo::account {

enum class SqlDialect { kSqlite, kPostgres };

const std::vector<Migration>& Migrations();

// `sql` with {ID} and {INT} written in the dialect's words.
std::string RenderSql(std::string_view sql, SqlDialect dialect);

}  // namespace ludo::account
