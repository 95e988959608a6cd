/*
 * Turns a store spec into an open backend, and a result cell's text into a whole number. OpenStore
 * catches the exceptions a backend throws while opening, so its caller gets a null pointer and a
 * message.
 */
#include "server/account/store/store.h"

#include <charconv>

#include "server/account/store/postgres/postgres_store.h"
#include "server/account/store/sqlite/sqlite_store.h"

namespace ludo::account {

thread_local int InPlaceReads::depth_ = 0;

std::int64_t Row::Int(std::size_t i) const {
  const auto& cell = cells.at(i);
  if (!cell) return 0;
  std::int64_t n = 0;
  const char* end = cell->data() + cell->size();
  auto [ptr, ec] = std::from_chars(cell->data(), end, n);
  // from_chars stops at the first character that is no digit, so "12a" parses as 12 with ptr short
  // of end and is refused here, as is an empty text.
  if (ec != std::errc() || ptr != end) throw StoreError(StoreError::Kind::kOther, "column is not a whole number: " + *cell);
  return n;
}

bool IsPostgresSpec(std::string_view spec) {
  return spec.starts_with("postgresql://") || spec.starts_with("postgres://");
}

std::unique_ptr<Store> OpenStore(const std::string& spec, const StoreOptions& options, std::string* error) {
  try {
    if (IsPostgresSpec(spec)) return OpenPostgresStore(spec, options);
    std::string path = spec.starts_with("sqlite:") ? spec.substr(7) : spec;
    if (path.empty() || path.find("://") != std::string::npos) {
      if (error) *error = "unknown store (use sqlite:PATH or postgresql://...)";
      return nullptr;
    }
    return OpenSqliteStore(path, options);
  } catch (const std::exception& e) {
    // The PostgreSQL URL may hold a password: name only the backend.
    if (error) *error = std::string("cannot open the store: ") + (IsPostgresSpec(spec) ? "postgresql connection failed" : e.what());
    return nullptr;
  }
}

}  // namespace ludo::account
