#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace lr {

/// The whole content of `path`. A missing or unreadable file (or a directory) gives nullopt and
/// logs one line. Safe from any thread.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

/// As above but silent: on failure `error` tells why (std::errc::no_such_file_or_directory when
/// the file is missing), for callers that treat a missing file as normal.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::error_code& error);

/// Replaces `path` with `bytes` atomically: the bytes go to a new temporary file in the same
/// directory, which is flushed to disk and then renamed over `path`. Readers and a crash at any
/// moment see either the old file or the complete new one. On failure (missing directory, full
/// disk, ...) returns false, logs one line, removes the temporary file and leaves the old file
/// untouched. New files get mode 0666 minus the umask. Safe from any thread, but two concurrent
/// writers of the same path race for which content wins.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

/// As above but silent: on failure `failure` says which step failed and why ("rename failed:
/// Is a directory"), for callers that report the failure their own way.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                    std::string& failure);

/// Removes the temporary files that WriteWholeFile calls for `path` left behind when their
/// process was killed mid-write (those of processes still running are left alone). Logs one line
/// when it removed any; returns how many.
size_t RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace lr
