#pragma once
// A picture of the scene with its depth, kept on the GPU between frames: the still part of the
// scene behind a menu is drawn into it once and put back on the screen each frame.

#include <vector>

#include "platform/render/gl.h"
#include "platform/render/gl_program.h"
#include "platform/render/still_scene.h"

namespace lr {

/// An offscreen colour and depth buffer of the frame's size. Make, use and destroy it with its
/// context current, on the frame-loop thread.
class GlBackdrop {
  public:
    GlBackdrop() = default;
    ~GlBackdrop();
    GlBackdrop(const GlBackdrop&) = delete;
    GlBackdrop& operator=(const GlBackdrop&) = delete;

    /// Draws from now on go into the backdrop, of `width` x `height` pixels (made or resized
    /// as needed). False when it cannot be made; the frame's framebuffer stays bound then.
    bool Begin(int width, int height);
    /// Ends the drawing of the backdrop (keeping a copy of its depth that frames can sample
    /// without waiting) and binds the frame's framebuffer again.
    void End();
    /// Clears the framebuffer bound now and draws the backdrop's colour over all of it, and its
    /// depth within `depthRects` (elsewhere the depth stays cleared: nothing drawn there later
    /// may be hidden by the still scene). Plain draws (a copy would wait for the rasteriser to
    /// finish the frame before). Leaves blending off, depth test (less or equal) and writes
    /// on, no program or vertex array bound.
    void Show(const std::vector<PixelRect>& depthRects);
    /// Frees the GPU memory; Begin makes it again.
    void Release();
    bool Made() const { return framebuffer_ != 0; }

  private:
    bool Make(int width, int height);

    GlProgram colorProgram_, depthProgram_, packProgram_;
    bool programTried_ = false;
    GLuint framebuffer_ = 0, copyFramebuffer_ = 0, color_ = 0, depth_ = 0, depthCopy_ = 0;
    GLuint vertexArray_ = 0;
    GLint target_ = 0;  ///< the frame's framebuffer, as bound at Begin
    int width_ = 0, height_ = 0;
};

}  // namespace lr
