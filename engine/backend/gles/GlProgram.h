#pragma once
// A linked shader program, deleted with the object.

#include <string_view>

#include "engine/backend/gles/Gl.h"

namespace engine::backend {

class GlProgram {
public:
    /// Compiles and links GLSL ES 3.00 sources. Throws std::runtime_error with the driver's log,
    /// naming the program, when either stage fails.
    GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(_program); }
    /// The uniform's location; -1 (ignored by glUniform*) when the driver optimised it out.
    [[nodiscard]] GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

private:
    GLuint _program = 0;
};

/// A buffer or vertex array name, deleted with the object.
class GlBuffer {
public:
    GlBuffer() { glGenBuffers(1, &_name); }
    ~GlBuffer() { glDeleteBuffers(1, &_name); }
    GlBuffer(const GlBuffer&) = delete;
    GlBuffer& operator=(const GlBuffer&) = delete;
    [[nodiscard]] GLuint Name() const { return _name; }

private:
    GLuint _name = 0;
};

class GlVertexArray {
public:
    GlVertexArray() { glGenVertexArrays(1, &_name); }
    ~GlVertexArray() { glDeleteVertexArrays(1, &_name); }
    GlVertexArray(const GlVertexArray&) = delete;
    GlVertexArray& operator=(const GlVertexArray&) = delete;
    void Bind() const { glBindVertexArray(_name); }
    /// Lays out `buffer` as one record of `stride` bytes per instance, read as `count` vec4
    /// attributes at locations 0 to count - 1, and leaves no vertex array bound.
    void BindInstanceRecords(const GlBuffer& buffer, GLuint count, GLsizei stride) const {
        Bind();
        glBindBuffer(GL_ARRAY_BUFFER, buffer.Name());
        for (GLuint location = 0; location < count; ++location) {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
            glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(location * 4 * sizeof(float)));
        }
        glBindVertexArray(0);
    }

private:
    GLuint _name = 0;
};

}  // namespace engine::backend
