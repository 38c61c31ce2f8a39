#pragma once

#include <string_view>

namespace lr {

/// True when `url` is an http or https link (scheme in any case) without control characters:
/// the only links the game hands to a browser or fetches.
bool IsWebLink(std::string_view url);

}  // namespace lr
