#pragma once
// GPU copies of meshes and textures for one GL context.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/render/gl.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace lr {

/// GL names whose CPU owners died; deleted by their device on its context at the next frame.
/// Shared with every GPU copy so a mesh may die anywhere, even after its device.
struct GlGarbage {
    std::mutex mutex;
    std::vector<GLuint> buffers, vertexArrays, textures;
};

/// Vertex layout of uploaded meshes (attribute locations used by every mesh shader).
enum GlMeshAttribute : GLuint {
    kAttribPosition = 0,
    kAttribNormal = 1,
    kAttribUv = 2,
    kAttribColor = 3,
    kAttribInstanceModel = 4,  ///< four columns: 4..7
    kAttribInstanceColor = 8,
    kAttribInstanceEmission = 9,
};

}  // namespace lr

/// The GPU copy of a mesh: vertex array with its buffers, uploaded by GlDevice::Prepare.
struct lr::Mesh::GpuState {
    GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    /// Vertices in the buffer: the mesh's, each distinct one once (see WeldVertices).
    GLsizei vertexCount = 0;
    /// Length of the longest triangle edge, in mesh units (decides where fog is evaluated).
    float longestEdge = 0;
    uint64_t version = 0;
    std::shared_ptr<GlGarbage> owner;
    ~GpuState();
};

/// The GPU copy of a texture, uploaded by GlDevice::TextureName.
struct lr::Texture::GpuState {
    GLuint name = 0;
    uint64_t version = 0;
    std::shared_ptr<GlGarbage> owner;
    ~GpuState();
};

namespace lr {

/// Uploads `image` (valid) into the texture bound to GL_TEXTURE_2D as RGBA8 level 0, plus,
/// when `mipmaps`, every smaller level down to 1x1, each the 2x2 box average of the one above.
/// The levels are made on the CPU: llvmpipe renders glGenerateMipmap, after which its scenes
/// count the texture as a render target and every later bind of it waits for the rasteriser
/// to finish all queued drawing. Returns the number of levels uploaded.
int UploadTexture2D(const Image& image, bool mipmaps);

/// Uploads meshes and textures on first use and again when their Version() changes. Make,
/// use and destroy it with its GL context current on the frame-loop thread.
class GlDevice {
  public:
    GlDevice();
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    /// The mesh's GPU copy, uploaded now if missing or stale; nullptr for a mesh without
    /// triangles. The copy's vertex array has attributes 0..3 set up. A mesh with a rebuild
    /// function lets its lists go after the upload (Mesh::ReleaseData).
    const Mesh::GpuState* Prepare(const Mesh& mesh);
    /// The GL texture name for `texture`, uploaded now if missing or stale; a 1x1 white
    /// texture for none or an empty image.
    GLuint TextureName(const Texture* texture);
    GLuint WhiteTexture() const { return white_; }
    /// Deletes GL objects of meshes and textures destroyed since the last call.
    void CollectGarbage();
    /// Mesh and texture uploads made since the device was created (for tests and stats).
    int UploadCount() const { return uploads_; }

  private:
    std::shared_ptr<GlGarbage> garbage_ = std::make_shared<GlGarbage>();
    GLuint white_ = 0;
    int uploads_ = 0;
    std::vector<uint8_t> staging_;
};

}  // namespace lr
