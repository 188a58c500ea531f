/*
 * Paints a game's advert picture pixel by pixel into an SDL surface and returns it as JPEG bytes.
 * A folder name is first turned into a picture kind, which fixes the size in pixels and the
 * layout, card or icon. Both layouts lay down a gradient from the game's base colour, then the
 * motif, then the text, each step painting over the one before. Fonts are opened for each drawing,
 * and a missing font costs only the text, not the picture. The finished surface is encoded through
 * a temporary file and read back into the returned string.
 */
#include "PublisherArt.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace publisher {

namespace {

// Channels are ints so that the differences taken in Mix and Put can go negative without wrapping.
struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Only the seven-character form "#rrggbb" is read; other lengths or a missing # give the default
// blue. "#3a8dde" yields 58, 141, 222. The digits are not checked: strtoul stops at the first bad
// one, so "#12zz56" becomes 0, 0, 18.
Rgb ParseColour(const std::string& hex) {
  Rgb c{58, 141, 222};
  if (hex.size() == 7 && hex[0] == '#') {
    const unsigned long v = std::strtoul(hex.c_str() + 1, nullptr, 16);
    c = {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
         static_cast<int>(v & 255)};
  }
  return c;
}

// At t = 0 this is a, at t = 1 it is b, with fractions cut off: 58 mixed a quarter of the way to
// 255 is 107.25, stored as 107.
Rgb Mix(Rgb a, Rgb b, float t) {
  return {static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
          static_cast<int>(a.b + (b.b - a.b) * t)};
}

// A plain RGB canvas with the few shapes the pictures need.
class Canvas {
 public:
  Canvas(int w, int h)
      : w_(w),
        h_(h),
        surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {}
  ~Canvas() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  SDL_Surface* surface() const { return surface_; }

  // Drops pixels outside the canvas, so shapes may run over the edge without clipping themselves.
  // Alpha must stay within 0 to 1, or the blended value could leave the byte range.
  void Put(int x, int y, Rgb c, float alpha = 1.0f) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    // The pitch is the row length in bytes and may include padding, so it is used instead of w_ *
    // 4. RGBA32 keeps red, green, blue and alpha in this byte order on every machine.
    auto* p = static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    p[0] = static_cast<std::uint8_t>(p[0] + (c.r - p[0]) * alpha);
    p[1] = static_cast<std::uint8_t>(p[1] + (c.g - p[1]) * alpha);
    p[2] = static_cast<std::uint8_t>(p[2] + (c.b - p[2]) * alpha);
    p[3] = 255;
  }
  void Gradient(Rgb top, Rgb bottom) {
    for (int y = 0; y < h_; ++y) {
      const Rgb c = Mix(top, bottom, static_cast<float>(y) / static_cast<float>(h_));
      for (int x = 0; x < w_; ++x) Put(x, y, c);
    }
  }
  void Circle(float cx, float cy, float r, Rgb c, float alpha = 1.0f) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
      for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
        // Measures from the pixel's centre to get a soft rim one pixel wide: with r = 10, a
        // distance of 9.5 is fully covered, 10 half and 10.5 not at all.
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
        if (cover > 0) Put(x, y, c, cover * alpha);
      }
  }
  void RoundedRect(float x0, float y0, float w, float h, float radius, Rgb c) {
    for (int y = static_cast<int>(y0); y < static_cast<int>(y0 + h); ++y)
      for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + w); ++x) {
        // dx and dy are how far the pixel lies outside the rectangle left after insetting each
        // side by the radius, and zero within it. With radius 10, a corner pixel at dx = dy = 8 is
        // about 11.3 away and stays unpainted.
        const float dx = std::max({x0 + radius - x, x - (x0 + w - radius), 0.0f});
        const float dy = std::max({y0 + radius - y, y - (y0 + h - radius), 0.0f});
        const float cover = std::clamp(radius - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
        if (cover > 0) Put(x, y, c, cover);
      }
  }
  // Centres one unwrapped line on (cx, cy); whatever is wider than the canvas is cut off by the
  // blit.
  void Text(TTF_Font* font, const std::string& text, int cx, int cy, Rgb c) {
    if (!font || text.empty()) return;
    SDL_Color colour{static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b),
                     255};
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
    if (!glyphs) return;
    SDL_Rect at{cx - glyphs->w / 2, cy - glyphs->h / 2, glyphs->w, glyphs->h};
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(glyphs, nullptr, surface_, &at);
    SDL_FreeSurface(glyphs);
  }

 private:
  int w_, h_;
  SDL_Surface* surface_;
};

struct FontCloser {
  void operator()(TTF_Font* f) const {
    if (f) TTF_CloseFont(f);
  }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

// Starts SDL_ttf on first use. A failure gives a null pointer, which Text accepts and ignores.
FontPtr OpenFont(int size) {
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  static const std::string path = eng::Font::SystemFontPath();  // looked up once per process
  return FontPtr(path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size));
}

// Bubbles and a runner-like badge; the same motif for every picture of one game.
void Motif(Canvas& c, const GameEntry& g, float cx, float cy, float size) {
  const Rgb base = ParseColour(g.colour);
  const Rgb accent = ParseColour(g.accent);
  for (int i = 0; i < 9; ++i) {
    // The game's number shifts the starting angle, so games get different bubble patterns while
    // one game's pattern repeats in each picture.
    const float a = static_cast<float>(i) * 0.7f + static_cast<float>(g.sno);
    c.Circle(cx + std::cos(a) * size * 1.1f, cy + std::sin(a * 1.3f) * size * 0.9f,
             size * (0.08f + 0.04f * static_cast<float>(i % 3)), accent, 0.35f);
  }
  // Order matters here: the accent disc covers all but a thin rim of the darker one, and the head
  // and body go on top.
  c.Circle(cx, cy, size * 0.55f, Mix(base, {0, 0, 0}, 0.25f));
  c.Circle(cx, cy, size * 0.48f, accent);
  c.Circle(cx, cy - size * 0.12f, size * 0.16f, base);
  c.RoundedRect(cx - size * 0.2f, cy + size * 0.06f, size * 0.4f, size * 0.26f, size * 0.1f, base);
}

void DrawBig(Canvas& c, const GameEntry& g, int w, int h) {
  const Rgb base = ParseColour(g.colour);
  const Rgb accent = ParseColour(g.accent);
  c.Gradient(Mix(base, {255, 255, 255}, 0.25f), Mix(base, {0, 0, 0}, 0.35f));
  const bool portrait = h > w;
  // Sizes follow the shorter side, 720 in both big formats, so motif, fonts and button match; only
  // their positions change. Portrait stacks everything in the middle, while landscape puts the
  // motif left and the text right.
  const float unit = static_cast<float>(std::min(w, h));
  const float motifY = portrait ? h * 0.42f : h * 0.45f;
  const float motifX = portrait ? w * 0.5f : w * 0.3f;
  Motif(c, g, motifX, motifY, unit * 0.42f);
  const int textX = portrait ? w / 2 : static_cast<int>(w * 0.7f);
  FontPtr title = OpenFont(static_cast<int>(unit * 0.11f));
  FontPtr small = OpenFont(static_cast<int>(unit * 0.05f));
  c.Text(small.get(), "NEW GAME", textX, portrait ? static_cast<int>(h * 0.1f) : h / 4, accent);
  c.Text(title.get(), g.title, textX, portrait ? static_cast<int>(h * 0.17f) : h * 2 / 5, accent);
  const float bw = unit * 0.62f, bh = unit * 0.14f;
  const float by = portrait ? h * 0.78f : h * 0.62f;
  // A radius of half the height turns the button's ends into half circles.
  c.RoundedRect(textX - bw / 2, by, bw, bh, bh / 2, {58, 196, 90});
  FontPtr button = OpenFont(static_cast<int>(unit * 0.075f));
  c.Text(button.get(), "PLAY FREE", textX, static_cast<int>(by + bh / 2), {255, 255, 255});
}

void DrawIcon(Canvas& c, const GameEntry& g, int size) {
  const Rgb base = ParseColour(g.colour);
  c.Gradient(Mix(base, {255, 255, 255}, 0.2f), Mix(base, {0, 0, 0}, 0.3f));
  Motif(c, g, size * 0.5f, size * 0.42f, size * 0.6f);
  FontPtr font = OpenFont(size / 9);
  c.Text(font.get(), g.title, size / 2, static_cast<int>(size * 0.86f), ParseColour(g.accent));
}

}  // namespace

// Names must match exactly; for an unknown folder kind is left as it was.
bool KindOfFolder(const std::string& folder, PictureKind& kind) {
  if (folder == "bigadportrait")
    kind = PictureKind::BigPortrait;
  else if (folder == "bigadlandscape")
    kind = PictureKind::BigLandscape;
  else if (folder == "icons" || folder == "moregames")
    kind = PictureKind::Icon;
  else
    return false;
  return true;
}

std::string DrawPicture(const GameEntry& game, PictureKind kind) {
  const int w = kind == PictureKind::BigPortrait    ? 720
                : kind == PictureKind::BigLandscape ? 1280
                                                    : 256;
  const int h = kind == PictureKind::BigPortrait    ? 1280
                : kind == PictureKind::BigLandscape ? 720
                                                    : 256;
  Canvas canvas(w, h);
  if (!canvas.surface()) return {};
  if (kind == PictureKind::Icon)
    DrawIcon(canvas, game, w);
  else
    DrawBig(canvas, game, w, h);
  std::string bytes;
  // SDL_TRUE hands the temporary file to the stream, so SDL_RWclose also closes it, and the system
  // then deletes it.
  SDL_RWops* out = SDL_RWFromFP(tmpfile(), SDL_TRUE);
  if (!out) return {};
  // The 0 keeps the stream open after saving, because the bytes are still to be read from it.
  if (IMG_SaveJPG_RW(canvas.surface(), out, 0, 88) == 0) {
    const Sint64 size = SDL_RWseek(out, 0, RW_SEEK_END);
    // Finding the size left the position at the end; without this rewind the read would get
    // nothing.
    SDL_RWseek(out, 0, RW_SEEK_SET);
    if (size > 0) {
      bytes.resize(static_cast<std::size_t>(size));
      SDL_RWread(out, bytes.data(), 1, bytes.size());
    }
  }
  SDL_RWclose(out);
  return bytes;
}

}  // namespace publisher
