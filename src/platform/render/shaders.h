#pragma once
// Sources of the renderer's built-in GLSL 3.30 programs.
namespace sl::shaders {

inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aInstance;  // a drawn copy's world matrix (instanced draws)
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform int uInstanced;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  mat4 model = uInstanced == 1 ? aInstance : uModel;
  vec4 w = model * vec4(aPos, 1.0);
  vWorld = w.xyz;
  // Copies are placed by rotation and uniform scale, so their own 3x3 turns the normal.
  vNormal = uInstanced == 1 ? mat3(model) * aNormal : uNormalMat * aNormal;
  vUv = aUv * uTexScale + uTexOffset;
  vColor = aColor;
  gl_Position = uViewProj * w;
}
)";

// Shadows: the sun's depth map is read through a comparing sampler (each
// tap is already a 2x2 filtered compare); 1 or 2 rings of taps around it
// soften the edge further. Shadows fade out towards their far distance.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uTex;
uniform int uLit;
uniform int uFog;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec3 uSunColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
uniform int uShadowOn;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;
uniform float uShadowNormalOffset;
uniform int uShadowRings;
uniform float uShadowStrength;
uniform float uShadowFade;
out vec4 fragColor;
float sunVisible(vec3 n, float ndl) {
  // Pushed off the surface along its normal, more where the light grazes it.
  vec3 p = vWorld + n * (uShadowNormalOffset * (0.8 + 2.0 * (1.0 - ndl)));
  vec4 s = uShadowMatrix * vec4(p, 1.0);
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  float lit = 0.0;
  float taps = 0.0;
  for (int y = -uShadowRings; y <= uShadowRings; ++y)
    for (int x = -uShadowRings; x <= uShadowRings; ++x) {
      lit += texture(uShadowMap, vec3(s.xy + vec2(x, y) * uShadowTexel * 1.2, s.z));
      taps += 1.0;
    }
  return lit / taps;
}
void main() {
  vec4 base = uColor * vColor * texture(uTex, vUv);
  vec3 c = base.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float d = max(dot(n, -uLightDir), 0.0);
    if (uShadowOn == 1 && d > 0.0) {
      float dist = length(vWorld - uCameraPos);
      float fade = clamp((uShadowFade - dist) / (uShadowFade * 0.15), 0.0, 1.0);
      d *= 1.0 - uShadowStrength * fade * (1.0 - sunVisible(n, d));
    }
    vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    c = base.rgb * (ambient + uLightColor * d);
  }
  c += uEmission.rgb;
  if (uFog == 1) {
    vec3 toFrag = vWorld - uCameraPos;
    float dist = length(toFrag);
    float f = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    // Fog towards the sun glows with its light.
    float glow = pow(max(dot(toFrag / max(dist, 0.001), -uLightDir), 0.0), 8.0) * 0.35;
    c = mix(c, uFogColor + uSunColor * glow, f);
  }
  fragColor = vec4(c, base.a);
}
)";

// Depth from the sun for the shadow map.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aInstance;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
uniform int uInstanced;
void main() {
  mat4 model = uInstanced == 1 ? aInstance : uModel;
  gl_Position = uLightViewProj * (model * vec4(aPos, 1.0));
}
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky: a gradient, the sun's disc and glow, and a layer of clouds on a
// plane above the camera (two drifting samples of a tiling noise picture),
// fading into the horizon's haze.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunCos;
uniform float uCloudCover;
uniform vec3 uCloudColor;
uniform float uCloudHeight;
uniform float uCloudScale;
uniform vec2 uCloudDrift;
uniform sampler2D uClouds;
uniform int uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float h = dir.y;
  vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(clamp(h, 0.0, 1.0), 0.6))
                    : mix(uHorizon, uBelow, clamp(-h * 4.0, 0.0, 1.0));
  float s = dot(dir, uSunDir);
  if (uSunCos < 1.0) {
    c += uSunColor * (pow(max(s, 0.0), 300.0) * 0.6 + pow(max(s, 0.0), 12.0) * 0.18);
    float disc = smoothstep(uSunCos, mix(uSunCos, 1.0, 0.25), s);
    c = mix(c, uSunColor * 1.15, disc);
  }
  if (uCloudCover > 0.0 && h > 0.0) {
    vec2 p = (dir.xz * (uCloudHeight / max(h, 0.03)) + uCloudDrift) / (1800.0 * uCloudScale);
    float n = texture(uClouds, p).r * 0.62 + texture(uClouds, p * 2.7 + vec2(0.37, 0.71)).r * 0.38;
    float edge = 1.0 - uCloudCover;
    float cover = smoothstep(edge - 0.08, edge + 0.22, n) * smoothstep(0.0, 0.18, h);
    // Thick parts are darker underneath; the side towards the sun is lit.
    vec3 cloud = uCloudColor * mix(1.0, 0.72, smoothstep(edge, edge + 0.5, n));
    cloud += uSunColor * pow(max(s, 0.0), 6.0) * 0.25;
    c = mix(c, cloud, cover * 0.92);
  }
  if (uFog == 1) c = mix(c, uFogColor, (1.0 - smoothstep(0.0, 0.1, abs(h))) * 0.5);
  fragColor = vec4(c, 1.0);
}
)";

// Ambient occlusion from the depth of the drawn scene: eight points in the
// hemisphere over each pixel's surface (its normal from the depth's slope),
// turned by one of sixteen angles in a 4x4 tile of pixels; each point that
// lies behind what was drawn there, and not far behind, shades the pixel.
// Written to a term of its own that kAoApplyFragment smooths over the tile.
inline constexpr const char* kAoFragment = R"(#version 330 core
uniform sampler2D uDepth;
uniform mat4 uProj;
uniform mat4 uInvProj;
uniform vec2 uViewportMin;
uniform vec2 uViewportSize;
uniform vec2 uTargetSize;
uniform float uRadius;
uniform float uStrength;
uniform float uFadeDistance;
out vec4 fragColor;
const vec3 kKernel[8] = vec3[8](vec3(0.30, 0.05, 0.25), vec3(-0.20, 0.35, 0.30), vec3(0.02, -0.50, 0.35),
                                vec3(0.55, 0.40, 0.25), vec3(-0.65, -0.20, 0.45), vec3(0.25, -0.72, 0.50),
                                vec3(-0.35, 0.78, 0.40), vec3(0.80, -0.30, 0.50));
vec3 viewAt(vec2 ndc, float depth) {
  vec4 v = uInvProj * vec4(ndc, depth * 2.0 - 1.0, 1.0);
  return v.xyz / v.w;
}
void main() {
  float d = texture(uDepth, gl_FragCoord.xy / uTargetSize).r;
  vec2 ndc = (gl_FragCoord.xy - uViewportMin) / uViewportSize * 2.0 - 1.0;
  vec3 p = viewAt(ndc, d);
  vec3 n = cross(dFdx(p), dFdy(p));
  float dist = -p.z;
  if (d >= 1.0 || dist > uFadeDistance || dot(n, n) < 1e-12) {
    fragColor = vec4(1.0);
    return;
  }
  n = normalize(n);
  if (dot(n, p) > 0.0) n = -n;
  ivec2 cell = ivec2(gl_FragCoord.xy) & 3;
  float a = (float(cell.x * 4 + cell.y) + 0.5) * (6.2831853 / 16.0);
  vec3 t = normalize(abs(n.y) < 0.99 ? cross(n, vec3(0.0, 1.0, 0.0)) : cross(n, vec3(1.0, 0.0, 0.0)));
  vec3 b = cross(n, t);
  vec3 tr = t * cos(a) + b * sin(a);
  vec3 br = cross(n, tr);
  float occ = 0.0;
  for (int i = 0; i < 8; ++i) {
    vec3 k = kKernel[i];
    vec3 s = p + (tr * k.x + br * k.y + n * k.z) * uRadius;
    vec4 c = uProj * vec4(s, 1.0);
    vec2 sn = c.xy / c.w;
    vec2 suv = (uViewportMin + (sn * 0.5 + 0.5) * uViewportSize) / uTargetSize;
    vec3 q = viewAt(sn, texture(uDepth, suv).r);
    float near = smoothstep(0.0, 1.0, uRadius / max(abs(p.z - q.z), 1e-4));
    occ += (q.z >= s.z + 0.03 * uRadius ? 1.0 : 0.0) * near;
  }
  float fade = clamp((uFadeDistance - dist) / (uFadeDistance * 0.25), 0.0, 1.0);
  float ao = 1.0 - uStrength * fade * occ / 8.0;
  fragColor = vec4(ao, ao, ao, 1.0);
}
)";

// The occlusion term averaged over 4x4 pixels (four filtered taps, each the
// mean of 2x2), which hides the tile of angles, times the picture (blended).
inline constexpr const char* kAoApplyFragment = R"(#version 330 core
uniform sampler2D uTerm;
uniform vec2 uTexel;
uniform vec2 uUvMin;
uniform vec2 uUvMax;
out vec4 fragColor;
void main() {
  vec2 uv = gl_FragCoord.xy * uTexel;
  float ao = 0.0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      ao += texture(uTerm, clamp(uv + (vec2(x, y) * 2.0 - 1.5) * uTexel, uUvMin, uUvMax)).r;
  ao *= 0.25;
  fragColor = vec4(ao, ao, ao, 1.0);
}
)";

inline constexpr const char* kScreenVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProj * vec4(aPos.xy, 0.0, 1.0);
}
)";

inline constexpr const char* kScreenFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor * uTint; }
)";

}  // namespace sl::shaders
