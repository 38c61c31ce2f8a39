// The preference file: any bytes are read without a crash, and what a readable file gives
// is written back to a text that reads again to the same values, cleanly, and writes the same.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/storage/preference_codec.h"

namespace {

bool SameValue(const lr::PreferenceValue& a, const lr::PreferenceValue& b) {
    const float* fa = std::get_if<float>(&a);
    const float* fb = std::get_if<float>(&b);
    if (fa && fb && std::isnan(*fa)) return std::isnan(*fb);
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    lr::PreferenceText first = lr::ReadPreferenceText(text);
    if (!first.readable) {
        if (first.problem.empty() || !first.values.empty()) std::abort();
        return 0;
    }
    std::string written = lr::WritePreferenceText(first.values);
    lr::PreferenceText again = lr::ReadPreferenceText(written);
    if (!again.readable || again.dropped != 0 || !again.converted.empty()) std::abort();
    if (again.values.size() != first.values.size()) std::abort();
    for (auto a = first.values.begin(), b = again.values.begin(); a != first.values.end();
         ++a, ++b) {
        if (a->first != b->first || !SameValue(a->second, b->second)) std::abort();
    }
    if (lr::WritePreferenceText(again.values) != written) std::abort();
    return 0;
}
