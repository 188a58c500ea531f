#pragma once
// SDL2_ttf's and fontconfig's entry points, resolved at run time on desktop builds: the two
// libraries and the ten they pull in (FreeType, HarfBuzz, GLib, ...) are loaded only when a glyph
// has to be rasterised or the system's font looked up, which a warm start with a glyph cache
// never does. Builds that link the libraries instead (PD_LINK_TEXT_LIBRARIES, e.g. Android) fill
// the same tables from the linked symbols. The headers give the types only.

#include <memory>
#include <string>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

namespace eng {

/// The files looked for; an Android build links SDL2_ttf into the app and has no fontconfig.
struct TextLibraryFiles {
  std::string ttf = "libSDL2_ttf-2.0.so.0";
  std::string fontconfig = "libfontconfig.so.1";
};

/// The SDL2_ttf calls the font makes, each typed as the header declares it.
struct TtfApi {
  decltype(&::TTF_WasInit) WasInit = nullptr;
  decltype(&::TTF_Init) Init = nullptr;
  decltype(&::TTF_OpenFont) OpenFont = nullptr;
  decltype(&::TTF_CloseFont) CloseFont = nullptr;
  decltype(&::TTF_SetFontHinting) SetFontHinting = nullptr;
  decltype(&::TTF_FontAscent) FontAscent = nullptr;
  decltype(&::TTF_FontDescent) FontDescent = nullptr;
  decltype(&::TTF_FontLineSkip) FontLineSkip = nullptr;
  decltype(&::TTF_GlyphIsProvided32) GlyphIsProvided32 = nullptr;
  decltype(&::TTF_GlyphMetrics32) GlyphMetrics32 = nullptr;
  decltype(&::TTF_RenderGlyph32_Blended) RenderGlyph32_Blended = nullptr;
  decltype(&::TTF_GetFontKerningSizeGlyphs32) GetFontKerningSizeGlyphs32 = nullptr;
};

/// The fontconfig calls of the system font lookup.
struct FontconfigApi {
  decltype(&::FcInit) Init = nullptr;
  decltype(&::FcNameParse) NameParse = nullptr;
  decltype(&::FcConfigSubstitute) ConfigSubstitute = nullptr;
  decltype(&::FcDefaultSubstitute) DefaultSubstitute = nullptr;
  decltype(&::FcFontMatch) FontMatch = nullptr;
  decltype(&::FcPatternGetString) PatternGetString = nullptr;
  decltype(&::FcPatternDestroy) PatternDestroy = nullptr;
};

class TextLibrary {
 public:
  /// Loads SDL2_ttf and resolves its calls; null with `error` set when the file is missing or
  /// lacks one of them. Loading an already loaded library only takes a reference.
  static std::unique_ptr<TextLibrary> OpenTtf(const TextLibraryFiles& files, std::string& error);
  /// The same for fontconfig.
  static std::unique_ptr<TextLibrary> OpenFontconfig(const TextLibraryFiles& files,
                                                     std::string& error);
  ~TextLibrary();
  TextLibrary(const TextLibrary&) = delete;
  TextLibrary& operator=(const TextLibrary&) = delete;

  /// Filled by OpenTtf only.
  const TtfApi& ttf() const { return ttf_; }
  /// Filled by OpenFontconfig only.
  const FontconfigApi& fontconfig() const { return fontconfig_; }

 private:
  TextLibrary() = default;
  void* handle_ = nullptr;
  TtfApi ttf_;
  FontconfigApi fontconfig_;
};

}  // namespace eng
