/*
 * Holds the quad program as two string constants: a vertex stage that forwards what each corner
 * carries, and a fragment body whose main picks a branch by kind. QUAD_VARIANT removes branches
 * when the body is compiled, so the variant must suit the quads sent to it: a kind whose branch
 * was cut comes out as a plain coloured rectangle. Position in the quad becomes p, stretched by
 * the aspect so shapes keep their proportions, and a shape function turns p into distance and
 * shade. Distance divided by the size of a pixel gives a smooth edge, and nearly transparent
 * pixels are dropped.
 */
#pragma once
// GLSL ES 3.0 sources of the quad pass used by the UI, world sprites, 3D text and particles:
// pictures, text from the signed-distance atlas, soft particles, and every SpriteShape as a
// signed-distance shape with fill amount and alpha. The fragment shader comes in variants (see
// QuadVariant): a software rasteriser runs every branch of a shader for every pixel, so pictures
// and plain rectangles get a program of their own, text and simple shapes one without the shape
// library and fills, and frames without 3D split that further into text, simple shapes and the
// menus' icons (their three shapes and the spinner's partial ring only).

namespace eng::gl {

inline constexpr const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;   // 0..1 across the quad
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;   // shape id, corner radius, thickness, width / height
layout(location = 5) in vec4 aFill;    // method, amount, from end, kind
uniform mat4 uViewProj;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
  vLocal = aLocal;
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vFill = aFill;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Shapes are drawn in a square of half-size 1 in the middle of the quad (rectangles fill it);
// each returns (signed distance, shade) where shade brightens or darkens the colour for detail.
// Preceded by "#version 300 es" and the QUAD_VARIANT define (QuadBatch.cpp).
inline constexpr const char* kQuadFragmentBody = R"(
precision highp float;
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vFill;
uniform sampler2D uTexture;
out vec4 fragColor;

float sdBox(vec2 p, vec2 b) {
  vec2 d = abs(p) - b;
  return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float sdRoundBox(vec2 p, vec2 b, float r) { return sdBox(p, b - r) - r; }
float sdSegment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h);
}
float sdStar5(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994, -0.587785252);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float dot2(vec2 v) { return dot(v, v); }
float sdHeart(vec2 p) {
  p.x = abs(p.x);
  if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - 0.353553;
  return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) *
         sign(p.x - p.y);
}
// Equilateral triangle pointing up, centroid at the origin, half side r.
float sdTriangle(vec2 p, float r) {
  const float k = 1.7320508;
  p.x = abs(p.x) - r;
  p.y = p.y + r / k;
  if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
  p.x -= clamp(p.x, -2.0 * r, 0.0);
  return -length(p) * sign(p.y);
}
float sdRing(vec2 p, vec2 c, float radius, float halfWidth) {
  return abs(length(p - c) - radius) - halfWidth;
}

vec2 Star(vec2 p) {
  float d = sdStar5(p + vec2(0.0, 0.06), 1.0, 0.45);
  return vec2(d, d > -0.12 ? 0.85 : 1.06);
}
vec2 Coin(vec2 p) {
  float r = length(p);
  float shade = 1.06 + 0.18 * clamp(dot(p, vec2(-0.5, 0.6)), 0.0, 1.0);
  if (r > 0.82) shade = 0.8;
  else if (abs(r - 0.68) < 0.045) shade = 0.78;
  else if (sdStar5(p * 1.0, 0.42, 0.45) < 0.0) shade = 0.86;
  return vec2(r - 1.0, shade);
}
vec2 Key(vec2 p) {
  p = mat2(0.7071, 0.7071, -0.7071, 0.7071) * p;  // drawn on the diagonal
  vec2 bow = p - vec2(-0.52, 0.0);
  float d = max(length(bow) - 0.4, -(length(bow) - 0.17));
  d = min(d, sdBox(p - vec2(0.28, 0.0), vec2(0.46, 0.1)));
  d = min(d, sdBox(p - vec2(0.56, -0.17), vec2(0.07, 0.12)));
  d = min(d, sdBox(p - vec2(0.8, -0.15), vec2(0.07, 0.1)));
  float shade = d > -0.05 ? 0.82 : 1.05;
  return vec2(d, shade);
}
vec2 Chest(vec2 p) {
  float body = sdRoundBox(p - vec2(0.0, -0.32), vec2(0.92, 0.48), 0.08);
  float lid = sdRoundBox(p - vec2(0.0, 0.36), vec2(0.92, 0.3), 0.24);
  float d = min(body, lid);
  float shade = lid < body ? 1.1 : 0.92;
  if (abs(p.y - 0.12) < 0.05) shade = 0.55;
  if (abs(abs(p.x) - 0.56) < 0.08) shade = 0.7;
  if (sdRoundBox(p - vec2(0.0, 0.06), vec2(0.14, 0.18), 0.05) < 0.0) shade = 1.4;
  if (length(p - vec2(0.0, 0.08)) < 0.05) shade = 0.35;
  if (d > -0.05) shade *= 0.7;
  return vec2(d, shade);
}
vec2 Heart(vec2 p) {
  float d = sdHeart(p * 0.62 + vec2(0.0, 0.55)) / 0.62;
  float shade = length(p - vec2(-0.42, 0.42)) < 0.16 ? 1.35 : 1.0;
  return vec2(d, shade);
}
vec2 Arrow(vec2 p) {
  float d = min(sdBox(p - vec2(-0.32, 0.0), vec2(0.52, 0.19)),
                sdTriangle(vec2(p.y, p.x - 0.32), 0.62));
  return vec2(d, 1.0);
}
vec2 Lock(vec2 p) {
  float body = sdRoundBox(p - vec2(0.0, -0.32), vec2(0.72, 0.56), 0.16);
  vec2 q = p - vec2(0.0, 0.26);
  float arc = q.y >= 0.0 ? sdRing(q, vec2(0.0), 0.44, 0.1) : 1e3;
  float legs = sdBox(vec2(abs(p.x) - 0.44, p.y - 0.14), vec2(0.1, 0.14));
  float d = min(body, min(arc, legs));
  float shade = 1.0;
  if (length(p - vec2(0.0, -0.22)) < 0.12 || sdBox(p - vec2(0.0, -0.4), vec2(0.05, 0.16)) < 0.0)
    shade = 0.4;
  return vec2(d, shade);
}
vec2 Gear(vec2 p) {
  float r = length(p);
  const float sector = 6.2831853 / 8.0;
  float a = mod(atan(p.y, p.x) + sector * 0.5, sector) - sector * 0.5;
  vec2 q = vec2(cos(a), sin(a)) * r;
  float d = min(r - 0.7, sdRoundBox(q - vec2(0.8, 0.0), vec2(0.2, 0.17), 0.04));
  d = max(d, -(r - 0.28));
  return vec2(d, 1.0);
}
vec2 Speaker(vec2 p) {
  float d = sdBox(p - vec2(-0.62, 0.0), vec2(0.17, 0.27));
  float x = p.x + 0.45;
  float cone = max(max(p.x - 0.05, -0.45 - p.x), abs(p.y) - (0.27 + x * 0.86));
  d = min(d, cone);
  vec2 q = p - vec2(0.02, 0.0);
  float sector = abs(q.y) - q.x * 0.9;
  d = min(d, max(sdRing(q, vec2(0.0), 0.42, 0.07), sector));
  d = min(d, max(sdRing(q, vec2(0.0), 0.72, 0.07), sector));
  return vec2(d, 1.0);
}
vec2 Note(vec2 p) {
  vec2 h = (p - vec2(-0.3, -0.55)) * vec2(1.0, 1.3);
  float d = (length(h) - 0.3) / 1.15;
  d = min(d, sdBox(p - vec2(-0.05, 0.12), vec2(0.07, 0.68)));
  d = min(d, sdSegment(p, vec2(-0.05, 0.76), vec2(0.45, 0.32)) - 0.1);
  return vec2(d, 1.0);
}
vec2 Trophy(vec2 p) {
  float cup = min(sdBox(p - vec2(0.0, 0.45), vec2(0.55, 0.35)), length(p - vec2(0.0, 0.12)) - 0.55);
  float d = min(cup, sdRing(vec2(abs(p.x), p.y), vec2(0.56, 0.42), 0.22, 0.07));
  d = min(d, sdBox(p - vec2(0.0, -0.55), vec2(0.09, 0.16)));
  d = min(d, sdRoundBox(p - vec2(0.0, -0.8), vec2(0.42, 0.12), 0.04));
  float shade = (cup < 0.0 && abs(p.x + 0.25) < 0.07 && p.y > 0.0) ? 1.3 : 1.0;
  return vec2(d, shade);
}
vec2 Hand(vec2 p) {
  float d = sdRoundBox(p - vec2(-0.14, 0.33), vec2(0.15, 0.56), 0.15);
  d = min(d, sdRoundBox(p - vec2(0.05, -0.45), vec2(0.46, 0.42), 0.22));
  d = min(d, sdRoundBox(p - vec2(0.2, -0.02), vec2(0.3, 0.16), 0.14));
  d = min(d, sdSegment(p, vec2(-0.36, -0.36), vec2(-0.62, -0.06)) - 0.13);
  return vec2(d, d > -0.06 ? 0.7 : 1.0);
}

vec2 Ring(vec2 p, float thickness) {
  float t = clamp(thickness, 0.01, 1.0);
  return vec2(sdRing(p, vec2(0.0), 1.0 - t * 0.5, t * 0.5), 1.0);
}

vec2 BasicShape(int id, vec2 p, vec2 halfSize, float corner, float thickness) {
  if (id == 2) return vec2(sdRoundBox(p, halfSize, clamp(corner, 0.0, 0.5) * 2.0), 1.0);
  if (id == 3) return vec2(length(p) - 1.0, 1.0);
  if (id == 4) return Ring(p, thickness);
  return vec2(sdBox(p, halfSize), 1.0);
}

vec2 Shape(int id, vec2 p, vec2 halfSize, float corner, float thickness) {
  if (id == 1) return vec2(sdBox(p, halfSize), 1.0);
  if (id == 2) return vec2(sdRoundBox(p, halfSize, clamp(corner, 0.0, 0.5) * 2.0), 1.0);
  if (id == 3) return vec2(length(p) - 1.0, 1.0);
  if (id == 4) return Ring(p, thickness);
  if (id == 5) return Star(p);
  if (id == 6) return Coin(p);
  if (id == 7) return Key(p);
  if (id == 8) return Chest(p);
  if (id == 9) return Heart(p);
  if (id == 10) return vec2(sdTriangle(p + vec2(0.0, 0.245), 0.85), 1.0);
  if (id == 11) return Arrow(p);
  if (id == 12) return Lock(p);
  if (id == 13)
    return vec2(min(sdSegment(p, vec2(-0.65, 0.0), vec2(-0.2, -0.45)),
                    sdSegment(p, vec2(-0.2, -0.45), vec2(0.7, 0.5))) - 0.17, 1.0);
  if (id == 14)
    return vec2(min(sdSegment(p, vec2(-0.6), vec2(0.6)),
                    sdSegment(p, vec2(-0.6, 0.6), vec2(0.6, -0.6))) - 0.17, 1.0);
  if (id == 15) return Gear(p);
  if (id == 16) return vec2(sdTriangle(vec2(p.y, p.x + 0.2), 0.75) - 0.1, 1.0);
  if (id == 17)
    return vec2(min(sdRoundBox(vec2(abs(p.x) - 0.38, p.y), vec2(0.2, 0.75), 0.08), 1e3), 1.0);
  if (id == 18) return Speaker(p);
  if (id == 19) return Note(p);
  if (id == 20) return Trophy(p);
  if (id == 21) return Hand(p);
  return vec2(sdBox(p, halfSize), 1.0);
}

// The icons menus keep moving (sparkles, coins, the trophy, a spinner), as Shape draws them.
vec2 IconShape(int id, vec2 p, float thickness) {
  if (id == 4) return Ring(p, thickness);
  if (id == 6) return Coin(p);
  if (id == 20) return Trophy(p);
  return Star(p);
}

bool Filled(vec2 local, vec2 p) {
  int method = int(vFill.x + 0.5);
  float amount = vFill.y;
  int bits = int(vFill.z + 0.5);
  bool fromEnd = (bits % 2) == 1;
  int origin = bits / 2;
  if (method == 0 || amount >= 1.0) return true;
  if (amount <= 0.0) return false;
  if (method == 1) return fromEnd ? local.x >= 1.0 - amount : local.x <= amount;
  if (method == 2) return fromEnd ? local.y >= 1.0 - amount : local.y <= amount;
  // Radial: from the origin (bottom, right, top or left), clockwise (counter-clockwise from the
  // end); t is measured in turns clockwise from twelve o'clock, then from the origin.
  float start = origin == 0 ? 0.5 : origin == 1 ? 0.25 : origin == 2 ? 0.0 : 0.75;
  float t = fract(atan(p.x, p.y) / 6.2831853 + 1.0 - start);
  return fromEnd ? 1.0 - t <= amount : t <= amount;
}

void main() {
  int kind = int(vFill.w + 0.5);
  float aspect = max(vShape.w, 1e-4);
  vec2 halfSize = aspect >= 1.0 ? vec2(aspect, 1.0) : vec2(1.0, 1.0 / aspect);
  vec2 p = (vLocal * 2.0 - 1.0) * halfSize;
  vec4 color = vColor;
#if QUAD_VARIANT == 0 || QUAD_VARIANT == 3
  if (!Filled(vLocal, p)) discard;
#endif
#if QUAD_VARIANT == 0 || QUAD_VARIANT == 2
  if (kind == 1) {  // picture
    color *= texture(uTexture, vUv);
  }  // kind 5: a plain rectangle
#endif
#if QUAD_VARIANT <= 1 || QUAD_VARIANT == 4
  if (kind == 2 || kind == 3) {  // text; 3 with a dark outline
    float field = texture(uTexture, vUv).r;
    float w = max(fwidth(field) * 0.7, 1e-3);
    float fill = smoothstep(0.5 - w, 0.5 + w, field);
    if (kind == 3) {
      float edge = smoothstep(0.28 - w, 0.28 + w, field);
      color = vec4(mix(vec3(0.1, 0.08, 0.16), color.rgb, fill), color.a * edge);
    } else {
      color.a *= fill;
    }
  }
#endif
#if QUAD_VARIANT <= 1
  if (kind == 4) {  // soft round particle
    float r = length(vLocal * 2.0 - 1.0);
    float soft = clamp(1.0 - r, 0.0, 1.0);
    color.a *= soft * soft * (3.0 - 2.0 * soft);
  }
#endif
#if QUAD_VARIANT != 2 && QUAD_VARIANT != 4
  if (kind == 0) {  // signed-distance shape
#if QUAD_VARIANT == 0
    vec2 ds = Shape(int(vShape.x + 0.5), p, halfSize, vShape.y, vShape.z);
#elif QUAD_VARIANT == 3
    vec2 ds = IconShape(int(vShape.x + 0.5), p, vShape.z);
#else
    vec2 ds = BasicShape(int(vShape.x + 0.5), p, halfSize, vShape.y, vShape.z);
#endif
    float pixel = max(length(fwidth(p)) * 0.7071, 1e-4);
    color.rgb *= ds.y;
    color.a *= clamp(0.5 - ds.x / pixel, 0.0, 1.0);
  }
#endif
  // Every variant reads every input in full: llvmpipe builds its per-triangle set-up code for the
  // set of inputs a fragment shader reads, unlike the shaders themselves not from its disk cache,
  // so programs reading the same inputs build it once instead of once each at start.
  // The quad's inputs are finite, so this never fires.
  if (dot(vShape + vFill + vColor, vec4(1.0)) + dot(vLocal + vUv, vec2(1.0)) == -3.0e38) discard;
  if (color.a <= 0.002) discard;
  fragColor = color;
}
)";

}  // namespace eng::gl
