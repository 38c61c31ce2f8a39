// UiGlRenderer: the draw-state warm-up. The rasteriser builds a program's code for each
// blending and sampler state, and for each kind of texture (sizes a power of two or not, one
// level or a chain of mipmaps), at the first draw that meets it: 20-75 ms with its shader cache
// cold (the first run after an install). Plain text growing into view, the crash photo, the
// car pictures of the game-over and revive panels and opaque bars first show in the middle of a
// run; so each state the UI can draw with is met here in the frames after the first, by a
// triangle folded onto one point, which covers no pixel.

#include <chrono>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/render/draw_state_log.h"
#include "platform/ui/ui_gl_renderer.h"

namespace lr {
namespace {

// What the texture unit holds in a warm-up draw.
enum class WarmTexture : uint8_t {
    PowerOfTwo,        // one level, sides a power of two (the glyph atlas, most pictures)
    Other,             // one level, any other size
    PowerOfTwoMipped,  // a full chain of mipmaps
    OtherMipped,
};

// The filter a texture samples with: its own (linear, or trilinear with mipmaps; nearest
// for pictures made to be drawn texel for texel), or one of the UI's samplers over it.
enum class WarmFilter : uint8_t { OwnLinear, OwnNearest, NearestSampler, LinearSampler };

enum class WarmProgram : uint8_t { Shapes, OpaqueShapes, Text, Glyphs, Pictures, RoundedPictures };

struct WarmState {
    WarmProgram program;
    WarmTexture texture = WarmTexture::PowerOfTwo;
    WarmFilter filter = WarmFilter::OwnLinear;
};

// The first frame meets whatever home shows; the rest comes from this list, in the order the
// game is likely to need it.
std::vector<WarmState> WarmStates() {
    std::vector<WarmState> states = {{WarmProgram::OpaqueShapes}};
    for (WarmFilter f : {WarmFilter::OwnLinear, WarmFilter::NearestSampler})
        for (WarmProgram p : {WarmProgram::Text, WarmProgram::Glyphs}) states.push_back({p, {}, f});
    for (WarmProgram p : {WarmProgram::RoundedPictures, WarmProgram::Pictures})
        for (WarmTexture t : {WarmTexture::Other, WarmTexture::PowerOfTwo, WarmTexture::OtherMipped,
                              WarmTexture::PowerOfTwoMipped})
            for (WarmFilter f : {WarmFilter::OwnLinear, WarmFilter::NearestSampler,
                                 WarmFilter::LinearSampler, WarmFilter::OwnNearest})
                states.push_back({p, t, f});
    return states;
}

// A frame drawn in the first second spends up to about this much on warm-up draws (one at
// least): a still home screen draws only its first dozen frames, and with the shader cache
// cold the whole list takes about 0.8 s of compiling on the software rasteriser.
constexpr double kWarmBudgetMs = 50.0;

const std::vector<WarmState>& States() {
    static const std::vector<WarmState> states = WarmStates();
    return states;
}

}  // namespace

void UiGlRenderer::MakeWarmUpTextures() {
    glGenTextures(4, warmUpTextures_);
    const uint8_t clear[4 * 4 * 4] = {};
    for (int i = 0; i < 4; ++i) {
        const bool powerOfTwo = i % 2 == 0, mipped = i >= 2;
        int side = powerOfTwo ? 4 : 3, level = 0;
        glBindTexture(GL_TEXTURE_2D, warmUpTextures_[i]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (; side >= 1 && (level == 0 || mipped); side /= 2, ++level)
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         clear);
        DrawStateLog::NoteTexture(warmUpTextures_[i], powerOfTwo ? 4 : 3, powerOfTwo ? 4 : 3,
                                  level);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

bool UiGlRenderer::WarmingUp() const {
    return warmUpStep_ < States().size();
}

void UiGlRenderer::WarmUp() {
    const std::vector<WarmState>& kStates = States();
    if (warmUpStep_ >= kStates.size()) return;
    if (!warmUpTextures_[0]) MakeWarmUpTextures();
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    // Three corners on one point, in the UI's own vertex layout.
    const UiVertex folded[3] = {};
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof folded, folded, GL_STREAM_DRAW);
    do {
        const WarmState& s = kStates[warmUpStep_++];
        const GlProgram* program = &program_;
        switch (s.program) {
            case WarmProgram::Shapes:
            case WarmProgram::OpaqueShapes:
                program = &shapeProgram_;
                break;
            case WarmProgram::Text:
                program = &textProgram_;
                break;
            case WarmProgram::Glyphs:
                program = &glyphProgram_;
                break;
            case WarmProgram::Pictures:
                program = &program_;
                break;
            case WarmProgram::RoundedPictures:
                program = &roundedPictureProgram_;
                break;
        }
        program->Use();
        if (s.program == WarmProgram::OpaqueShapes)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        // Pictures blend straight, everything else premultiplied (as Draw does).
        const bool straight = program == &program_ || program == &roundedPictureProgram_;
        glBlendFuncSeparate(straight ? GL_SRC_ALPHA : GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                            GL_ONE_MINUS_SRC_ALPHA);
        if (program != &shapeProgram_) {
            const GLuint texture = warmUpTextures_[static_cast<int>(s.texture)];
            const bool mipped =
                s.texture == WarmTexture::PowerOfTwoMipped || s.texture == WarmTexture::OtherMipped;
            const bool nearest = s.filter == WarmFilter::OwnNearest;
            GLint minFilter = nearest ? GL_NEAREST : GL_LINEAR;
            if (mipped) minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
            GLuint sampler = 0;
            if (s.filter == WarmFilter::NearestSampler) sampler = nearestSampler_;
            if (s.filter == WarmFilter::LinearSampler) sampler = linearSampler_;
            glBindSampler(0, sampler);
        }
        LR_LOGGED_DRAW("UI warm-up", true, glDrawArrays(GL_TRIANGLES, 0, 3));
    } while (warmUpStep_ < kStates.size() &&
             std::chrono::duration<double, std::milli>(Clock::now() - started).count() <
                 kWarmBudgetMs);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindSampler(0, 0);
}

}  // namespace lr
