/*
 * Turns a list of argument strings into a filled Options or a reason for refusing them.
 * ParseCommandLine walks the list once from left to right, and numeric values go through strict
 * parsers that write their output only on success. The first refusal, or a help request, ends the
 * walk with the options left empty, so a caller never receives a half-filled set. When an option
 * is repeated, the later value replaces the earlier one.
 */
#include "app/command_line.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace lr {

namespace {

// Accepts a base-10 number only if it reaches the end of the text: strtoll leaves `end` at the
// first character it did not use, so "12x" stops at 'x' and is refused. Empty text is refused up
// front because strtoll would give 0 with `end` on the terminator, which looks like a valid
// number.
bool ParseInteger(const std::string& text, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(text.c_str(), &end);
    // strtof reads "inf" and "nan" without an error, and NaN would slip through a caller's check
    // such as `rate < 0 || rate > 1`, since both comparisons are false for it.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    // Splits at the first 'x': "720x1280" gives 720 and 1280, while "720x1280x2" leaves "1280x2"
    // as the second part, which ParseInteger refuses.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!ParseInteger(text.substr(0, x), a) || !ParseInteger(text.substr(x + 1), b)) return false;
    // Checked while the sides are still long long, so the casts to int below cannot change a
    // value.
    if (a < kMinWindowSide || b < kMinWindowSide || a > kMaxWindowSide || b > kMaxWindowSide)
        return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Schemes are case-insensitive: "HTTP://host" is written back as "http://host".
bool LowerCaseHttpScheme(std::string& url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.size() < scheme.size()) continue;
        bool same = true;
        for (size_t i = 0; i < scheme.size(); ++i)
            same &= std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
        if (!same) continue;
        url.replace(0, scheme.size(), scheme);
        return true;
    }
    return false;
}

}  // namespace

std::string UsageText() {
    return "usage: lanerush [--headless] [--frames N] [--dt SECONDS] [--size WIDTHxHEIGHT] "
           "[--fullscreen]\n"
           "                [--data-dir DIR] [--cache-dir DIR] [--script FILE] [--autopilot] "
           "[--report FILE]\n"
           "                [--leaderboard-url URL] [--no-ads] [--ad-fill RATE] "
           "[--ad-latency SECONDS]\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    ParseResult result;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // Takes the next argument as it stands and moves the loop index past it, so it is not
            // read as an option itself. A leading dash is not special: in "--frames -5" the -5
            // reaches the range check and gets that option's own message.
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            result.helpRequested = true;
            return fail("");
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--frames") {
            long long n = 0;
            // Zero is valid and makes the run stop before its first frame; the default of -1,
            // meaning no limit, cannot be given here.
            if (!value(v) || !ParseInteger(v, n) || n < 0)
                return fail("--frames needs a whole number >= 0");
            o.frames = n;
        } else if (a == "--dt") {
            float dt = 0;
            if (!value(v) || !ParseFloat(v, dt) || dt <= 0 || dt > 1)
                return fail("--dt needs seconds in (0, 1]");
            o.dt = dt;
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height))
                return fail("--size needs WIDTHxHEIGHT, each " + std::to_string(kMinWindowSide) +
                            ".." + std::to_string(kMaxWindowSide));
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return fail("--data-dir needs a directory");
        } else if (a == "--cache-dir") {
            if (!value(o.cacheDir)) return fail("--cache-dir needs a directory");
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return fail("--script needs a file");
        } else if (a == "--report") {
            if (!value(o.reportFile)) return fail("--report needs a file");
        } else if (a == "--leaderboard-url") {
            if (!value(o.leaderboardUrl)) return fail("--leaderboard-url needs a URL");
            if (!LowerCaseHttpScheme(o.leaderboardUrl))
                return fail("--leaderboard-url must start with http:// or https://");
        } else if (a == "--no-ads") {
            o.noAds = true;
        } else if (a == "--ad-fill") {
            float rate = 0;
            if (!value(v) || !ParseFloat(v, rate) || rate < 0 || rate > 1)
                return fail("--ad-fill needs a share in [0, 1]");
            o.adFill = rate;
        } else if (a == "--ad-latency") {
            float seconds = 0;
            if (!value(v) || !ParseFloat(v, seconds) || seconds < 0 || seconds > 600)
                return fail("--ad-latency needs seconds in [0, 600]");
            o.adLatency = seconds;
        } else {
            return fail("unknown argument '" + a + "'");
        }
    }
    result.options = o;
    return result;
}

}  // namespace lr
