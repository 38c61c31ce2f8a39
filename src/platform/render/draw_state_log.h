#pragma once
// A record of the GL states draw calls are made in. A software rasteriser (and some phone
// drivers) builds machine code for each new combination of program, blending, depth, vertex
// layout and texture sampling at the first draw that meets it; the log lists each combination
// once, with the frame and the draw that first met it, so early warm-up draws can be checked
// against what the game draws later.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/gl.h"

namespace lr {

/// The part of the GL state a driver may build draw code for, read at a draw call.
struct DrawState {
    GLuint program = 0;
    bool blend = false;
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    GLint blendEquationRgb = 0, blendEquationAlpha = 0;
    uint8_t colorMask = 0;  ///< bit per channel, red first
    bool depthTest = false, depthWrite = false, polygonOffset = false;
    GLint depthFunc = 0;
    /// Enabled attributes' locations, sizes, types, normalisation and divisors, folded.
    uint64_t vertexLayout = 0;
    /// Of the texture on unit 0, when the program samples one: sizes a power of two, more
    /// than one level, and the filters and wraps it is sampled with (its sampler's if bound).
    bool sampled = false, powerOfTwo = false, mipmapped = false;
    GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;

    bool operator==(const DrawState&) const = default;
    /// One line for logs, with the program's name as noted.
    std::string Describe() const;
};

/// Process-wide, for the one GL context that draws the game. Off unless turned on (reading the
/// state costs a few dozen GL queries per draw); every call is a no-op while off. Frame-loop
/// thread only.
class DrawStateLog {
  public:
    struct Entry {
        DrawState state;
        int frame = 0;        ///< the log's frame count when first met
        std::string site;     ///< the draw that first met it
        double drawMs = 0;    ///< how long that first draw call took
        bool warmUp = false;  ///< met by a warm-up draw (which shows nothing)
    };

    static void SetEnabled(bool enabled);
    static bool Enabled();
    /// Forgets every entry and restarts the frame count.
    static void Clear();
    /// Counts a frame (the renderer calls it as each frame begins).
    static void NextFrame();
    static int Frame();
    /// Names a program for Describe.
    static void NameProgram(GLuint program, const char* name);
    /// Notes a texture's size and level count at its upload (ES 3.0 cannot query them).
    static void NoteTexture(GLuint texture, int width, int height, int levels);

    /// Reads the current state before a draw call; returns a token for DrawDone.
    static int64_t BeforeDraw();
    /// Records the state read by BeforeDraw after the draw call was made, with its time.
    static void DrawDone(int64_t token, const char* site, bool warmUp = false);

    /// Each state met since Clear, once, in the order first met.
    static const std::vector<Entry>& Entries();
};

/// Wraps one draw call: `LR_LOGGED_DRAW("sky", false, glDrawArrays(...))`.
#define LR_LOGGED_DRAW(site, warmUp, call)                          \
    do {                                                            \
        const int64_t drawToken = ::lr::DrawStateLog::BeforeDraw(); \
        call;                                                       \
        ::lr::DrawStateLog::DrawDone(drawToken, site, warmUp);      \
    } while (false)

}  // namespace lr
