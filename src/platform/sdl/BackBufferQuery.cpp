#include "platform/sdl/BackBufferQuery.h"

#include <dlfcn.h>

#include <cstring>
#include <initializer_list>

// Only the constants and types; the calls are looked up in the libraries SDL already loaded.
#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace platform {
namespace {

constexpr int kGlxScreen = 0x800C;         // GLX_SCREEN
constexpr int kGlxBackBufferAge = 0x20F4;  // GLX_BACK_BUFFER_AGE_EXT
constexpr int kUntouched = -0x7fff;        // a value no query answers with

// A library SDL has opened for its GL context; never loads one that is not there already.
void* Loaded(std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (void* lib = dlopen(name, RTLD_LAZY | RTLD_NOLOAD)) return lib;
  return nullptr;
}

template <typename Fn>
Fn Symbol(void* lib, const char* name) {
  return reinterpret_cast<Fn>(dlsym(lib, name));
}

// Extension lists are names separated by spaces; one name may begin another.
bool HasName(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

}  // namespace

BackBufferQuery BackBufferQuery::ForCurrentContext() {
  BackBufferQuery q;
  if (!FindEgl(q)) FindGlx(q);
  return q;
}

bool BackBufferQuery::FindEgl(BackBufferQuery& q) {
  void* lib = Loaded({"libEGL.so.1", "libEGL.so"});
  if (!lib) return false;
  auto getContext = Symbol<EglGetCurrent>(lib, "eglGetCurrentContext");
  auto getDisplay = Symbol<EglGetCurrent>(lib, "eglGetCurrentDisplay");
  auto getSurface = Symbol<EglGetCurrentSurface>(lib, "eglGetCurrentSurface");
  auto querySurface = Symbol<EglQuerySurface>(lib, "eglQuerySurface");
  auto queryString = Symbol<const char* (*)(void*, int)>(lib, "eglQueryString");
  if (!getContext || !getDisplay || !getSurface || !querySurface || !queryString) return false;
  if (getContext() == EGL_NO_CONTEXT) return false;  // the context is someone else's (GLX)
  void* display = getDisplay();
  void* surface = getSurface(EGL_DRAW);
  if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
  q.eglGetCurrentDisplay_ = getDisplay;
  q.eglGetCurrentSurface_ = getSurface;
  q.eglQuerySurface_ = querySurface;
  // Only a pbuffer answers EGL_LARGEST_PBUFFER; a pbuffer has one buffer, which a swap leaves.
  int largest = kUntouched;
  querySurface(display, surface, EGL_LARGEST_PBUFFER, &largest);
  int behaviour = 0;
  querySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour);
  if (largest != kUntouched) {
    q.kind_ = Kind::Preserved;
    q.how_ = "EGL pbuffer: one buffer, kept across swaps";
  } else if (behaviour == EGL_BUFFER_PRESERVED) {
    q.kind_ = Kind::Preserved;
    q.how_ = "EGL window, swap behaviour preserved";
  } else if (HasName(queryString(display, EGL_EXTENSIONS), "EGL_EXT_buffer_age") ||
             HasName(queryString(display, EGL_EXTENSIONS), "EGL_KHR_partial_update")) {
    q.kind_ = Kind::EglAge;
    q.how_ = "EGL buffer age";
  }
  return true;
}

bool BackBufferQuery::FindGlx(BackBufferQuery& q) {
  void* lib = Loaded({"libGL.so.1", "libGLX.so.0", "libGL.so"});
  if (!lib) return false;
  auto getContext = Symbol<void* (*)()>(lib, "glXGetCurrentContext");
  auto getDisplay = Symbol<GlxGetCurrentDisplay>(lib, "glXGetCurrentDisplay");
  auto getDrawable = Symbol<GlxGetCurrentDrawable>(lib, "glXGetCurrentDrawable");
  auto queryContext = Symbol<int (*)(void*, void*, int, int*)>(lib, "glXQueryContext");
  auto extensions = Symbol<const char* (*)(void*, int)>(lib, "glXQueryExtensionsString");
  auto queryDrawable = Symbol<GlxQueryDrawable>(lib, "glXQueryDrawable");
  if (!getContext || !getDisplay || !getDrawable || !queryContext || !extensions || !queryDrawable)
    return false;
  void* context = getContext();
  void* display = getDisplay();
  if (!context || !display || !getDrawable()) return false;
  int screen = 0;
  if (queryContext(display, context, kGlxScreen, &screen) != 0) return false;
  // Asking for the age where the extension is missing is an X error, which ends the program.
  if (!HasName(extensions(display, screen), "GLX_EXT_buffer_age")) return true;
  q.glxGetCurrentDisplay_ = getDisplay;
  q.glxGetCurrentDrawable_ = getDrawable;
  q.glxQueryDrawable_ = queryDrawable;
  q.kind_ = Kind::GlxAge;
  q.how_ = "GLX buffer age";
  return true;
}

int BackBufferQuery::Age() const {
  switch (kind_) {
    case Kind::Preserved:
      return 1;
    case Kind::EglAge: {
      int age = 0;
      if (!eglQuerySurface_(eglGetCurrentDisplay_(), eglGetCurrentSurface_(EGL_DRAW),
                            EGL_BUFFER_AGE_EXT, &age))
        return 0;
      return age > 0 ? age : 0;
    }
    case Kind::GlxAge: {
      unsigned age = 0;
      glxQueryDrawable_(glxGetCurrentDisplay_(), glxGetCurrentDrawable_(), kGlxBackBufferAge, &age);
      return static_cast<int>(age);
    }
    case Kind::Unknown:
      break;
  }
  return 0;
}

}  // namespace platform
