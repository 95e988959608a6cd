/*
 * Turns paise into decimal text and takes basis-point shares, in integers throughout so that no
 * floating-point rounding enters an amount.
 */
#include "server/account/money.h"

namespace ludo::account {

std::string FormatMoney(std::int64_t paise) {
  bool negative = paise < 0;
  // Negating after the cast keeps even the lowest int64 value defined.
  std::uint64_t abs = negative ? 0 - static_cast<std::uint64_t>(paise) : static_cast<std::uint64_t>(paise);
  std::string cents = std::to_string(abs % 100);
  if (cents.size() < 2) cents = "0" + cents;
  return (negative ? "-" : "") + std::to_string(abs / 100) + "." + cents;
}

std::int64_t ApplyRate(std::int64_t amount, std::int64_t bp) {
  return amount * bp / 10000;  // amounts stay far below 2^63 / 10000
}

}  // namespace ludo::account
