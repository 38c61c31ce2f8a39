#pragma once

#include <string>

#include "platform/render/gl.h"

namespace lr {

/// A linked GLSL ES program. Build with the GL context current; destroyed with it.
class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links `vertexSource` and `fragmentSource`. On failure logs one line with
    /// the compiler's message (prefixed by `name`) and returns false.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    /// Location of uniform `name` (-1 when the compiler dropped it).
    GLint Uniform(const char* name) const;
    void Use() const { glUseProgram(id_); }
    /// Drops the program without deleting it, for when its GL context is already gone.
    void Forget() { id_ = 0; }
    GLuint Id() const { return id_; }

  private:
    GLuint id_ = 0;
};

}  // namespace lr
