#include "platform/audio/alsa_quiet.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace lr {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

// The shape of ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaErrors() {
    static bool done = false;
    if (done) return;
    done = true;
    // Looked up at run time, as SDL itself loads ALSA: no build or run dependency on it. The
    // library stays loaded, so SDL's own load later shares the handler set here.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaError);
}
#else
void QuietAlsaErrors() {}
#endif

}  // namespace lr
