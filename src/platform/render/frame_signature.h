#pragma once
// What decides a frame's picture, kept from one drawn frame to the next, so a frame that would
// draw exactly the picture on screen can be left undrawn.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace lr {

class Mesh;
class Texture;

/// The inputs of one frame's drawing, byte for byte, compared with those of the last drawn
/// frame as they are added. Each renderer adds everything its GL calls would read (sizes,
/// camera, instance data, vertices, uniforms, and the identity and version of every mesh and
/// texture) before it issues any of them. Comparing costs a read of each input; a frame that
/// differs writes its inputs over the old ones, so the next frame compares with it.
/// Anything whose effect on the picture cannot be told from its inputs calls ForceDraw.
class FrameSignature {
  public:
    /// Starts a frame's inputs.
    void Begin();
    /// Adds raw bytes.
    void AddBytes(const void* data, size_t size);
    /// Adds a value whose bytes are all value (no padding: the types used are checked).
    template <typename T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(&value, sizeof value);
    }
    /// Adds the elements of a vector of such values, and their count.
    template <typename T>
    void AddAll(const std::vector<T>& values, size_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        Add(count);
        AddBytes(values.data(), count * sizeof(T));
    }
    /// Adds a mesh's identity: its address and content version (none: zeros).
    void AddMesh(const Mesh* mesh);
    /// Adds a texture's identity: its address, content version, whether it has pixels to draw,
    /// and its filter, wrap and mipmaps (none: zeros).
    void AddTexture(const Texture* texture);
    /// Marks this frame as one to draw whatever its inputs.
    void ForceDraw() { forced_ = true; }
    /// True once this frame was marked to be drawn whatever its inputs.
    bool Forced() const { return forced_; }
    /// True while the inputs added so far equal the last drawn frame's and nothing forced a
    /// draw: a renderer that already knows the frame will be drawn may start drawing.
    bool SameSoFar() const { return same_ && !forced_; }
    /// Ends the frame's inputs: true when they equal the last drawn frame's, byte for byte, and
    /// no one forced a draw. Otherwise this frame's inputs are the ones the next frame meets.
    bool End();
    /// Bytes the last frame added.
    size_t Size() const { return bytes_.size(); }
    /// Forgets the inputs: the next frame draws.
    void Reset();

  private:
    std::vector<unsigned char> bytes_;
    size_t used_ = 0;
    bool same_ = false;
    bool forced_ = false;
    bool known_ = false;  // false until a frame was drawn (or after Reset)
};

}  // namespace lr
