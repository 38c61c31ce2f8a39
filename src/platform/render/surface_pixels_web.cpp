#include "platform/render/surface_pixels.h"

namespace lr {

// The page's WebGL canvas is made without preserveDrawingBuffer: its picture is cleared after
// every frame the browser shows.
bool PreserveSurfacePixels() {
    return false;
}

}  // namespace lr
