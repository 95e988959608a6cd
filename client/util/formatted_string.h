// FormattedString: how the app writes numbers for people, and a sentence-case converter.
//
// FromDouble(number, useCommas, useK):
//  1. the number is floored, so decimals never survive unless step 2 divides;
//  2. with useK, a number above 999 is divided by 1000 and gets a "K" appended;
//  3. a number with a fractional part is written with one decimal, otherwise with none; the last
//     decimal is rounded half away from zero on the number as it reads in decimal (1.15 gives
//     1.2), with "." before the decimal; with useCommas the integer digits are grouped in threes
//     with ",".
//  Examples: 1234567.9 with commas gives "1,234,567"; with commas and K "1,234.6K"; 15000 with K
//  "15K"; 999.99 with K "999"; 1049 with K "1.0K"; -2.5 with commas "-3".
//  Zero is never signed ("0", not "-0"). NaN gives "NaN", the infinities "Infinity" and
//  "-Infinity".
//
// ToSentenceCase(text): the whole text in lower case, then a capital at the very start (a letter a
//  to z there) and on the first character after any of ? ! . : followed by white space. Case
//  mapping is simple (one character to one character) and covers all scripts where the C library
//  knows them, ASCII everywhere.
//
// Nothing throws; both functions are pure.
#pragma once

#include <string>
#include <string_view>

namespace ludo::FormattedString {

std::string FromDouble(double number, bool useCommas, bool useK);

std::string ToSentenceCase(std::string_view text);

}  // namespace ludo::FormattedString
