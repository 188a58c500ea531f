#pragma once
// The OpenGL ES 3.0 API and the small helpers every pass uses: compiling programs and looking up
// uniforms. Only src/engine/render/gl includes this.

#include <GLES3/gl3.h>

#include <string>

namespace eng::gl {

/// Compiles and links a program from `#version 300 es` sources; 0 (with a log line) on failure.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

/// Logs any pending GL error with a label; true if there was one.
bool CheckError(const char* where);

}  // namespace eng::gl
