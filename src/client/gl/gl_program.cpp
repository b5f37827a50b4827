/*
 * Builds a GL program in two stages and hands it out as a move-only owner of the GL id. Each
 * shader is compiled on its own, both are linked, and the first stage to fail ends the build with
 * its driver log as the reason. The shader objects are released on each path, so only the program
 * id outlives the build.
 */
#include "client/gl/gl_program.h"

#include <utility>
#include <vector>

namespace client::gl {
namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte is kept, so an empty log still reads as an empty C string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return text.data();
}

GLuint compile(GLenum stage, std::string_view source, std::string* why) {
    const GLuint shader = glCreateShader(stage);
    const GLchar* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    // The length is passed explicitly because a string_view need not end in a zero byte.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    // The log belongs to the shader object, so it is read before the delete below.
    if (why)
        *why = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               " shader does not compile: " + shaderLog(shader);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::optional<Program> Program::build(std::string_view vertexSource,
                                      std::string_view fragmentSource, std::string* why) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, why);
    if (!vertex) return std::nullopt;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, why);
    if (!fragment) {
        glDeleteShader(vertex);
        return std::nullopt;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The program keeps what it needs; the shader objects can go now.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (why) *why = "program does not link: " + programLog(program);
        glDeleteProgram(program);
        return std::nullopt;
    }
    return Program(program);
}

Program& Program::operator=(Program&& other) noexcept {
    if (this != &other) {
        // The program held so far is freed first; the other object is then left with id 0, which
        // its destructor skips.
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

}  // namespace client::gl
