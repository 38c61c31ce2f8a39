// GlRenderer: the inputs of a scene's drawing, for the frame signature. Kept beside the drawing
// code: whatever DrawScene, DrawSky, DrawShadows and the mesh batches read must be added here.

#include "platform/render/frame_signature.h"
#include "platform/render/gl_renderer.h"

namespace lr {
namespace {

// The bytes of these are all value: any padding would make equal frames differ.
static_assert(sizeof(InstanceData) == 24 * sizeof(float));
// Nine floats are three of position, two of shape and four of colour, 36 bytes. One added bool
// would make 40 with three bytes of padding, and the build stops here.
static_assert(sizeof(DynamicVertex) == 9 * sizeof(float));
static_assert(sizeof(BlobShadow) == 5 * sizeof(float));
static_assert(sizeof(Mat4) == 16 * sizeof(float));
static_assert(sizeof(Vec3) == 3 * sizeof(float));
static_assert(sizeof(Color) == 4 * sizeof(float));

// The length goes in ahead of the entries, so the end of the opaque list and the start of the
// blended one stay distinct. A batch holds only a range into the instance list; the instance
// contents are added once by AddSceneInputs.
void AddBatches(FrameSignature& signature, const std::vector<DrawBatch>& batches) {
    signature.Add(batches.size());
    for (const DrawBatch& b : batches) {
        signature.AddMesh(b.mesh);
        signature.AddTexture(b.texture);
        signature.Add(b.uvScale.x);
        signature.Add(b.uvScale.y);
        signature.Add(b.blend);
        signature.Add(b.unlit);
        signature.Add(b.fog);
        signature.Add(b.mirrored);
        signature.Add(b.firstInstance);
        signature.Add(b.instanceCount);
    }
}

}  // namespace

void GlRenderer::AddFrameInputs(FrameSignature& signature, int width, int height) const {
    // A size of zero or less enters as 1, so 0 x 0 and 1 x 1 add the same values.
    signature.Add(std::max(width, 1));
    signature.Add(std::max(height, 1));
    signature.Add(brightness_);
}

void GlRenderer::AddClearInputs(FrameSignature& signature, Color color) {
    signature.Add(color);
}

void GlRenderer::AddSceneInputs(FrameSignature& signature, const RenderView& view,
                                const RenderSettings& settings, const RenderQueue& queue,
                                const std::vector<DynamicBatch>& dynamic, size_t dynamicCount) {
    signature.Add(view.viewProjection);
    signature.Add(view.position);
    // Position and forward are needed beside the matrix because the shaders measure fog depth
    // along the forward axis from the camera position.
    signature.Add(view.forward);
    signature.Add(settings.lightDirection);
    signature.Add(settings.lightColor);
    signature.Add(settings.ambientColor);
    signature.Add(settings.skyTopColor);
    signature.Add(settings.skyHorizonColor);
    signature.Add(settings.fog);
    signature.Add(settings.fogColor);
    signature.Add(settings.fogStart);
    signature.Add(settings.fogEnd);
    AddBatches(signature, queue.Opaque());
    AddBatches(signature, queue.Blended());
    signature.AddAll(queue.Instances(), queue.Instances().size());
    signature.AddAll(queue.Shadows(), queue.Shadows().size());
    signature.Add(dynamicCount);
    // Entries from dynamicCount on are not drawn and stay out. The second bound guards a count
    // larger than the list: 5 with three entries reads three.
    for (size_t i = 0; i < dynamicCount && i < dynamic.size(); ++i) {
        const DynamicBatch& b = dynamic[i];
        signature.Add(b.blend);
        signature.Add(b.depthTest);
        signature.AddAll(b.vertices, b.vertices.size());
    }
}

}  // namespace lr
