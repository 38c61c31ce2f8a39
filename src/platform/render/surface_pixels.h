#pragma once
// Whether the surface a window draws into keeps its pixels from one frame to the next.

namespace lr {

/// Asks the current EGL window surface to keep its back buffer's pixels across swaps
/// (EGL_BUFFER_PRESERVED), where its config allows it, and returns whether the surface then
/// says it does. False without a current EGL surface (a GLX window, the browser) or when the
/// config or the driver refuses: such a surface may hand back a back buffer holding anything.
bool PreserveSurfacePixels();

}  // namespace lr
