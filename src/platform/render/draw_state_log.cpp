/*
 * Records each distinct GL state that draws are made in, with the first draw that met it.
 * BeforeDraw reads the state into one shared pending slot and returns a start time; DrawDone takes
 * the time and stores the state if it is new. The two must therefore come in pairs around a single
 * draw, without nesting. Program names and texture sizes are noted separately, even while the log
 * is off, so a log turned on later can use them.
 */
#include "platform/render/draw_state_log.h"

#include <chrono>
#include <cstdio>
#include <unordered_map>

namespace lr {
namespace {

struct TextureShape {
    int width = 0, height = 0, levels = 0;
};

struct LogData {
    bool enabled = false;
    int frame = 0;
    std::vector<DrawStateLog::Entry> entries;
    std::unordered_map<GLuint, std::string> programNames;
    std::unordered_map<GLuint, TextureShape> textures;
    // Caches the answer of SamplesTexture by program; Clear and NameProgram drop it.
    std::unordered_map<GLuint, bool> programSamples;
    // State read by the latest BeforeDraw, waiting for its DrawDone.
    DrawState pending;
};

LogData& Data() {
    static LogData data;
    return data;
}

bool PowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

GLint Integer(GLenum what) {
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
}

// Walks the program's active uniforms until it finds a 2D sampler. Other sampler types, such as
// cube maps, do not count. The result is cached, so the uniform queries run once per program
// rather than at each draw.
bool SamplesTexture(LogData& d, GLuint program) {
    auto it = d.programSamples.find(program);
    if (it != d.programSamples.end()) return it->second;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    bool samples = false;
    for (GLint i = 0; i < count && !samples; ++i) {
        char name[64];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type,
                           name);
        samples = type == GL_SAMPLER_2D;
    }
    d.programSamples[program] = samples;
    return samples;
}

// Folds the enabled attributes into one number. The index is folded in too, so the same format at
// another location gives another value. Buffers, strides and offsets are left out, so meshes that
// differ only in those share a layout.
uint64_t VertexLayout() {
    uint64_t hash = 1469598103934665603ull;
    auto fold = [&](uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
    const GLint attributes = Integer(GL_MAX_VERTEX_ATTRIBS);
    for (GLint i = 0; i < attributes && i < 16; ++i) {
        const auto index = static_cast<GLuint>(i);
        GLint on = 0;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        if (!on) continue;
        GLint size = 0, type = 0, normalized = 0, integer = 0, divisor = 0;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_INTEGER, &integer);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &divisor);
        for (GLint v : {i, size, type, normalized, integer, divisor})
            fold(static_cast<uint64_t>(v));
    }
    return hash;
}

DrawState ReadState(LogData& d) {
    DrawState s;
    s.program = static_cast<GLuint>(Integer(GL_CURRENT_PROGRAM));
    s.blend = glIsEnabled(GL_BLEND);
    // Factors and equations have no effect while blending is off. Leaving them 0 keeps states that
    // draw alike from being listed as different; the depth fields below follow the same rule.
    if (s.blend) {
        s.blendSrcRgb = Integer(GL_BLEND_SRC_RGB);
        s.blendDstRgb = Integer(GL_BLEND_DST_RGB);
        s.blendSrcAlpha = Integer(GL_BLEND_SRC_ALPHA);
        s.blendDstAlpha = Integer(GL_BLEND_DST_ALPHA);
        s.blendEquationRgb = Integer(GL_BLEND_EQUATION_RGB);
        s.blendEquationAlpha = Integer(GL_BLEND_EQUATION_ALPHA);
    }
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    // Red is bit 0 and alpha bit 3, so a full mask is 15.
    for (int i = 0; i < 4; ++i) s.colorMask |= static_cast<uint8_t>(mask[i] ? 1 << i : 0);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    // GL writes no depth while the depth test is off, so depthWrite stays false then, whatever the
    // write mask says.
    if (s.depthTest) {
        GLboolean write = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &write);
        s.depthWrite = write;
        s.depthFunc = Integer(GL_DEPTH_FUNC);
    }
    s.polygonOffset = glIsEnabled(GL_POLYGON_OFFSET_FILL);
    s.vertexLayout = VertexLayout();
    if (s.program && SamplesTexture(d, s.program)) {
        s.sampled = true;
        // The texture and sampler bindings read below are those of the active unit, so unit 0 has
        // to be active. It stays active afterwards.
        if (Integer(GL_ACTIVE_TEXTURE) != GL_TEXTURE0) glActiveTexture(GL_TEXTURE0);
        const auto texture = static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_2D));
        // A texture that was never noted gets a 0 x 0 shape here and so reads as neither power of
        // two nor mipmapped.
        const TextureShape shape = d.textures[texture];
        s.powerOfTwo = PowerOfTwo(shape.width) && PowerOfTwo(shape.height);
        s.mipmapped = shape.levels > 1;
        const auto sampler = static_cast<GLuint>(Integer(GL_SAMPLER_BINDING));
        auto parameter = [&](GLenum name) {
            GLint v = 0;
            // A bound sampler object overrides the texture's own filters and wraps.
            if (sampler)
                glGetSamplerParameteriv(sampler, name, &v);
            else
                glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
            return v;
        };
        s.minFilter = parameter(GL_TEXTURE_MIN_FILTER);
        s.magFilter = parameter(GL_TEXTURE_MAG_FILTER);
        s.wrapS = parameter(GL_TEXTURE_WRAP_S);
        s.wrapT = parameter(GL_TEXTURE_WRAP_T);
        // Mipmap filters on a texture of one level sample as their base filter.
        if (!s.mipmapped && s.minFilter != GL_NEAREST && s.minFilter != GL_LINEAR)
            s.minFilter =
                s.minFilter == GL_NEAREST_MIPMAP_NEAREST || s.minFilter == GL_NEAREST_MIPMAP_LINEAR
                    ? GL_NEAREST
                    : GL_LINEAR;
    }
    return s;
}

}  // namespace

// Programs without a noted name appear as, for example, "program 7". The line is cut at 255
// characters, so a very long name pushes out the fields at the end.
std::string DrawState::Describe() const {
    auto& names = Data().programNames;
    auto it = names.find(program);
    std::string name = it != names.end() ? it->second : "program " + std::to_string(program);
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s; blend %s %x %x %x %x %x %x; mask %x; depth %s%s %x%s; layout %016llx; "
                  "texture %s%s%s %x %x %x %x",
                  name.c_str(), blend ? "on" : "off", blendSrcRgb, blendDstRgb, blendSrcAlpha,
                  blendDstAlpha, blendEquationRgb, blendEquationAlpha, colorMask,
                  depthTest ? "test" : "off", depthWrite ? " write" : "", depthFunc,
                  polygonOffset ? " offset" : "", static_cast<unsigned long long>(vertexLayout),
                  sampled ? "sampled" : "none", powerOfTwo ? " pot" : "", mipmapped ? " mips" : "",
                  minFilter, magFilter, wrapS, wrapT);
    return text;
}

void DrawStateLog::SetEnabled(bool enabled) {
    Data().enabled = enabled;
}

bool DrawStateLog::Enabled() {
    return Data().enabled;
}

// Names and texture shapes are kept, as they come from calls made elsewhere and could not be read
// back from GL.
void DrawStateLog::Clear() {
    LogData& d = Data();
    d.entries.clear();
    d.frame = 0;
    d.programSamples.clear();
}

void DrawStateLog::NextFrame() {
    ++Data().frame;
}

int DrawStateLog::Frame() {
    return Data().frame;
}

void DrawStateLog::NameProgram(GLuint program, const char* name) {
    Data().programNames[program] = name;
    // GL may give a deleted program's number to a new one, so the cached answer must not outlive
    // the naming.
    Data().programSamples.erase(program);
}

void DrawStateLog::NoteTexture(GLuint texture, int width, int height, int levels) {
    Data().textures[texture] = {width, height, levels};
}

int64_t DrawStateLog::BeforeDraw() {
    LogData& d = Data();
    // -1 tells DrawDone that nothing was read.
    if (!d.enabled) return -1;
    d.pending = ReadState(d);
    // Taken after the state is read, so the cost of the queries is not counted as draw time.
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

void DrawStateLog::DrawDone(int64_t token, const char* site, bool warmUp) {
    LogData& d = Data();
    // Also drops a draw if the log was turned off between the two calls.
    if (token < 0 || !d.enabled) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // Clock ticks to milliseconds: with nanosecond ticks, a difference of 2,500,000 gives 2.5.
    // This is the time the call took on this thread; the driver may finish the drawing later.
    const double ms = static_cast<double>(now - token) * std::chrono::steady_clock::period::num /
                      std::chrono::steady_clock::period::den * 1000.0;
    // A state already listed keeps its first frame, site and time, so one met by a warm-up draw
    // stays marked as warm-up when a visible draw uses it later.
    for (const Entry& e : d.entries)
        if (e.state == d.pending) return;
    d.entries.push_back({d.pending, d.frame, site, ms, warmUp});
}

// Refers to the live list: a later DrawDone may move its elements and Clear empties it, so copy
// what must last.
const std::vector<DrawStateLog::Entry>& DrawStateLog::Entries() {
    return Data().entries;
}

}  // namespace lr
