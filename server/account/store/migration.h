// One schema migration: a version number and the SQL script that takes the schema to it.
#pragma once

namespace ludo::account {

struct Migration {
  int version;
  const char* sql;
};

}  // namespace ludo::account
