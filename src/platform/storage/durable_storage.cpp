/*
 * Answers with constants: another thread may write, and persisting takes no further step.
 */
#include "platform/storage/durable_storage.h"

namespace lr {

bool BackgroundWritesSupported() {
    return true;
}

void PersistWrites() {}

}  // namespace lr
