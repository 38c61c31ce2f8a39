#pragma once

#include <filesystem>

namespace lr {

/// Where persistent data (the preference file) lives: the directory set by SetDataDirectory, else
/// $XDG_DATA_HOME/lanerush (when that is an absolute path), else ~/.local/share/lanerush.
/// The directory is created if missing; a failure logs one line and the path is still returned
/// (later reads and writes there then fail and log on their own). Safe from any thread.
std::filesystem::path DataDirectory();

/// Where disposable files (the crash screenshot) live: the directory set by SetCacheDirectory,
/// else $XDG_CACHE_HOME/lanerush (when absolute), else ~/.cache/lanerush. Created like
/// DataDirectory.
std::filesystem::path CacheDirectory();

/// Command-line override of DataDirectory (a relative path is taken from the current directory
/// now). An empty path removes the override.
void SetDataDirectory(std::filesystem::path directory);

/// Command-line override of CacheDirectory, as SetDataDirectory.
void SetCacheDirectory(std::filesystem::path directory);

}  // namespace lr
