/*
 * Keeps GL copies of meshes and textures in step with their CPU data. Prepare and TextureName
 * store the copy in the asset itself, stamped with the device's garbage list as owner and the
 * asset's version, and upload again when either stamp differs. When a copy dies, its destructor
 * puts the GL names on the owner's list under the mutex, and CollectGarbage deletes them later
 * with the context current. Names thus travel from asset to list to GL, and the shared list
 * outlives the device while copies still point at it.
 */
#include "platform/render/gl_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/draw_state_log.h"
#include "platform/render/vertex_weld.h"
#include "platform/system/log.h"

namespace lr {
namespace {

// Interleaved mesh vertex: position, normal, uv as floats, colour as normalised bytes.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
// 12 + 12 + 8 + 4 bytes, so there is no padding. The attribute offsets, the buffer sizes and the
// raw-byte view handed to WeldVertices rest on this layout.
static_assert(sizeof(PackedVertex) == 36);

// Rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
// Clamping comes first because converting an out-of-range float to a byte is undefined.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

// Acts on the texture bound to GL_TEXTURE_2D, so the caller binds first. hasMipmaps must match
// what was uploaded: a mipmap filter on a larger texture with only level 0 leaves it incomplete,
// and it samples as black.
void ApplySampling(const Texture& t, bool hasMipmaps) {
    GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    bool nearest = t.filter == TextureFilter::Nearest;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    GLint minFilter = nearest ? GL_NEAREST : GL_LINEAR;
    if (hasMipmaps) minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
}

}  // namespace

int UploadTexture2D(const Image& image, bool mipmaps) {
    // Rows in rgba are packed without padding, and this holds GL to that whatever alignment was
    // set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    int levels = 1;
    GLint texture = 0;
    // The caller passes no name, so the bound one is read back for the log.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    if (!mipmaps) {
        DrawStateLog::NoteTexture(static_cast<GLuint>(texture), image.width, image.height, levels);
        return levels;
    }
    Image level;
    const Image* above = &image;
    // A 4x2 image adds 2x1 and 1x1, three levels in all. From the second round on, above points at
    // level itself, which works because Halved finishes its result before the assignment replaces
    // the source.
    while (above->width > 1 || above->height > 1) {
        level = above->Halved();
        glTexImage2D(GL_TEXTURE_2D, levels++, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.rgba.data());
        above = &level;
    }
    DrawStateLog::NoteTexture(static_cast<GLuint>(texture), image.width, image.height, levels);
    return levels;
}

// Makes no GL call, since the last reference may go on another thread or with no context current.
// Vertex and index buffers share one list because glDeleteBuffers takes both. A state without an
// owner has nowhere to send its names and is skipped.
Mesh::GpuState::~GpuState() {
    if (!owner) return;
    std::lock_guard<std::mutex> lock(owner->mutex);
    if (vertexArray) owner->vertexArrays.push_back(vertexArray);
    if (vertexBuffer) owner->buffers.push_back(vertexBuffer);
    if (indexBuffer) owner->buffers.push_back(indexBuffer);
}

Texture::GpuState::~GpuState() {
    if (!owner || !name) return;
    std::lock_guard<std::mutex> lock(owner->mutex);
    owner->textures.push_back(name);
}

GlDevice::GlDevice() {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlDevice::~GlDevice() {
    // Must run before the lock below is taken: CollectGarbage locks the same mutex, which is not
    // recursive.
    CollectGarbage();
    glDeleteTextures(1, &white_);
    // Copies still held by live meshes are released with the context; forget them here so
    // their destructors do not queue names for a device that is gone.
    std::lock_guard<std::mutex> lock(garbage_->mutex);
    garbage_->buffers.clear();
    garbage_->vertexArrays.clear();
    garbage_->textures.clear();
}

void GlDevice::CollectGarbage() {
    std::lock_guard<std::mutex> lock(garbage_->mutex);
    auto& g = *garbage_;
    if (!g.buffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(g.buffers.size()), g.buffers.data());
    if (!g.vertexArrays.empty())
        glDeleteVertexArrays(static_cast<GLsizei>(g.vertexArrays.size()), g.vertexArrays.data());
    if (!g.textures.empty())
        glDeleteTextures(static_cast<GLsizei>(g.textures.size()), g.textures.data());
    // Without this the next call would delete the same names again, and GL may have handed them
    // out anew by then.
    g.buffers.clear();
    g.vertexArrays.clear();
    g.textures.clear();
}

const Mesh::GpuState* GlDevice::Prepare(const Mesh& shared) {
    if (shared.TriangleCount() == 0 || shared.VertexCount() == 0) return nullptr;
    // A mesh whose triangles were all dropped still counts as current here, so it yields nullptr
    // without being uploaded and logged again on each call.
    if (shared.gpu && shared.gpu->owner == garbage_ && shared.gpu->version == shared.Version())
        return shared.gpu->indexCount > 0 ? shared.gpu.get() : nullptr;
    // A mesh whose lists were let go is uploaded from a copy its rebuild function makes.
    std::shared_ptr<Mesh> rebuilt;
    // rebuilt is declared outside the call so that a copy made there stays alive as long as mesh
    // refers to it.
    const Mesh& mesh = shared.UploadSource(rebuilt);
    if (mesh.indices.empty() || mesh.positions.empty()) return nullptr;
    if (!shared.gpu || shared.gpu->owner != garbage_) {
        // A copy made on another context is useless here; its names go back to that context.
        auto state = std::make_shared<Mesh::GpuState>();
        state->owner = garbage_;
        glGenVertexArrays(1, &state->vertexArray);
        glGenBuffers(1, &state->vertexBuffer);
        glGenBuffers(1, &state->indexBuffer);
        glBindVertexArray(state->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, state->vertexBuffer);
        // The vertex array records this binding, so it must be bound first. The branch for an
        // existing copy therefore gets its index buffer back with the array, but has to bind
        // GL_ARRAY_BUFFER itself, which the array does not record.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state->indexBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
        glEnableVertexAttribArray(kAttribPosition);
        glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(PackedVertex, position)));
        glEnableVertexAttribArray(kAttribNormal);
        glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
        glEnableVertexAttribArray(kAttribUv);
        glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
        glEnableVertexAttribArray(kAttribColor);
        glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(PackedVertex, color)));
        shared.gpu = std::move(state);
    } else {
        glBindVertexArray(shared.gpu->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, shared.gpu->vertexBuffer);
    }

    size_t n = mesh.positions.size();
    staging_.resize(n * sizeof(PackedVertex));
    auto* out = reinterpret_cast<PackedVertex*>(staging_.data());
    for (size_t i = 0; i < n; ++i) {
        PackedVertex& v = out[i];
        Vec3 p = mesh.positions[i];
        // Attribute lists may be shorter than positions or empty; vertices past their end get an
        // up normal, zero uv and white.
        Vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vec3::Up();
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        v = {{p.x, p.y, p.z},
             {nrm.x, nrm.y, nrm.z},
             {uv.x, uv.y},
             {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
    }
    // Indices past the vertex range would read outside the buffer: drop such triangles.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    float longest2 = 0;
    // A trailing one or two indices form no triangle: with 7 indices the loop stops after i = 3
    // and one is reported as dropped.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        indices.insert(indices.end(), {a, b, c});
        const Vec3 &pa = mesh.positions[a], &pb = mesh.positions[b], &pc = mesh.positions[c];
        // Compares squares and takes one root at the end: sides 3, 4 and 5 leave 25, stored as 5.
        // Dropped triangles do not count.
        longest2 = std::max({longest2, (pb - pa).LengthSquared(), (pc - pb).LengthSquared(),
                             (pa - pc).LengthSquared()});
    }
    if (indices.size() != mesh.indices.size())
        Logf("mesh '%s': %zu triangle indices out of range or incomplete were dropped",
             mesh.name.c_str(), mesh.indices.size() - indices.size());
    // The rasteriser shades a vertex once per index it meets in a draw's window, so the
    // corners that fans and caps repeat (every face has vertices of its own) are shared here.
    size_t kept = WeldVertices(staging_.data(), sizeof(PackedVertex), n, indices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kept * sizeof(PackedVertex)),
                 staging_.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding does not change this mesh's array.
    glBindVertexArray(0);
    Mesh::GpuState& gpu = *shared.gpu;
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.vertexCount = static_cast<GLsizei>(kept);
    gpu.longestEdge = std::sqrt(longest2);
    // The version comes from shared, not from a rebuilt copy, because the check at the top
    // compares against shared.
    gpu.version = shared.Version();
    ++uploads_;
    // Meshes are shared assets made through MeshRef, never const objects: the renderer is
    // the one to say when the lists are on the GPU and may go.
    if (!shared.DataReleased()) const_cast<Mesh&>(shared).ReleaseData();
    return gpu.indexCount > 0 ? &gpu : nullptr;
}

// Binds the texture only when it uploads; a current copy is returned without touching GL, so
// callers must bind the name themselves.
GLuint GlDevice::TextureName(const Texture* texture) {
    if (!texture || !texture->HasPixels()) return white_;
    auto& gpu = texture->gpu;
    if (gpu && gpu->owner == garbage_ && gpu->version == texture->Version()) return gpu->name;
    if (!gpu || gpu->owner != garbage_) {
        auto state = std::make_shared<Texture::GpuState>();
        state->owner = garbage_;
        glGenTextures(1, &state->name);
        gpu = std::move(state);
    }
    const Image& image = texture->Pixels();
    glBindTexture(GL_TEXTURE_2D, gpu->name);
    // A 1x1 image has no smaller level, so it takes the plain filters.
    bool mips = texture->mipmaps && (image.width > 1 || image.height > 1);
    UploadTexture2D(image, mips);
    ApplySampling(*texture, mips);
    gpu->version = texture->Version();
    ++uploads_;
    return gpu->name;
}

}  // namespace lr
