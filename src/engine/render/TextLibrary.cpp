/*
 * Opens one text library per object and fills that object's table of function pointers, from a
 * shared library at run time or from symbols linked into the program. Both open functions take the
 * same path: Load gives a handle, the new object takes it over, and each PD_TEXT_CALL fills one
 * field. The object is returned only if `missing` is still empty at the end.
 */
#include "engine/render/TextLibrary.h"

#if !defined(PD_LINK_TEXT_LIBRARIES)
#include "engine/core/SharedLibrary.h"
#endif

namespace eng {
namespace {

#if defined(PD_LINK_TEXT_LIBRARIES)
// Linked: every call is the symbol itself, and "opening" cannot fail.
#define PD_TEXT_CALL(table, field, name) table.field = &::name
// The value 1 only has to be non-null to pass the `!handle` checks; nothing dereferences it, and
// Unload ignores it.
void* Load(const std::string&, std::string&) { return reinterpret_cast<void*>(1); }
void Unload(void*) {}
#else
// Relies on locals named `handle` and `missing` where it is expanded; #name makes the lookup
// string, such as "TTF_Init".
#define PD_TEXT_CALL(table, field, name) \
  shared_library::Resolve(handle, #name, table.field, missing)
void* Load(const std::string& file, std::string& error) {
  return shared_library::Open(file, error);
}
void Unload(void* handle) { shared_library::Close(handle); }
#endif

}  // namespace

std::unique_ptr<TextLibrary> TextLibrary::OpenTtf(const TextLibraryFiles& files,
                                                  std::string& error) {
  void* handle = Load(files.ttf, error);
  if (!handle) return nullptr;
  std::unique_ptr<TextLibrary> lib(new TextLibrary());
  // From here the destructor closes the handle, so the early return below needs no clean-up of its
  // own.
  lib->handle_ = handle;
  TtfApi& a = lib->ttf_;
  std::string missing;
  PD_TEXT_CALL(a, WasInit, TTF_WasInit);
  PD_TEXT_CALL(a, Init, TTF_Init);
  PD_TEXT_CALL(a, OpenFont, TTF_OpenFont);
  PD_TEXT_CALL(a, CloseFont, TTF_CloseFont);
  PD_TEXT_CALL(a, SetFontHinting, TTF_SetFontHinting);
  PD_TEXT_CALL(a, FontAscent, TTF_FontAscent);
  PD_TEXT_CALL(a, FontDescent, TTF_FontDescent);
  PD_TEXT_CALL(a, FontLineSkip, TTF_FontLineSkip);
  PD_TEXT_CALL(a, GlyphIsProvided32, TTF_GlyphIsProvided32);
  PD_TEXT_CALL(a, GlyphMetrics32, TTF_GlyphMetrics32);
  PD_TEXT_CALL(a, RenderGlyph32_Blended, TTF_RenderGlyph32_Blended);
  PD_TEXT_CALL(a, GetFontKerningSizeGlyphs32, TTF_GetFontKerningSizeGlyphs32);
  // One unresolved symbol rejects the whole library. Linked builds never write to `missing`, so
  // they never get here.
  if (!missing.empty()) {
    error = files.ttf + " has no " + missing + " (SDL2_ttf 2.0.18 or later is needed)";
    return nullptr;
  }
  return lib;
}

std::unique_ptr<TextLibrary> TextLibrary::OpenFontconfig(const TextLibraryFiles& files,
                                                         std::string& error) {
  void* handle = Load(files.fontconfig, error);
  if (!handle) return nullptr;
  std::unique_ptr<TextLibrary> lib(new TextLibrary());
  lib->handle_ = handle;
  FontconfigApi& a = lib->fontconfig_;
  std::string missing;
  PD_TEXT_CALL(a, Init, FcInit);
  PD_TEXT_CALL(a, NameParse, FcNameParse);
  PD_TEXT_CALL(a, ConfigSubstitute, FcConfigSubstitute);
  PD_TEXT_CALL(a, DefaultSubstitute, FcDefaultSubstitute);
  PD_TEXT_CALL(a, FontMatch, FcFontMatch);
  PD_TEXT_CALL(a, PatternGetString, FcPatternGetString);
  PD_TEXT_CALL(a, PatternDestroy, FcPatternDestroy);
  if (!missing.empty()) {
    error = files.fontconfig + " has no " + missing;
    return nullptr;
  }
  return lib;
}

#undef PD_TEXT_CALL

TextLibrary::~TextLibrary() {
  // Pointers copied from the tables must not be called after this, as closing the handle may unmap
  // their code.
  if (handle_) Unload(handle_);
}

}  // namespace eng
