#pragma once

namespace lr {

/// Stops ALSA's library from printing its own error lines to stderr (a machine without a
/// sound card gets eight of them while SDL probes it); the audio device reports the failure
/// in one line of its own instead. Harmless where ALSA is not present. Call before SDL's audio
/// starts; calling again does nothing.
void QuietAlsaErrors();

}  // namespace lr
