// The command line: any arguments (NUL-separated in the input) give options within the
// contract or an error for the usage line, never both.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    lr::ParseResult r = lr::ParseCommandLine(args);
    if (!r.options) {
        if (r.error.empty() && !r.helpRequested) std::abort();
        return 0;
    }
    const lr::Options& o = *r.options;
    if (o.width < lr::kMinWindowSide || o.width > lr::kMaxWindowSide) std::abort();
    if (o.height < lr::kMinWindowSide || o.height > lr::kMaxWindowSide) std::abort();
    if (!std::isfinite(o.dt) || o.dt <= 0 || o.dt > 1) std::abort();
    if (o.frames < -1) std::abort();
    const std::string& url = o.leaderboardUrl;
    if (!url.empty() && url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) std::abort();
    return 0;
}
