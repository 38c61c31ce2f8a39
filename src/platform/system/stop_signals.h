#pragma once
// SIGINT, SIGTERM and SIGHUP as a polite request to stop, read by the frame loop.

namespace lr {

/// While alive, SIGINT, SIGTERM and SIGHUP no longer end the process: they only raise a flag
/// that the frame loop reads once a frame, so the game stops at the end of the frame, saves and
/// writes its report. Create one at a time, on the main thread, before SDL starts (SDL leaves
/// handlers alone that are not the default one). Destroying it restores the previous handlers,
/// unless a stop was asked: the process is then stopping, and later stop signals stay harmless
/// until it has exited.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// The signal that asked to stop (the first one), or 0 when none arrived.
    int Received() const;
    /// "SIGINT", "SIGTERM" or "SIGHUP" for a received signal number.
    static const char* Name(int signal);
};

}  // namespace lr
