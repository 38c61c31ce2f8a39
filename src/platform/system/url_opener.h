#pragma once

#include <string_view>

namespace lr {

/// Asks the desktop to open `url` (an http or https link) with `xdg-open`, found on PATH.
/// Fire and forget: returns true once the opener program has started, false with one log line
/// when the link is refused (another scheme, control characters) or no opener could be run.
/// The URL reaches the opener as one untouched argument; no shell is involved. The opener runs
/// detached (it is not our child), so it never leaves a zombie. Frame-loop thread; returns as
/// soon as the opener has been started.
bool OpenUrl(std::string_view url);

/// As OpenUrl(url), with `opener` as the program to start instead of xdg-open: a path when it
/// contains a "/", otherwise a name looked up on PATH. Tests point it at a recording script.
bool OpenUrl(std::string_view url, std::string_view opener);

}  // namespace lr
