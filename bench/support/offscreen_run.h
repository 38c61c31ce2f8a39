#pragma once
// Set-up shared by the benchmarks that draw offscreen on the software rasteriser.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/system/paths.h"

namespace lr::bench {

/// Two raster threads (the smallest machine's), the offscreen video driver and no sound device,
/// each unless the environment already says otherwise.
inline void UseOffscreenDefaults() {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

/// Points the data and cache folders into a fresh temp folder of this process's own, so runs
/// side by side keep apart; returns it for removal at the end.
inline std::filesystem::path UsePrivateDirectories(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    SetDataDirectory((dir / "data").string());
    SetCacheDirectory((dir / "cache").string());
    return dir;
}

}  // namespace lr::bench
