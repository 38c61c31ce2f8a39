// The run script: any bytes are refused with a line number or parsed into actions whose
// numbers are finite and within their limits.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    lr::ScriptLimits limits;
    limits.width = 720;
    limits.height = 1280;
    lr::ScriptParseResult r = lr::ParseScript(text, limits);
    if (!r.Ok()) {
        if (r.error.rfind("line ", 0) != 0 || !r.actions.empty()) std::abort();
        return 0;
    }
    double last = 0;
    for (const lr::ScriptAction& a : r.actions) {
        if (!std::isfinite(a.time) || a.time < last || a.time > limits.maxSeconds) std::abort();
        last = a.time;
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || a.x < 0 || a.y < 0) std::abort();
        if (a.verb == lr::ScriptVerb::Press && (a.x > limits.width || a.y > limits.height))
            std::abort();
        if (a.line < 1) std::abort();
        for (char c : a.text)
            if (static_cast<unsigned char>(c) < 0x20) std::abort();
    }
    return 0;
}
