/*
 * Converts preference values to JSON text and back. Each value is stored as an object whose single
 * key names its type, so the int 3 and the float 3 stay distinct after a round trip. Reading
 * rejects the whole text when its outer structure or version is wrong, but drops and counts bad
 * entries one at a time. Separately, ExactInt and ExactFloat turn one number type into the other
 * only when nothing is lost.
 */
#include "platform/storage/preference_codec.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/system/number_text.h"

namespace lr {

namespace {

using Json = nlohmann::json;

// Written to every text and required when reading, so raising it makes existing files unreadable
// unless ReadPreferenceText learns to accept them. The problem message there spells the number
// out.
constexpr int kFormatVersion = 1;

// Writes on a single line. Invalid UTF-8 is replaced with U+FFFD; with the library's default
// handler, dump would throw.
std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The float as a JSON number that reads back to exactly the same float: the shortest decimal
// that round-trips, unless its nearest double would round to a neighbouring float.
Json FloatJson(float value) {
    // JSON has no numbers for these, so they are stored as strings that ReadFloatJson recognises.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Keeps the file readable: 0.1f is stored as 0.1, not as 0.10000000149011612.
    double shortest = TextToDouble(FloatToText(value)).value_or(value);
    // The shortest text of the largest floats lies just beyond the float range.
    if (std::fabs(shortest) > std::numeric_limits<float>::max() ||
        static_cast<float>(shortest) != value) {
        shortest = value;
    }
    return shortest;
}

// Leaves `out` untouched when it returns false. Whole JSON numbers such as 3 are accepted too.
bool ReadFloatJson(const Json& json, float& out) {
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if (text == "nan")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (text == "inf")
            out = std::numeric_limits<float>::infinity();
        else if (text == "-inf")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    if (!json.is_number()) return false;
    double value = json.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(value);
    return true;
}

// A double holds both int limits exactly, so the bounds are precise. NaN fails both comparisons.
bool InIntRange(double value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Converted means the value is usable but was stored in another form; ReadPreferenceText lists the
// keys of such entries.
enum class IntRead { Ok, Converted, Bad };

IntRead ReadIntJson(const Json& json, int& out) {
    // Has to come before the signed test, which is also true for unsigned numbers. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the range check.
    if (json.is_number_unsigned()) {
        auto value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int>::max())) return IntRead::Bad;
        out = static_cast<int>(value);
        return IntRead::Ok;
    }
    if (json.is_number_integer()) {
        auto value = json.get<int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return IntRead::Bad;
        out = static_cast<int>(value);
        return IntRead::Ok;
    }
    if (json.is_number_float()) {
        // A whole number written with a fraction part (179.0) by an older tool or by hand.
        double value = json.get<double>();
        // 179.0 is accepted, while 179.5 and 1e10 are refused. The range must be checked before
        // the cast, which is undefined for values that do not fit.
        if (!std::isfinite(value) || std::trunc(value) != value || !InIntRange(value))
            return IntRead::Bad;
        out = static_cast<int>(value);
        return IntRead::Converted;
    }
    return IntRead::Bad;
}

// One stored entry: an object with exactly one of "int", "float" or "string".
bool ReadEntry(const Json& entry, PreferenceValue& out, bool& converted) {
    // The size test also guarantees that begin() below points at an entry.
    if (!entry.is_object() || entry.size() != 1) return false;
    auto only = entry.begin();
    const std::string& type = only.key();
    const Json& value = only.value();
    if (type == "int") {
        int number = 0;
        IntRead read = ReadIntJson(value, number);
        if (read == IntRead::Bad) return false;
        // Only this branch sets `converted`, so the caller has to start it at false.
        converted = read == IntRead::Converted;
        out = number;
    } else if (type == "float") {
        float number = 0;
        if (!ReadFloatJson(value, number)) return false;
        out = number;
    } else if (type == "string" && value.is_string()) {
        out = value.get<std::string>();
    } else {
        return false;
    }
    return true;
}

}  // namespace

PreferenceText ReadPreferenceText(std::string_view text) {
    PreferenceText result;
    // The last argument turns exceptions off; a syntax error gives a discarded value instead.
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        result.problem = "not valid JSON";
        return result;
    }
    // A root that is not an object makes both iterators end(), and the checks below then reject it
    // before anything is dereferenced.
    auto version = root.is_object() ? root.find("version") : root.end();
    auto values = root.is_object() ? root.find("values") : root.end();
    if (version == root.end() || !version->is_number_integer() || *version != kFormatVersion ||
        values == root.end() || !values->is_object()) {
        result.problem = "not a version 1 preference file";
        return result;
    }
    result.readable = true;
    for (const auto& [key, entry] : values->items()) {
        PreferenceValue value;
        bool converted = false;
        if (!ReadEntry(entry, value, converted)) {
            ++result.dropped;
            continue;
        }
        if (converted) result.converted.push_back(key);
        result.values.insert_or_assign(key, std::move(value));
    }
    return result;
}

// The outer layout is built by hand so that each entry takes one line, in the order of `values`.
// Keys still go through DumpJson, which quotes and escapes them.
std::string WritePreferenceText(const PreferenceValues& values) {
    std::string text = "{\n  \"version\": " + std::to_string(kFormatVersion) + ",\n  \"values\": {";
    bool first = true;
    for (const auto& [key, value] : values) {
        Json entry;
        if (const int* number = std::get_if<int>(&value))
            entry["int"] = *number;
        else if (const float* real = std::get_if<float>(&value))
            entry["float"] = FloatJson(*real);
        else
            entry["string"] = std::get<std::string>(value);
        // The comma goes before each entry but the first, so none trails after the last.
        text += first ? "\n    " : ",\n    ";
        text += DumpJson(Json(key)) + ": " + DumpJson(entry);
        first = false;
    }
    // With no entries the brace closes on the same line, giving "values": {}.
    text += first ? "}\n}\n" : "\n  }\n}\n";
    return text;
}

// 3.0f gives 3, while 2.5f, a string or a float beyond the int range gives nullopt. The check runs
// in double because the largest int, 2147483647, would round up to 2147483648 as a float.
std::optional<int> ExactInt(const PreferenceValue& value) {
    if (const int* number = std::get_if<int>(&value)) return *number;
    if (const float* real = std::get_if<float>(&value)) {
        double v = *real;
        if (std::isfinite(v) && std::trunc(v) == v && InIntRange(v)) return static_cast<int>(v);
    }
    return std::nullopt;
}

// Floats hold whole numbers without gaps only up to 16777216. The int 16777217 becomes 16777216 as
// a float, fails the comparison below and gives nullopt.
std::optional<float> ExactFloat(const PreferenceValue& value) {
    if (const float* real = std::get_if<float>(&value)) return *real;
    if (const int* number = std::get_if<int>(&value)) {
        auto f = static_cast<float>(*number);
        // Compared in double, which holds every int exactly.
        if (static_cast<double>(f) == static_cast<double>(*number)) return f;
    }
    return std::nullopt;
}

}  // namespace lr
