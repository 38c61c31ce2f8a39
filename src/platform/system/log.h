#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lr {

/// Writes one line to stderr as "lanerush: <line>\n" (a trailing newline in `line` is dropped).
/// Safe from any thread; while a ScopedLogCapture is alive the line goes to it instead.
void Log(std::string_view line);

/// printf-style Log. Any length; the formatted text is one line.
void Logf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// For tests: while alive, every Log line (from any thread) is appended here instead of stderr.
/// Captures nest: the innermost one receives the lines; destroying it restores the outer one.
/// Create and destroy on one thread, in stack order.
class ScopedLogCapture {
  public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    /// The captured lines without the "lanerush: " prefix. Read it while no other thread logs;
    /// use Snapshot() when a background thread may still be writing.
    const std::vector<std::string>& Lines() const { return lines_; }
    /// A copy of the captured lines, safe while other threads log.
    std::vector<std::string> Snapshot() const;
    /// Number of captured lines, safe while other threads log.
    size_t Count() const;

  private:
    friend void Log(std::string_view line);
    std::vector<std::string> lines_;
    ScopedLogCapture* outer_ = nullptr;
};

}  // namespace lr
