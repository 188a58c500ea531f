/*
 * The mesh pair moves instanced vertices to world space, then lights, shadows and fogs them per
 * pixel. The depth pair draws the same geometry from the light through the same attribute
 * locations and uLightViewProj, so its depths can be compared with the vShadow positions of the
 * mesh pass; it therefore has to run before that pass samples the map. The sky pair needs no
 * vertex buffers, as it derives its corners from gl_VertexID.
 */
#pragma once
// GLSL ES 3.0 sources of the 3D passes: lit meshes (sun, sky/ground ambient, shadow map, fog),
// the shadow depth pass and the sky gradient.

namespace eng::gl {

inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// One instance per mesh renderer: its model matrix, normal matrix, colour and UV transform.
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iUvTransform;  // xy tiling, zw offset
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
flat out vec4 vColor;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  // Pictures are stored top row first; v runs up the mesh.
  vUv = vec2(aUv.x, 1.0 - aUv.y) * iUvTransform.xy + iUvTransform.zw;
  vColor = iColor;
  vShadow = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

// Points outside the shadow map count as lit. uShadowTaps must stay within 1 to 12, as it is both
// the divisor and the bound on a twelve-entry array; with 4 taps summing to 3 and strength 0.5,
// shadow is mix(1, 0.75, 0.5) = 0.875. Back faces flip the normal so the visible side is the one
// lit. Emissive surfaces skip lighting but still get fog, which is smoothed: a quarter of the way
// through the range it is about 0.16.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
flat in vec4 vColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uFlags;          // 1 textured, 2 emissive, 4 receives shadows
uniform float uSpecular;
uniform vec3 uToLight;       // unit vector towards the sun
uniform vec3 uLightColor;    // colour × intensity
uniform float uShadowStrength;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;      // start, end; end <= start: no fog
uniform vec2 uShadowTexel;   // 1 / map size
uniform int uShadowTaps;     // 1..12: fewer on cheap quality levels
out vec4 fragColor;

float ShadowLight() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Up to twelve taps of the hardware-filtered comparison: soft, even edges.
  const vec2 taps[12] = vec2[12](
      vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(-0.203, 0.621),
      vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767), vec2(0.185, -0.893),
      vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));
  float lit = 0.0;
  for (int i = 0; i < uShadowTaps; ++i)
    lit += texture(uShadowMap, vec3(p.xy + taps[i] * uShadowTexel * 1.8, p.z));
  return lit / float(uShadowTaps);
}

void main() {
  vec4 base = vColor;
  if ((uFlags & 1) != 0) base *= texture(uTexture, vUv);
  vec3 color;
  if ((uFlags & 2) != 0) {
    color = base.rgb;
  } else {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uCameraPos - vWorld);
    float ndl = dot(n, uToLight);
    float shadow = 1.0;
    if ((uFlags & 4) != 0 && ndl > 0.0) shadow = mix(1.0, ShadowLight(), uShadowStrength);
    // Slightly wrapped diffuse keeps the unlit sides from going flat.
    float diffuse = clamp((ndl + 0.15) / 1.15, 0.0, 1.0) * shadow;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(uToLight + toEye);
    float spec = pow(max(dot(n, h), 0.0), 32.0) * uSpecular * shadow;
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.18;
    color = base.rgb * (ambient + uLightColor * diffuse) + uLightColor * spec + uAmbientSky * rim;
  }
  if (uFogRange.y > uFogRange.x) {
    float d = distance(vWorld, uCameraPos);
    float fog = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog));
  }
  fragColor = vec4(color, base.a);
}
)";

// Location 3 for iModel matches kMeshVertex, so one vertex and instance layout can feed both
// passes.
inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPosition, 1.0); }
)";

// The body is empty because the rasteriser supplies the depth; OpenGL ES still needs a fragment
// stage to link.
inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Vertex IDs 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), which covers the whole -1 to 1 square.
// Both unprojected points are divided by w before subtracting, since only then are they positions
// whose difference is the view direction.
inline constexpr const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
  // One triangle over the whole screen.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 nearP = uInverseViewProj * vec4(p, -1.0, 1.0);
  vec4 farP = uInverseViewProj * vec4(p, 1.0, 1.0);
  vDirection = farP.xyz / farP.w - nearP.xyz / nearP.w;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Both branches give uHorizon at d.y = 0, so no seam shows there. Upwards the blend rises fast
// (0.28 at d.y = 0.1); downwards uBottom is reached at d.y = -0.2. uToLight must be a unit vector,
// as the power of 300 would blow up any dot product above 1.
inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uToLight;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vDirection);
  vec3 color = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.55))
                          : mix(uHorizon, uBottom, clamp(-d.y * 5.0, 0.0, 1.0));
  float sun = max(dot(d, uToLight), 0.0);
  color += uSunColor * (pow(sun, 300.0) * 0.6 + pow(sun, 12.0) * 0.12);
  fragColor = vec4(color, 1.0);
}
)";

}  // namespace eng::gl
