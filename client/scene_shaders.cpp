#include "client/scene_shaders.h"

namespace client::shaders {

const char* const kLighting = R"(
precision highp float;
precision highp sampler2DShadow;
uniform vec3 uLight;        // towards the floodlights
uniform vec3 uSun;          // their colour and strength
uniform vec3 uSkyAmbient;   // light from above
uniform vec3 uGroundAmbient;  // light bounced off the grass
uniform vec3 uEye;
uniform vec3 uFog;
uniform mat4 uLightViewProj;
uniform sampler2DShadow uShadow;
uniform vec2 uShadowTexel;
uniform float uShadowBias;  // depth units, on top of the casters' slope-scaled offset

// Fraction of the floodlight reaching `world`: four bilinear depth comparisons around the point,
// each already a 2x2 filter, so edges fade over about four texels.
float sunVisibility(vec3 world, vec3 n, float ndl) {
    // Pushing the lookup point off the surface along its normal, by more where the light grazes,
    // keeps surfaces from shadowing themselves without lifting the shadow off its caster.
    vec3 p = world + n * (0.012 + 0.02 * (1.0 - ndl));
    vec4 l = uLightViewProj * vec4(p, 1.0);
    vec3 s = l.xyz / l.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float z = s.z - uShadowBias;
    // One filtered tap tells whether the point is near a shadow's edge at all; only there do
    // four more widen the penumbra.
    float centre = texture(uShadow, vec3(s.xy, z));
    if (centre == 0.0 || centre == 1.0) return centre;
    vec2 o = uShadowTexel * 1.2;
    float sum = centre;
    sum += texture(uShadow, vec3(s.xy + vec2(-o.x, -o.y), z));
    sum += texture(uShadow, vec3(s.xy + vec2(o.x, o.y), z));
    sum += texture(uShadow, vec3(s.xy + vec2(o.x, -o.y), z));
    sum += texture(uShadow, vec3(s.xy + vec2(-o.x, o.y), z));
    return sum * 0.2;
}

// `shine` scales the highlight and the rim light that lifts figures off the grass. Surfaces
// drawn with `shadowed` false are taken as lit: the pitch gets its shadows laid on afterwards,
// only round the casters, which costs far less than a lookup for every pixel of grass.
vec3 shade(vec3 albedo, vec3 n, vec3 world, float shine, bool shadowed) {
    vec3 v = uEye - world;
    float dist = length(v);
    v /= max(dist, 1e-4);
    n = normalize(n);
    if (dot(n, v) < 0.0) n = -n;  // thin surfaces are lit from whichever side is seen
    float ndl = dot(n, uLight);
    float vis = ndl <= 0.0 ? 0.0 : shadowed ? sunVisibility(world, n, ndl) : 1.0;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    vec3 c = albedo * (ambient + uSun * max(ndl, 0.0) * vis);
    if (shine > 0.0) {
        vec3 h = normalize(uLight + v);
        float spec = pow(max(dot(n, h), 0.0), 28.0) * shine * vis;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * shine;
        c += uSun * spec * 0.35 + uSkyAmbient * rim * 0.45;
    }
    float fog = clamp((dist - 32.0) / 90.0, 0.0, 0.5);
    return mix(c, uFog, fog);
}
)";

const char* const kStaticVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in float aSway;
layout(location = 4) in float aSurface;
uniform mat4 uViewProj;
uniform float uTime;
uniform float uCheer;
out vec3 vNormal;
out vec3 vColor;
out vec3 vWorld;
flat out int vSurface;
void main() {
    vec3 p = aPos;
    if (aSway > 0.0) {
        float phase = fract(aSway) * 6.2831853;
        float rate = 4.0 + 4.0 * fract(aSway * 13.0);
        p.y += (0.015 + 0.16 * uCheer) * max(0.0, sin(uTime * rate + phase * 5.0));
    }
    vNormal = aNormal;
    vColor = aColor;
    vWorld = p;
    vSurface = int(aSurface + 0.5);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kStaticFS = R"(
precision highp sampler2D;
in vec3 vNormal;
in vec3 vColor;
in vec3 vWorld;
flat in int vSurface;
out vec4 fragColor;

uniform sampler2D uNoise;  // a tile of grass detail, mipmapped, so fine detail fades with distance

void main() {
    vec3 albedo = vColor;
    if (vSurface == 1) {
        // Grass: blades up close (fading out before they shimmer), tufts, and broad patches of
        // wear, on top of the mown stripes in the vertex colour.
        // Grass: blades and tufts from the detail tile.
        albedo *= 0.83 + 0.34 * texture(uNoise, vWorld.xz * 0.4).r;
    } else if (vSurface == 2) {
        // Net: square mesh of cords, never thinner than about a pixel so it holds at any zoom.
        vec3 an = abs(vNormal);
        vec2 c = (an.x > an.y && an.x > an.z) ? vWorld.zy : (an.y > an.z ? vWorld.xz : vWorld.xy);
        c /= 0.07;
        vec2 width = max(vec2(0.07), fwidth(c) * 0.6);
        vec2 g = 0.5 - abs(fract(c) - 0.5);
        if (g.x > width.x && g.y > width.y) discard;
    }
    fragColor = vec4(shade(albedo, vNormal, vWorld, vSurface == 2 ? 0.3 : 0.0, false), 1.0);
}
)";

const char* const kShapeVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aSecond;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec3 iColor;
layout(location = 8) in vec3 iColor2;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vColor;
out vec3 vWorld;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    // Instances are rotations times scales, so dividing by the squared scale turns normals right.
    vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vColor = mix(iColor, iColor2, aSecond);
    vWorld = w.xyz;
    gl_Position = uViewProj * w;
}
)";

const char* const kShapeFS = R"(
in vec3 vNormal;
in vec3 vColor;
in vec3 vWorld;
uniform float uShine;
out vec4 fragColor;
void main() {
    fragColor = vec4(shade(vColor, vNormal, vWorld, uShine, true), 1.0);
}
)";

const char* const kNumberVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec3 iDigits;  // tens (negative when none), ones
layout(location = 8) in vec3 iInk;
uniform mat4 uViewProj;
out vec2 vUV;
flat out vec2 vDigits;
out vec3 vInk;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    // The quad's +x runs left to right as the number is seen from behind.
    vUV = vec2(aPos.x + 0.5, aPos.y + 0.5);
    vDigits = iDigits.xy;
    vInk = iInk;
    vNormal = -normalize(iM2.xyz);
    vWorld = w.xyz;
    gl_Position = uViewProj * w;
}
)";

const char* const kNumberFS = R"(
precision highp sampler2D;
in vec2 vUV;
flat in vec2 vDigits;
in vec3 vInk;
in vec3 vNormal;
in vec3 vWorld;
uniform sampler2D uDigits;  // ten glyph cells side by side, coverage in red
out vec4 fragColor;
void main() {
    float digit;
    float u;
    if (vDigits.x < 0.0) {  // one digit, centred in a narrower box
        u = (vUV.x - 0.25) * 2.0;
        digit = vDigits.y;
    } else {
        u = vUV.x < 0.5 ? vUV.x * 2.0 : vUV.x * 2.0 - 1.0;
        digit = vUV.x < 0.5 ? vDigits.x : vDigits.y;
    }
    if (u < 0.0 || u > 1.0) discard;
    float a = texture(uDigits, vec2((digit + u) / 10.0, 1.0 - vUV.y)).r;
    if (a < 0.45) discard;
    fragColor = vec4(shade(vInk, vNormal, vWorld, 0.2, true), 1.0);
}
)";

const char* const kDepthVS = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * vec4(aPos, 1.0); }
)";

const char* const kDepthInstancedVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

const char* const kDepthFS = R"(
precision mediump float;
void main() {}
)";

const char* const kGroundShadowVS = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosR;    // centre on the ground and half width along x
layout(location = 3) in vec4 iParams;  // y: half length along z over half width
uniform mat4 uViewProj;
out vec3 vWorld;
void main() {
    vec3 p = iPosR.xyz + vec3(aCorner.x * iPosR.w, 0.0, aCorner.y * iPosR.w * iParams.y);
    vWorld = vec3(p.x, 0.0, p.z);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Multiplies the lit grass under it by how much of the floodlight the shadow map says is lost.
const char* const kGroundShadowFS = R"(
in vec3 vWorld;
out vec4 fragColor;
void main() {
    float vis = sunVisibility(vWorld, vec3(0.0, 1.0, 0.0), uLight.y);
    if (vis > 0.995) discard;
    vec3 lit = uSkyAmbient + uSun * uLight.y;
    fragColor = vec4(mix(uSkyAmbient / lit, vec3(1.0), vis), 1.0);
}
)";

const char* const kDecalVS = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosR;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iParams;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out float vRing;
void main() {
    vec3 p = iPosR.xyz + vec3(aCorner.x * iPosR.w, 0.0, aCorner.y * iPosR.w * iParams.y);
    vUV = aCorner;
    vColor = iColor;
    vRing = iParams.x;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kDecalFS = R"(
precision mediump float;
in vec2 vUV;
in vec4 vColor;
in float vRing;
out vec4 fragColor;
void main() {
    float r = length(vUV);
    float blob = 1.0 - smoothstep(0.25, 1.0, r);
    float ring = smoothstep(0.62, 0.72, r) * (1.0 - smoothstep(0.88, 1.0, r));
    float a = mix(blob, ring, vRing) * vColor.a;
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

const char* const kSkyVS = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vNdc = p;
    gl_Position = vec4(p, 0.999, 1.0);
}
)";

const char* const kSkyFS = R"(
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uHaze;
uniform vec3 uLamps[4];
uniform int uLampCount;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    float y = dir.y;
    // Light haze over the stands, fading up into the night.
    vec3 c = mix(uHaze, uHorizon, smoothstep(-0.05, 0.22, y));
    c = mix(c, uTop, smoothstep(0.18, 0.85, y));
    // Glow round each floodlight bank: a bright core and a wide halo.
    for (int i = 0; i < 4; ++i) {
        if (i >= uLampCount) break;
        vec3 toLamp = normalize(uLamps[i] - uEye);
        float a = max(dot(dir, toLamp), 0.0);
        c += vec3(1.0, 0.95, 0.82) * (pow(a, 900.0) * 1.4 + pow(a, 60.0) * 0.22 + pow(a, 8.0) * 0.05);
    }
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace client::shaders
