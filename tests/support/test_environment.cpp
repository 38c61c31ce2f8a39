// Linked into every native test executable: before any test runs, the process gets the
// environment the tests are written for, whether ctest or a shell starts it. No sound device
// (unless one is asked for), the rasteriser's two threads (unless set), and the game's data and
// cache folders, Mesa's shader cache among them, inside the build tree: a test never reads the
// preferences of whoever runs it, nor leaves its files in their home.

#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("XDG_DATA_HOME", LANERUSH_TEST_XDG_ROOT "/data", 1);
    setenv("XDG_CACHE_HOME", LANERUSH_TEST_XDG_ROOT "/cache", 1);
    return true;
}();

}  // namespace
