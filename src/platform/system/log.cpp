/*
 * Sends log lines to stderr or to the innermost live capture. Logf formats its text and hands it
 * to Log, which picks the destination under logMutex. Captures form a stack linked through outer_
 * with activeCapture as its top, and the same mutex guards that pointer and the stored lines.
 */
#include "platform/system/log.h"

#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace lr {

namespace {

// Constant-initialised and trivially destructible, so logging stays usable from static
// destructors (the preference store writes its last changes at exit).
std::mutex logMutex;
ScopedLogCapture* activeCapture = nullptr;

}  // namespace

void Log(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    std::lock_guard lock(logMutex);
    if (activeCapture != nullptr) {
        activeCapture->lines_.emplace_back(line);
        return;
    }
    std::string text;
    // The prefix's ten characters and the newline make the 11, so a 5-character line reserves 16.
    text.reserve(line.size() + 11);
    text.append("lanerush: ").append(line).push_back('\n');
    // One fwrite on the unbuffered stderr keeps concurrent lines from interleaving.
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void Logf(const char* fmt, ...) {
    char small[256];
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // vsnprintf uses up args, so the second pass below needs its own copy, ended on every path
    // out.
    va_copy(copy, args);
    int length = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    if (length < 0) {
        va_end(copy);
        Log("(unformattable log line)");
        return;
    }
    // length leaves out the terminating zero: 255 characters still fit, while 256 would be cut and
    // take the second pass.
    if (static_cast<size_t>(length) < sizeof small) {
        va_end(copy);
        Log(std::string_view(small, static_cast<size_t>(length)));
        return;
    }
    std::string large(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), fmt, copy);
    va_end(copy);
    large.resize(static_cast<size_t>(length));
    Log(large);
}

ScopedLogCapture::ScopedLogCapture() {
    std::lock_guard lock(logMutex);
    outer_ = activeCapture;
    activeCapture = this;
}

ScopedLogCapture::~ScopedLogCapture() {
    std::lock_guard lock(logMutex);
    assert(activeCapture == this && "log captures must be destroyed in stack order");
    if (activeCapture == this) activeCapture = outer_;
}

std::vector<std::string> ScopedLogCapture::Snapshot() const {
    std::lock_guard lock(logMutex);
    return lines_;
}

size_t ScopedLogCapture::Count() const {
    std::lock_guard lock(logMutex);
    return lines_.size();
}

}  // namespace lr
