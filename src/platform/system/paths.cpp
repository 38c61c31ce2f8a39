/*
 * Works out where data and cache files go and creates the directory on demand. Both kinds share
 * one code path, told apart by the DirectoryKind passed in: Resolve prefers an override, then the
 * XDG variable, then a path under the home directory. The result is not cached, so a new override
 * takes effect on the next call.
 */
#include "platform/system/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "platform/system/log.h"

namespace lr {

namespace fs = std::filesystem;

namespace {

struct DirectoryKind {
    const char* xdgVariable;
    const char* homeRelative;
    std::optional<fs::path> override;
    fs::path lastFailure;  // so a directory that cannot be made is reported once, not per call
};

// Guards override and lastFailure of both kinds; the two name fields are not written here and are
// read without it.
std::mutex pathsMutex;
DirectoryKind dataKind{"XDG_DATA_HOME", ".local/share", std::nullopt, {}};
DirectoryKind cacheKind{"XDG_CACHE_HOME", ".cache", std::nullopt, {}};

fs::path HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        // pw_dir points into buffer, so it has to be copied into the returned path before this
        // function ends.
        return found->pw_dir;
    }
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : temp;
}

fs::path Resolve(DirectoryKind& kind) {
    fs::path directory;
    {
        std::lock_guard lock(pathsMutex);
        if (kind.override) directory = *kind.override;
    }
    if (directory.empty()) {
        // The XDG base directory rules say a relative value is invalid and must be ignored.
        const char* xdg = std::getenv(kind.xdgVariable);
        fs::path base =
            (xdg != nullptr && xdg[0] == '/') ? fs::path(xdg) : HomeDirectory() / kind.homeRelative;
        // Only a derived base gets the subfolder: /data becomes /data/lanerush, while an override
        // is used without it.
        directory = base / "lanerush";
    }

    std::error_code error;
    if (fs::is_directory(directory, error)) return directory;
    fs::create_directories(directory, error);
    if (error || !fs::is_directory(directory, error)) {
        std::lock_guard lock(pathsMutex);
        if (kind.lastFailure != directory) {
            kind.lastFailure = directory;
            // Logf takes logMutex while pathsMutex is held, so code that holds logMutex must not
            // call in here.
            Logf("cannot create directory %s: %s", directory.c_str(),
                 error ? error.message().c_str() : "a file is in the way");
        }
    }
    return directory;
}

void SetOverride(DirectoryKind& kind, fs::path directory) {
    std::optional<fs::path> value;
    if (!directory.empty()) {
        std::error_code error;
        fs::path absolute = fs::absolute(directory, error);
        value = (error ? directory : absolute).lexically_normal();
    }
    std::lock_guard lock(pathsMutex);
    kind.override = std::move(value);
    // Forgetting the last failure lets a new one be reported even for the same directory.
    kind.lastFailure.clear();
}

}  // namespace

fs::path DataDirectory() {
    return Resolve(dataKind);
}

fs::path CacheDirectory() {
    return Resolve(cacheKind);
}

void SetDataDirectory(fs::path directory) {
    SetOverride(dataKind, std::move(directory));
}

void SetCacheDirectory(fs::path directory) {
    SetOverride(cacheKind, std::move(directory));
}

}  // namespace lr
