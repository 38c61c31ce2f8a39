// GlRenderer: the sky gradient, drawn first, under everything, on a screen grid.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/draw_state_log.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/gl_shaders.h"

namespace lr {
namespace {

// Sky grid: enough rows that the per-vertex gradient follows the curve near the horizon.
constexpr int kSkyColumns = 8, kSkyRows = 32;

void SetVec3(GLint location, Vec3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}
void SetColor3(GLint location, Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}

}  // namespace

void GlRenderer::BuildSkyGrid() {
    constexpr int kColumns = kSkyColumns, kRows = kSkyRows;
    std::vector<float> positions;
    for (int y = 0; y <= kRows; ++y)
        for (int x = 0; x <= kColumns; ++x) {
            positions.push_back(static_cast<float>(x) / kColumns * 2 - 1);
            positions.push_back(static_cast<float>(y) / kRows * 2 - 1);
        }
    std::vector<uint16_t> indices;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            auto i = static_cast<uint16_t>(y * (kColumns + 1) + x);
            auto up = static_cast<uint16_t>(i + kColumns + 1);
            indices.insert(indices.end(),
                           {i, static_cast<uint16_t>(i + 1), up, static_cast<uint16_t>(i + 1),
                            static_cast<uint16_t>(up + 1), up});
        }
    skyIndexCount_ = static_cast<GLsizei>(indices.size());
    glBindVertexArray(skyArray_);
    glBindBuffer(GL_ARRAY_BUFFER, skyBuffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(float)),
                 positions.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyBuffers_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
}

void GlRenderer::DrawSky(const RenderView& view, const RenderSettings& settings) {
    // Before the scene and without the depth test: a pixel of sky costs no depth read, and
    // the few that distant things then cover are all it draws in vain (drawn last against the
    // depth buffer, every sky pixel was tested).
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    sky_.Use();
    Mat4 inverse = view.viewProjection.Inverse();
    glUniformMatrix4fv(sky_.Uniform("uInverseViewProjection"), 1, GL_FALSE, inverse.Data());
    SetVec3(sky_.Uniform("uCameraPosition"), view.position);
    SetColor3(sky_.Uniform("uTop"), settings.skyTopColor * brightness_);
    SetColor3(sky_.Uniform("uHorizon"), settings.skyHorizonColor * brightness_);
    // Rows wholly below the horizon would only repeat the clear colour: skip them when the
    // horizon runs across the screen (elevation rising row by row).
    int firstRow = 0;
    float previous = -2;
    bool monotonic = true;
    for (int line = 0; line <= kSkyRows && monotonic; ++line) {
        float highest = -2;
        for (int column = 0; column <= kSkyColumns; ++column) {
            Vec4 h = inverse.Transform({static_cast<float>(column) / kSkyColumns * 2 - 1,
                                        static_cast<float>(line) / kSkyRows * 2 - 1, 1, 1});
            Vec3 d = (h.Xyz() - view.position * h.w) * (h.w < 0 ? -1.0f : 1.0f);
            highest = std::max(highest, d.Normalized().y);
        }
        monotonic = highest >= previous - 1e-4f;
        previous = highest;
        if (highest <= 0) firstRow = line;
    }
    if (!monotonic) firstRow = 0;
    if (firstRow >= kSkyRows) return;
    glBindVertexArray(skyArray_);
    GLsizei first = firstRow * kSkyColumns * 6;
    LR_LOGGED_DRAW(
        "sky", false,
        glDrawElements(GL_TRIANGLES, skyIndexCount_ - first, GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint16_t))));
    ++drawCalls_;
}

}  // namespace lr
