// The baselines of the start-up, memory and CPU figures in bench/README.md: a bare SDL2 +
// OpenGL ES 3 program with a plain 540x960 window (no multisampling, no depth buffer asked for).
// Without arguments it clears, presents twice and exits, printing "first frame presented" and
// "second frame presented" when PD_REPORT_FIRST_FRAME is set, the lines the game prints.
// With `--gradient SECONDS` it draws a full-screen vertical gradient at the display's rate
// (vsync, or a sleeping 60 Hz cap without it) for that long: the cheapest honest menu.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* kVertex = R"(#version 300 es
out float vT;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  vT = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kFragment = R"(#version 300 es
precision mediump float;
in float vT;
out vec4 color;
void main() { color = vec4(mix(vec3(0.55, 0.82, 1.0), vec3(0.16, 0.36, 0.92), vT), 1.0); }
)";

GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  return s;
}

void Report(const char* line) {
  if (const char* flag = std::getenv("PD_REPORT_FIRST_FRAME"); flag && *flag) {
    std::fputs(line, stdout);
    std::fflush(stdout);
  }
}

// Draws the gradient until `seconds` pass or the window closes.
void DrawGradient(SDL_Window* window, double seconds) {
  GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
  glLinkProgram(program);
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  // Like the game's window: the offscreen and dummy drivers accept a swap interval but never wait.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool virtualDriver =
      driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  const bool vsync =
      !virtualDriver && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
  if (!vsync) SDL_GL_SetSwapInterval(0);
  const Uint64 freq = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
  Uint64 next = start;
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) return;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (static_cast<double>(now - start) / static_cast<double>(freq) >= seconds) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glUseProgram(program);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    SDL_GL_SwapWindow(window);
    if (!vsync) {
      next += freq / 60;
      const Uint64 after = SDL_GetPerformanceCounter();
      if (next > after)
        SDL_Delay(static_cast<Uint32>((next - after) * 1000 / freq));
      else
        next = after;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  double gradientSeconds = -1;
  if (argc == 3 && std::strcmp(argv[1], "--gradient") == 0) gradientSeconds = std::atof(argv[2]);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    std::fprintf(stderr, "SDL_GL_CreateContext: %s\n", SDL_GetError());
    return 1;
  }
  glClearColor(0.45f, 0.75f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  Report("first frame presented\n");
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  Report("second frame presented\n");
  if (gradientSeconds > 0) DrawGradient(window, gradientSeconds);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
