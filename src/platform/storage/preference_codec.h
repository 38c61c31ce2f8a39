#pragma once
// The preference file's text: a version-1 JSON object of typed entries, one entry a line.
//
//   {
//     "version": 1,
//     "values": {
//       "BESTSCORE": {"int":179},
//       "Volume": {"float":0.5},
//       "QUARLE_SAVED_USERNAME": {"string":"Ann"}
//     }
//   }

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lr {

/// One stored value: an integer, a float or a UTF-8 string.
using PreferenceValue = std::variant<int, float, std::string>;
/// Every stored value by key, in key order.
using PreferenceValues = std::map<std::string, PreferenceValue, std::less<>>;

/// What reading a preference file's text found.
struct PreferenceText {
    /// False when the text is no version 1 preference file at all (cut short, not JSON, another
    /// version); `problem` then says why and `values` is empty.
    bool readable = false;
    std::string problem;
    PreferenceValues values;
    /// Entries left out because they were malformed (unknown type, value of another kind, an
    /// integer out of range, a fraction stored as an integer).
    size_t dropped = 0;
    /// Keys of integers stored as numbers with a fraction part of zero (179.0), kept as integers.
    std::vector<std::string> converted;
};

/// Reads a preference file's text. Any bytes at all; never throws.
PreferenceText ReadPreferenceText(std::string_view text);

/// The file text for `values`. Floats read back exactly (NaN and infinities included); bytes of
/// a string that are not valid UTF-8 are written as U+FFFD.
std::string WritePreferenceText(const PreferenceValues& values);

/// `value` as an int: an int, or a float holding a whole number in the int range.
std::optional<int> ExactInt(const PreferenceValue& value);
/// `value` as a float: a float, or an int that a float holds exactly.
std::optional<float> ExactFloat(const PreferenceValue& value);

}  // namespace lr
