#pragma once
// Floating-point numbers to and from decimal text, the same on every platform: the C library's
// conversions in the "C" locale (the game never changes the locale), since not every standard
// library we build with has float to_chars/from_chars.

#include <optional>
#include <string>
#include <string_view>

namespace lr {

/// The shortest decimal text ("%g" style, e.g. "0.1", "1e+30") that reads back to exactly
/// `value`. Not-a-number and the infinities come out as "nan", "inf" and "-inf".
std::string FloatToText(float value);

/// The number `text` spells, when all of it is one decimal or hexadecimal floating-point
/// number that fits a double (leading white space and trailing characters refuse it); none
/// otherwise. "nan" and "inf" are read as the C library reads them.
std::optional<double> TextToDouble(std::string_view text);

}  // namespace lr
