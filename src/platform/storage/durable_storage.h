#pragma once
// What the machine's storage allows beyond plain files: whether files may be written from a
// background thread, and how written files are made to outlast the program. The desktop and
// the browser build each provide this file's functions (durable_storage.cpp and
// durable_storage_web.cpp).

namespace lr {

/// True where the preference store may write from a thread of its own; false in the browser
/// build, which has no threads (the store then writes on the calling thread at every change).
bool BackgroundWritesSupported();

/// Makes the files written so far in the data directory outlast this run. A file renamed into
/// place is already on disk on the desktop, so nothing is done there; the browser build copies
/// the data directory to the page's IndexedDB, asynchronously (requests made while a copy is
/// running are merged into one more copy after it). Called by whichever thread wrote the file.
void PersistWrites();

}  // namespace lr
