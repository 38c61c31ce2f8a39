#include "platform/render/gl_backdrop.h"

namespace lr {

namespace {

// One triangle over the whole screen; each pixel takes its colour and depth from the backdrop.
constexpr const char* kVertexShader = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The colour everywhere: opaque, no depth, the cheapest full-screen pass the rasteriser has.
constexpr const char* kColorShader = R"(#version 300 es
precision mediump float;
uniform lowp sampler2D uColor;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uColor, ivec2(gl_FragCoord.xy), 0);
}
)";

// The still scene's depth, packed into the bytes of a colour picture once it is drawn: the
// rasteriser waits for the frame before to finish whenever a frame samples a depth texture, so
// frames that reuse the backdrop sample this copy instead.
constexpr const char* kPackShader = R"(#version 300 es
precision highp float;
uniform highp sampler2D uDepth;
out vec4 fragColor;
void main() {
    uint n = uint(texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r * 16777215.0 + 0.5);
    fragColor = vec4(float(n >> 16u), float((n >> 8u) & 255u), float(n & 255u), 0.0) / 255.0;
}
)";

// The depth, only where something is drawn over the backdrop (a shader that writes depth
// costs about three times as much per pixel).
constexpr const char* kDepthShader = R"(#version 300 es
precision highp float;
uniform highp sampler2D uDepth;
void main() {
    vec3 b = floor(texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).rgb * 255.0 + 0.5);
    gl_FragDepth = (b.r * 65536.0 + b.g * 256.0 + b.b) / 16777215.0;
}
)";

GLuint MakeTexture(GLenum internalFormat, GLenum format, GLenum type, int width, int height) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format,
                 type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

// Bits of depth of the framebuffer bound for drawing (0 when it has no depth buffer).
GLint DepthBits(GLint framebuffer) {
    // The window's own framebuffer names its buffers differently from an object's.
    GLenum attachment = framebuffer == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
    GLint type = GL_NONE, bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type == GL_NONE) return 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    return bits;
}

}  // namespace

GlBackdrop::~GlBackdrop() {
    Release();
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

void GlBackdrop::Release() {
    if (!framebuffer_) return;
    GLuint framebuffers[] = {framebuffer_, copyFramebuffer_};
    glDeleteFramebuffers(2, framebuffers);
    GLuint textures[] = {color_, depth_, depthCopy_};
    glDeleteTextures(3, textures);
    framebuffer_ = copyFramebuffer_ = color_ = depth_ = depthCopy_ = 0;
    width_ = height_ = 0;
}

bool GlBackdrop::Make(int width, int height) {
    Release();
    if (!programTried_) {
        programTried_ = true;
        if (colorProgram_.Build("backdrop colour", kVertexShader, kColorShader) &&
            depthProgram_.Build("backdrop depth", kVertexShader, kDepthShader) &&
            packProgram_.Build("backdrop depth copy", kVertexShader, kPackShader)) {
            for (const GlProgram* p : {&colorProgram_, &depthProgram_, &packProgram_}) {
                p->Use();
                glUniform1i(p->Uniform(p == &colorProgram_ ? "uColor" : "uDepth"), 0);
            }
            glGenVertexArrays(1, &vertexArray_);
        }
    }
    if (!vertexArray_) return false;
    color_ = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height);
    // The depth keeps the precision of the frame's own, so what moves meets the still scene
    // exactly as it would in a frame drawn whole.
    GLint bits = DepthBits(target_);
    if (bits == 16)
        depth_ =
            MakeTexture(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, width, height);
    else if (bits == 32)
        depth_ = MakeTexture(GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, width, height);
    else
        depth_ =
            MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, width, height);
    depthCopy_ = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenFramebuffers(1, &copyFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, copyFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, depthCopy_, 0);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
    if (!complete || glGetError() != GL_NO_ERROR) {
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool GlBackdrop::Begin(int width, int height) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target_);
    if ((!framebuffer_ || width != width_ || height != height_) && !Make(width, height))
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    return true;
}

void GlBackdrop::End() {
    glBindFramebuffer(GL_FRAMEBUFFER, copyFramebuffer_);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    packProgram_.Use();
    glBindTexture(GL_TEXTURE_2D, depth_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target_));
}

void GlBackdrop::Show(const std::vector<PixelRect>& depthRects) {
    if (!framebuffer_) return;
    glViewport(0, 0, width_, height_);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Cleared first, so the rasteriser need not load the old pixels under the triangle; the
    // depth stays cleared where nothing but the backdrop is drawn.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    colorProgram_.Use();
    glBindTexture(GL_TEXTURE_2D, color_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (!depthRects.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_SCISSOR_TEST);
        depthProgram_.Use();
        glBindTexture(GL_TEXTURE_2D, depthCopy_);
        for (const PixelRect& r : depthRects) {
            glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

}  // namespace lr
