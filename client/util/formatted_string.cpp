#include "client/util/formatted_string.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

#include "client/util/regex.h"
#include "client/util/utf8.h"

namespace ludo::FormattedString {
namespace {

// The digits of a finite number written out in full, split around the decimal point.
struct Decimal {
  bool negative = false;
  std::string integer;   // at least one digit
  std::string fraction;  // possibly empty
};

Decimal ToDecimal(double value) {
  // The shortest text that reads back as `value`, in fixed notation: at most 309 integer digits.
  std::array<char, 400> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  Decimal decimal;
  if (!text.empty() && text.front() == '-') {
    decimal.negative = true;
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  decimal.integer = std::string(text.substr(0, point));
  if (point != std::string_view::npos) decimal.fraction = std::string(text.substr(point + 1));
  return decimal;
}

// Keeps `decimals` (0 or 1) digits of the fraction, rounding the magnitude half up, which is half
// away from zero for the signed number.
void Round(Decimal& decimal, std::size_t decimals) {
  const bool up = decimal.fraction.size() > decimals && decimal.fraction[decimals] >= '5';
  decimal.fraction.resize(decimals, '0');
  if (!up) return;
  std::string digits = decimal.integer + decimal.fraction;
  std::size_t i = digits.size();
  while (i > 0) {
    --i;
    if (digits[i] != '9') {
      ++digits[i];
      break;
    }
    digits[i] = '0';
    if (i == 0) digits.insert(digits.begin(), '1');
  }
  decimal.integer = digits.substr(0, digits.size() - decimals);
  decimal.fraction = digits.substr(digits.size() - decimals);
}

std::string Grouped(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

bool IsZero(const Decimal& decimal) {
  return decimal.integer.find_first_not_of('0') == std::string::npos &&
         decimal.fraction.find_first_not_of('0') == std::string::npos;
}

// Case mapping through the C library's Unicode tables; falls back to ASCII where no UTF-8
// locale exists.
locale_t Utf8Locale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

char32_t MapCase(char32_t c, bool upper) {
  if (const locale_t locale = Utf8Locale()) {
    const wint_t mapped = upper ? towupper_l(static_cast<wint_t>(c), locale)
                                : towlower_l(static_cast<wint_t>(c), locale);
    return static_cast<char32_t>(mapped);
  }
  if (upper && c >= U'a' && c <= U'z') return c - U'a' + U'A';
  if (!upper && c >= U'A' && c <= U'Z') return c - U'A' + U'a';
  return c;
}

// `text` with every character mapped; bytes that are not well-formed UTF-8 are kept as they are.
std::string MapCase(std::string_view text, bool upper) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(text, at, c);
    if (length == 0) {
      out += text[at];
      ++at;
      continue;
    }
    AppendUtf8(out, MapCase(c, upper));
    at += length;
  }
  return out;
}

}  // namespace

std::string FromDouble(double number, bool useCommas, bool useK) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  double value = std::floor(number);
  bool thousands = false;
  if (useK && value > 999) {
    value /= 1000;
    thousands = true;
  }
  const std::size_t decimals = value != std::floor(value) ? 1 : 0;
  Decimal decimal = ToDecimal(value);
  Round(decimal, decimals);
  std::string out;
  if (decimal.negative && !IsZero(decimal)) out += '-';
  out += useCommas ? Grouped(decimal.integer) : decimal.integer;
  if (decimals > 0) out += '.' + decimal.fraction;
  if (thousands) out += 'K';
  return out;
}

std::string ToSentenceCase(std::string_view text) {
  static const Regex sentence_start("(^[a-z])|[?!.:]\\s+(.)");
  const std::string lower = MapCase(text, false);
  std::string out;
  out.reserve(lower.size());
  std::size_t copied = 0;
  sentence_start.ForEachMatch(lower, [&](std::size_t begin, std::size_t end) {
    out.append(lower, copied, begin - copied);
    out += MapCase(std::string_view(lower).substr(begin, end - begin), true);
    copied = end;
  });
  out.append(lower, copied);
  return out;
}

}  // namespace ludo::FormattedString
