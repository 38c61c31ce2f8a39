/*
 * Compares a frame's inputs with the previous frame's in one buffer: Begin rewinds, the Add calls
 * step over matching bytes or overwrite from the first mismatch, and End gives the verdict.
 */
#include "platform/render/frame_signature.h"

#include <cstring>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace lr {

void FrameSignature::Begin() {
    used_ = 0;
    same_ = known_;
    forced_ = false;
}

void FrameSignature::AddBytes(const void* data, size_t size) {
    // An empty vector's data() may be null, which memcmp and memcpy must not receive even for zero
    // bytes.
    if (size == 0) return;
    if (same_ && used_ + size <= bytes_.size() &&
        std::memcmp(bytes_.data() + used_, data, size) == 0) {
        used_ += size;
        return;
    }
    // From the first difference on, the bytes are this frame's.
    same_ = false;
    if (bytes_.size() < used_ + size) bytes_.resize(used_ + size);
    std::memcpy(bytes_.data() + used_, data, size);
    used_ += size;
}

void FrameSignature::AddMesh(const Mesh* mesh) {
    const void* address = mesh;
    Add(address);
    Add(mesh ? mesh->Version() : uint64_t{0});
}

void FrameSignature::AddTexture(const Texture* texture) {
    const void* address = texture;
    Add(address);
    Add(texture ? texture->Version() : uint64_t{0});
    Add(texture && texture->HasPixels());
    // Sampling: read at every draw, not only when the pixels are uploaded.
    Add(texture ? texture->filter : TextureFilter::Linear);
    Add(texture ? texture->wrap : TextureWrap::Repeat);
    Add(texture && texture->mipmaps);
}

bool FrameSignature::End() {
    // The length test catches a frame that stops early: 8 matching bytes against 12 stored leave
    // same_ true.
    bool same = same_ && used_ == bytes_.size() && !forced_;
    bytes_.resize(used_);
    known_ = true;
    return same;
}

void FrameSignature::Reset() {
    bytes_.clear();
    used_ = 0;
    // Otherwise a frame without inputs would match the emptied buffer, 0 bytes against 0.
    known_ = false;
}

}  // namespace lr
