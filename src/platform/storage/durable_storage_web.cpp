#include <emscripten/emscripten.h>

#include "platform/storage/durable_storage.h"

namespace lr {

namespace {

// Module.lanerushPersist is set by durable_storage_web.js, which mounts /data before main.
EM_JS(void, PersistDataDirectory, (), {
    if (Module.lanerushPersist) Module.lanerushPersist();
});

}  // namespace

bool BackgroundWritesSupported() {
    return false;
}

void PersistWrites() {
    PersistDataDirectory();
}

}  // namespace lr
