#pragma once
// GLSL ES 3.00 sources of the scene shaders.

namespace lr::shaders {

/// Instanced meshes (body after the version line): per-vertex directional light + hemisphere
/// ambient (or unlit), vertex colour x instance colour, emission and linear distance fog.
/// Defining TEXTURED adds the texture. Light, emission and fog fold into the vertex outputs,
/// so the fragment does at most one texture fetch and one multiply-add. Defining OPAQUE writes
/// alpha 1 (nothing shows through an opaque surface), so the rasteriser interpolates three
/// colour channels per pixel instead of four. Fog is linear in view depth, so per vertex it is
/// exact except where a triangle crosses the fog's start or end; for meshes whose triangles
/// are long against the fog range, defining PIXEL_FOG clamps and applies the fog per fragment
/// instead.
inline constexpr const char* kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uUnlit;
uniform vec3 uFog;  // start, 1 / (end - start), strength (0 = off)
uniform vec3 uFogColor;
uniform float uAdditive;
uniform float uBrightness;  // the fog colour comes already scaled by it
out vec4 vColor;
#ifdef TEXTURED
uniform vec2 uUvScale;
out highp vec2 vUv;
out vec3 vAdd;
#endif
#ifdef PIXEL_FOG
out highp float vFog;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse transpose of rotation x scale: divide the normal by the squared axis scales.
    vec3 scale2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz),
                       dot(iModel2.xyz, iModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(scale2, vec3(1e-8))));
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    vec3 light = mix(ambient + uLightColor * diffuse, vec3(1.0), uUnlit);
    vec4 color = aColor * iColor;
    vec3 lit = color.rgb * light * uBrightness;
    vec3 emission = iEmission.rgb * uBrightness;
    float depth = dot(world.xyz - uCameraPosition, uCameraForward);
#ifdef PIXEL_FOG
    vFog = mix(-1.0, (depth - uFog.x) * uFog.y, uFog.z);
    float fog = 0.0;
#else
    float fog = clamp((depth - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
#endif
    // Additive light fades out in fog; everything else takes the fog colour.
    vec3 fogged = uFogColor * (fog * (1.0 - uAdditive));
#ifdef TEXTURED
    vColor = vec4(lit * (1.0 - fog), color.a);
    vAdd = emission * (1.0 - fog) + fogged;
    vUv = aUv * uUvScale;
#else
    vColor = vec4((lit + emission) * (1.0 - fog) + fogged, color.a);
#endif
    gl_Position = uViewProjection * world;
}
)";

/// Fragment body of the mesh shaders (after the version line; same defines as the vertex).
inline constexpr const char* kMeshFragmentBody = R"(
precision mediump float;
in vec4 vColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
in highp vec2 vUv;
in vec3 vAdd;
#endif
#ifdef PIXEL_FOG
uniform highp vec3 uFogColor;  // shared with the vertex stage: same precision
uniform highp float uAdditive;
in highp float vFog;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 t = texture(uTexture, vUv);
    vec4 c = vec4(t.rgb * vColor.rgb + vAdd, t.a * vColor.a);
#else
    vec4 c = vColor;
#endif
#ifdef OPAQUE
    c.a = 1.0;
#endif
#ifdef PIXEL_FOG
    c.rgb = mix(c.rgb, uFogColor * (1.0 - uAdditive), clamp(vFog, 0.0, 1.0));
#endif
    fragColor = c;
}
)";

/// Sky: a screen-covering grid, drawn first without the depth test; the scene goes over it.
/// The gradient from horizon to zenith is evaluated per vertex
/// along each vertex's view ray, which keeps the per-pixel cost to one interpolated colour.
inline constexpr const char* kSkyVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec3 vColor;
void main() {
    vec4 h = uInverseViewProjection * vec4(aPosition, 1.0, 1.0);
    vec3 direction = normalize((h.xyz - uCameraPosition * h.w) * sign(h.w));
    vColor = mix(uHorizon, uTop, sqrt(clamp(direction.y, 0.0, 1.0)));
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

/// CPU-built blended geometry (particles, trails, blob shadows): vertex colour over a soft
/// profile computed per pixel, fog folded into the vertex colour (the pieces are small). Each
/// vertex says where it lies on the profile (aShape); a sprite is the triangles that cover its
/// outline. No texture: on a software rasteriser a fetch per pixel is the largest cost of
/// blended effects.
inline constexpr const char* kDynamicVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aShape;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uFog;
uniform vec3 uFogColor;
uniform float uAdditive;
uniform float uBrightness;
out highp vec2 vShape;
out vec4 vColor;
void main() {
    vShape = aShape;
    float depth = dot(aPosition - uCameraPosition, uCameraForward);
    float fog = clamp((depth - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    // Additive light fades out in fog; everything else takes the fog colour.
    vColor = vec4(aColor.rgb * ((1.0 - fog) * uBrightness) + uFogColor * (fog * (1.0 - uAdditive)),
                  aColor.a);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

/// Coverage 1 - |shape|², clamped and smoothed: full at the centre, nothing on the unit circle
/// (SoftCoverage in dynamic_drawable.h is the same on the CPU).
inline constexpr const char* kDynamicFragment = R"(#version 300 es
precision mediump float;
in highp vec2 vShape;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float k = clamp(1.0 - dot(vShape, vShape), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, k * k * (3.0 - 2.0 * k) * vColor.a);
}
)";

}  // namespace lr::shaders
