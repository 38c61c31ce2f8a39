/*
 * Turns a pair of GLSL sources into a linked program and owns its GL name. Build compiles both
 * stages, links them and replaces the held program only once the new one has linked, so a failed
 * rebuild leaves the old one usable.
 */
#include "platform/render/gl_program.h"

#include <vector>

#include "platform/render/draw_state_log.h"
#include "platform/system/log.h"

namespace lr {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so an empty log still reads as an empty string.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string s(text.data());
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

// Returns 0 on failure, having logged the reason and deleted the shader, so Build has only the
// other stage to clean up.
GLuint Compile(const char* name, GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Logf("shader '%s' (%s) does not compile: %s", name,
             type == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = vs ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are merely marked here and go with the program, so this serves both link
    // outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Logf("shader '%s' does not link: %s", name, InfoLog(program, true).c_str());
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    DrawStateLog::NameProgram(id_, name);
    return true;
}

// Needs a successful Build first: on program 0 GL raises an error and returns -1.
GLint GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(id_, name);
}

}  // namespace lr
