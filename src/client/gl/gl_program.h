#pragma once
// A linked GLSL ES 3.00 program made from a vertex and a fragment shader's source. Compile and
// link faults come back as text (the stage and the driver's log), never as a half-made program.
#include <optional>
#include <string>
#include <string_view>

#include "client/gl/gl.h"

namespace client::gl {

class Program {
public:
    // Null with `why` filled when either stage fails to compile or the program fails to link.
    static std::optional<Program> build(std::string_view vertexSource,
                                        std::string_view fragmentSource, std::string* why);

    Program(Program&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    Program& operator=(Program&& other) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }
    // -1 when the program has no such uniform (or the driver dropped an unused one).
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    explicit Program(GLuint id) : id_(id) {}
    GLuint id_ = 0;
};

}  // namespace client::gl
