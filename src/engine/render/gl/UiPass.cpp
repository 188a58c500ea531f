// The UI pass: the canvases' draw list in screen pixels over the 3D frame.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Font.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/DrawListDamage.h"
#include "engine/ui/UiDrawList.h"

namespace eng::gl {
namespace {

// Corners of a rectangle turned about its centre (counter-clockwise degrees).
void Corners(glm::vec2 min, glm::vec2 max, float degrees, glm::vec3 out[4]) {
  glm::vec2 c = (min + max) * 0.5f;
  glm::vec2 pts[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
  float a = glm::radians(degrees), cs = std::cos(a), sn = std::sin(a);
  for (int i = 0; i < 4; ++i) {
    glm::vec2 d = pts[i] - c;
    if (degrees != 0) d = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    out[i] = glm::vec3(c + d, 0.0f);
  }
}

// At least two screen pixels per texel both ways: the level of detail is -1 or less wherever
// the picture is drawn, turned or not.
bool Magnified(const Image& image, glm::vec2 extent) {
  return image.width > 0 && image.height > 0 &&
         extent.x >= 2.0f * static_cast<float>(image.width) &&
         extent.y >= 2.0f * static_cast<float>(image.height);
}

bool Overlap(const ui::PixelRect& a, const ui::PixelRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

GLuint GlRenderer::FontTexture(Font& font) {
  if (!fontTexture_) {
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_R8, Font::kAtlasSize, Font::kAtlasSize);
    fontVersion_ = font.atlasVersion() - 1;
  }
  if (fontVersion_ != font.atlasVersion()) {
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::kAtlasSize, Font::kAtlasSize, GL_RED,
                    GL_UNSIGNED_BYTE, font.atlas().data());
    fontVersion_ = font.atlasVersion();
  }
  return fontTexture_;
}

void GlRenderer::DrawUi(glm::ivec2 size, const ui::PixelRect* clip, bool uiOnly) {
  const auto& items = ui::FrameDrawList();
  if (items.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glm::mat4 ortho =
      glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -1.0f, 1.0f);
  quads_.Begin(ortho, uiOnly);
  Font* font = Font::Default();
  for (const ui::DrawItem& item : items) {
    if (item.color.a <= 0) continue;
    // Outside the clip the item leaves no pixel; the driver need not even see it.
    if (clip && !Overlap(ui::ItemBounds(item, size), *clip)) continue;
    if (item.kind == ui::DrawItem::Text) {
      if (!font || item.text.empty()) continue;
      // The texture is fetched after the layout so new glyphs are uploaded before drawing.
      TextAnchor anchor = item.align == ui::TextAlign::Left    ? TextAnchor::Left
                          : item.align == ui::TextAlign::Right ? TextAnchor::Right
                                                               : TextAnchor::Center;
      TextLayout layout = font->Layout(item.text, item.fontPixels, anchor);
      float x = anchor == TextAnchor::Left    ? item.min.x
                : anchor == TextAnchor::Right ? item.max.x
                                              : (item.min.x + item.max.x) * 0.5f;
      glm::vec2 origin(x, (item.min.y + item.max.y) * 0.5f);
      glm::vec2 centre = (item.min + item.max) * 0.5f;
      float a = glm::radians(item.rotationDeg), cs = std::cos(a), sn = std::sin(a);
      GLuint texture = FontTexture(*font);
      for (const GlyphQuad& g : layout.quads) {
        Quad q;
        glm::vec2 pts[4] = {g.min, {g.max.x, g.min.y}, g.max, {g.min.x, g.max.y}};
        for (int i = 0; i < 4; ++i) {
          glm::vec2 d = origin + pts[i] - centre;
          if (item.rotationDeg != 0) d = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
          q.corners[i] = glm::vec3(centre + d, 0.0f);
        }
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.color = item.color;
        q.kind = item.outline ? QuadKind::TextOutline : QuadKind::Text;
        quads_.Add(q, texture, atlasSampler_);
      }
      continue;
    }
    glm::vec2 extent = item.max - item.min;
    if (extent.x <= 0 || extent.y <= 0) continue;
    Quad q;
    Corners(item.min, item.max, item.rotationDeg, q.corners);
    q.color = item.color;
    q.aspect = extent.x / extent.y;
    q.fillMethod = static_cast<int>(item.fill);
    q.fillAmount = item.fill == ui::FillMethod::None ? 1.0f : item.fillAmount;
    q.fillFromEnd = item.fillFromEnd;
    q.fillOrigin = item.fillOrigin;
    GLuint texture = cache_.White();
    GLuint sampler = cache_.clampSampler();
    if (item.sprite) {
      q.color *= item.sprite->tint;
      q.cornerRadius = item.sprite->cornerRadius;
      q.thickness = item.sprite->thickness;
      if (item.sprite->shape == SpriteShape::Picture) {
        q.kind = QuadKind::Picture;
        texture = cache_.Texture(item.sprite->image);
        // A software rasteriser works out which level to read for every pixel with a mipmapped
        // sampler; a picture stretched well past its size (the sky's 32 texels over the screen)
        // reads its first level either way.
        if (Magnified(*item.sprite->image, extent)) sampler = cache_.magnifiedSampler();
      } else {
        q.kind = QuadKind::Shape;
        q.shape = static_cast<int>(item.sprite->shape);
      }
    }
    quads_.Add(q, texture, sampler);
  }
  quads_.Flush();
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace eng::gl
