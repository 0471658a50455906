// A compiled and linked OpenGL ES 2 shader program (GLSL ES 1.00, so WebGL 1 runs it too).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class GlShader {
  public:
    /// Compiles and links `vertex` and `fragment`, binding each attribute name to its position
    /// in `attributes`. Needs a current GL context. On failure logs the compiler's message with
    /// `name` and stays invalid (Valid() false, Use() does nothing).
    GlShader(std::string name, std::string_view vertex, std::string_view fragment,
             const std::vector<std::string>& attributes);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    [[nodiscard]] bool Valid() const { return _program != 0; }
    /// Makes the program current.
    void Use() const;
    /// The location of uniform `uniform`, or -1 (logged) when the program has none of that name.
    [[nodiscard]] int Uniform(const char* uniform) const;

  private:
    unsigned Compile(unsigned type, std::string_view source);

    std::string _name;
    unsigned _program = 0;
};

}  // namespace engine
