#include "platform/render/surface_pixels.h"

#include <EGL/egl.h>

namespace lr {

bool PreserveSurfacePixels() {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    EGLContext context = eglGetCurrentContext();
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT)
        return false;
    // The surface's config must offer a preserved swap, or setting it is an error.
    EGLint configId = 0;
    if (!eglQuerySurface(display, surface, EGL_CONFIG_ID, &configId)) return false;
    const EGLint wanted[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (!eglChooseConfig(display, wanted, &config, 1, &found) || found != 1) return false;
    EGLint types = 0;
    if (!eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &types) ||
        !(types & EGL_WINDOW_BIT) || !(types & EGL_SWAP_BEHAVIOR_PRESERVED_BIT))
        return false;
    if (!eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED)) return false;
    // Read back: only what the surface now reports counts.
    EGLint behaviour = 0;
    return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) &&
           behaviour == EGL_BUFFER_PRESERVED;
}

}  // namespace lr
