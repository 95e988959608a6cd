// Amounts in paise and their text form in answers ("1250.00").
#pragma once

#include <cstdint>
#include <string>

namespace ludo::account {

// 125000 -> "1250.00"; -5 -> "-0.05".
std::string FormatMoney(std::int64_t paise);

// `amount` times `bp` basis points, rounded down to whole paise.
std::int64_t ApplyRate(std::int64_t amount, std::int64_t bp);

}  // namespace ludo::account
