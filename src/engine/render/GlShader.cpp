// Shader compiling and linking with the driver's messages logged.
#include "engine/render/GlShader.h"

#include <GLES2/gl2.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Builds one GL program from a vertex and a fragment source and owns it until destruction. The
// constructor compiles both stages, binds the attribute locations, links, and stores the program
// id only once linking has succeeded. A nonzero id is therefore the one sign of a usable shader,
// and the other public methods test it before they call GL. Failed stages and links are logged
// with the driver's own text, cut of its trailing line ends and terminators.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        if (program) {
            glGetProgramInfoLog(object, length, nullptr, text.data());
        } else {
            glGetShaderInfoLog(object, length, nullptr, text.data());
        }
        while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) {
            text.pop_back();
        }
    }
    return text;
}

}  // namespace

GlShader::GlShader(std::string name, std::string_view vertex, std::string_view fragment,
                   const std::vector<std::string>& attributes)
    : _name(std::move(name)) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    // Both stages are compiled before this test, so one run logs the errors of both. GL ignores
    // deleting id 0, so the stage that failed needs no case of its own.
    if (vs == 0 || fs == 0) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Bound locations take effect at the next link, so this loop has to run before glLinkProgram.
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        glBindAttribLocation(program, static_cast<GLuint>(i), attributes[i].c_str());
    }
    glLinkProgram(program);
    // Shaders still attached are only flagged here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        Log::Error("shader '" + _name + "': link failed: " + InfoLog(program, true));
        glDeleteProgram(program);
        return;
    }
    _program = program;
}

GlShader::~GlShader() {
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

unsigned GlShader::Compile(unsigned type, std::string_view source) {
    const GLuint shader = glCreateShader(type);
    if (shader == 0) {
        Log::Error("shader '" + _name + "': no GL context to compile in");
        return 0;
    }
    const GLchar* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    // The length is passed because a string_view need not end in a terminator.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        Log::Error("shader '" + _name + "': " + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " stage failed to compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void GlShader::Use() const {
    if (_program != 0) {
        glUseProgram(_program);
    }
}

int GlShader::Uniform(const char* uniform) const {
    if (_program == 0) {
        return -1;
    }
    const GLint location = glGetUniformLocation(_program, uniform);
    // GL also gives -1 for a uniform that is declared but that the linker dropped as unused.
    if (location < 0) {
        Log::Error("shader '" + _name + "': no uniform '" + uniform + "'");
    }
    return location;
}

}  // namespace engine
