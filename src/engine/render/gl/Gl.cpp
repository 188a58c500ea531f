/*
 * Turns shader sources into linked GL programs and logs GL errors. BuildProgram asks ProgramCache
 * first, compiles and links only when that gives 0, then hands the new program to the cache.
 * Failures at each stage are logged, clean up their GL objects and come back as 0.
 */
#include "engine/render/gl/Gl.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/gl/ProgramCache.h"

namespace eng::gl {
namespace {

GLuint Compile(const char* name, GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra zero byte keeps the text terminated even when the driver reports a length of 0,
    // which then logs as an empty message.
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    Log::Error("shader '{}' ({}) failed to compile: {}", name,
               type == GL_VERTEX_SHADER ? "vertex" : "fragment", text.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint CompileAndLink(const char* name, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  // Compiled even if the vertex shader failed, so one run logs the errors of both.
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only marks an attached shader for deletion; it goes when the program does, so neither
  // outcome below has to free it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    Log::Error("shader '{}' failed to link: {}", name, text.data());
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace

GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
  if (GLuint cached = ProgramCache::Load(name, vertexSource, fragmentSource)) return cached;
  GLuint program = CompileAndLink(name, vertexSource, fragmentSource);
  if (program) ProgramCache::Store(program, name, vertexSource, fragmentSource);
  return program;
}

bool CheckError(const char* where) {
  GLenum err = glGetError();
  if (err == GL_NO_ERROR) return false;
  Log::Error("GL error 0x{:x} in {}", err, where);
  // Clears any further error flags, unlogged, so the next CheckError does not blame its own label
  // for them.
  while (glGetError() != GL_NO_ERROR) {
  }
  return true;
}

}  // namespace eng::gl
