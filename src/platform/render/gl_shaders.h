#pragma once
// GLSL ES 3.00 sources of the scene shaders.

namespace lr::shaders {

/// Instanced meshes: per-vertex directional light + hemisphere ambient (or unlit), vertex
/// colour x instance colour x texture, emission, linear distance fog.
inline constexpr const char* kMeshVertex = R"(#version 300 es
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
uniform vec2 uUvScale;
uniform vec3 uFog;  // start, 1 / (end - start), strength (0 = off)
out highp vec2 vUv;
out vec4 vTint;
out vec3 vEmission;
out highp float vFog;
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
    // Light is per vertex (faces are flat), so it folds into the colour here.
    vec4 color = aColor * iColor;
    vTint = vec4(color.rgb * light, color.a);
    vEmission = iEmission.rgb;
    vUv = aUv * uUvScale;
    // Linear in view depth, which interpolates exactly; the fragment only clamps it.
    float depth = dot(world.xyz - uCameraPosition, uCameraForward);
    vFog = mix(-1.0, (depth - uFog.x) * uFog.y, uFog.z);
    gl_Position = uViewProjection * world;
}
)";

/// Fragment body (after the version line); defining TEXTURED samples uTexture, otherwise
/// the variant for materials without a texture skips the fetch (the costliest part on a
/// software rasteriser).
inline constexpr const char* kMeshFragmentBody = R"(
precision mediump float;
#ifdef TEXTURED
uniform sampler2D uTexture;
in highp vec2 vUv;
#endif
uniform vec3 uFogColor;
uniform float uAdditive;
in vec4 vTint;
in vec3 vEmission;
in highp float vFog;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 base = texture(uTexture, vUv) * vTint;
#else
    vec4 base = vTint;
#endif
    vec3 c = base.rgb + vEmission;
    float fog = clamp(vFog, 0.0, 1.0);
    // Additive light fades out in fog; everything else takes the fog colour.
    c = mix(mix(c, uFogColor, fog), c * (1.0 - fog), uAdditive);
    fragColor = vec4(c, base.a);
}
)";

/// Sky: a screen-covering grid at the far plane, drawn after the opaque scene so only
/// uncovered pixels are shaded. The gradient from horizon to zenith is evaluated per vertex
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

/// CPU-built blended geometry (particles, trails, blob shadows): texture x vertex colour, fog.
inline constexpr const char* kDynamicVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uFog;
out highp vec2 vUv;
out vec4 vColor;
out highp float vFog;
void main() {
    vUv = aUv;
    vColor = aColor;
    float depth = dot(aPosition - uCameraPosition, uCameraForward);
    vFog = mix(-1.0, (depth - uFog.x) * uFog.y, uFog.z);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kDynamicFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform float uAdditive;
in highp vec2 vUv;
in vec4 vColor;
in highp float vFog;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    float fog = clamp(vFog, 0.0, 1.0);
    c.rgb = mix(mix(c.rgb, uFogColor, fog), c.rgb * (1.0 - fog), uAdditive);
    fragColor = c;
}
)";

}  // namespace lr::shaders
