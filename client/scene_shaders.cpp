#include "client/scene_shaders.h"

namespace client::shaders {

const char* const kFrameBlock = R"(
precision highp float;
layout(std140) uniform Frame {
    mat4 uViewProj;       // the camera's view and projection
    mat4 uLightViewProj;  // the floodlight's, for the shadow map
    vec3 uEye;            // the camera's place
};
)";

const char* const kLighting = R"(
precision highp float;
uniform vec3 uLight;        // towards the floodlights
uniform vec3 uSun;          // their colour and strength
uniform vec3 uSkyAmbient;   // light from above
uniform vec3 uGroundAmbient;  // light bounced off the grass
uniform vec3 uFog;

// The floodlit colour of a surface point, worked out once per vertex: the scenery does not move
// and the footballers' parts are small on screen, so nothing is lost by not lighting each pixel.
// `shine` scales the highlight and the rim light that lifts figures off the grass. Only the
// pitch takes shadows, laid on afterwards round the casters: a figure is never darkened by the
// shadow map, which would blotch it with its own parts.
vec3 litColor(vec3 albedo, vec3 n, vec3 world, float shine) {
    vec3 v = normalize(uEye - world);
    n = normalize(n);
    if (dot(n, v) < 0.0) n = -n;  // thin surfaces are lit from whichever side is seen
    float ndl = max(dot(n, uLight), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    vec3 c = albedo * (ambient + uSun * ndl);
    if (shine > 0.0) {
        // Powers by multiplying (x^28 = x^16 x^8 x^4, y^3): a software renderer works pow() out
        // as a logarithm and an exponential, for every vertex of every footballer.
        vec3 h = normalize(uLight + v);
        float s4 = max(dot(n, h), 0.0);
        s4 *= s4;
        s4 *= s4;
        float s8 = s4 * s4;
        float spec = ndl > 0.0 ? s8 * s8 * s8 * s4 * shine : 0.0;
        float r = 1.0 - max(dot(n, v), 0.0);
        float rim = r * r * r * shine;
        c += uSun * spec * 0.35 + uSkyAmbient * rim * 0.45;
    }
    return c;
}

// Distance haze towards the far stands.
float fogAt(vec3 world) { return clamp((length(uEye - world) - 32.0) / 90.0, 0.0, 0.5); }
)";

const char* const kShadowLookup = R"(
precision highp sampler2DShadow;
uniform sampler2DShadow uShadow;
uniform vec2 uShadowTexel;

// Fraction of the floodlight reaching the ground at `world`. The map lies over the ground as the
// screen shows it, a texel about a pixel, and holds heights above the ground: the point is looked
// up a centimetre above the grass, so only what stands over it darkens it. Each tap is a filtered
// comparison of 2x2 texels; five of them fade an edge over about three texels.
float sunVisibility(vec3 world) {
    vec4 l = uLightViewProj * vec4(world + vec3(0.0, 0.012, 0.0), 1.0);
    vec3 s = l.xyz / l.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    // One filtered tap tells whether the point is near a shadow's edge at all; only there do
    // four more widen the penumbra.
    float centre = texture(uShadow, s);
    if (centre == 0.0 || centre == 1.0) return centre;
    vec2 o = uShadowTexel * 1.2;
    float sum = centre;
    sum += texture(uShadow, vec3(s.xy + vec2(-o.x, -o.y), s.z));
    sum += texture(uShadow, vec3(s.xy + vec2(o.x, o.y), s.z));
    sum += texture(uShadow, vec3(s.xy + vec2(o.x, -o.y), s.z));
    sum += texture(uShadow, vec3(s.xy + vec2(-o.x, o.y), s.z));
    return sum * 0.2;
}
)";

// The scenery's colours are lit when it is built (it never moves).
const char* const kStaticVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec3 aColor;
out vec3 vColor;
out float vFog;
void main() {
    vColor = aColor;
    vFog = fogAt(aPos);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The crowd: a card for every few seats of a row, turned about its upright centre line to face
// the camera. Its colour is the light on it; who sits on each seat is drawn per pixel.
const char* const kCrowdVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in float aSeed;
layout(location = 5) in float aAlong;  // the vertex's offset from the card's centre line
layout(location = 6) in float aRise;   // its height over the card's foot
out vec3 vLight;
out vec2 vLocal;
flat out float vSeed;
out float vFog;
void main() {
    vec3 built = normalize(cross(aNormal, vec3(0.0, 1.0, 0.0)));
    vec3 centre = aPos - built * aAlong;
    vec2 toEye = uEye.xz - centre.xz;
    vec3 side = vec3(toEye.y, 0.0, -toEye.x) / max(length(toEye), 1e-4);
    if (dot(side, built) < 0.0) side = -side;
    vec3 p = centre + side * aAlong;
    vLight = aColor;
    vLocal = vec2(aAlong, aRise);
    vSeed = aSeed;
    vFog = fogAt(p);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Each seat of a card: empty now and then, else a spectator in a shirt of one of the crowd's
// colours with a head and, often, dark hair, swaying on his own beat and higher the louder the
// crowd. Everything is drawn from a hash of the card's seed and the seat: no texture read.
const char* const kCrowdFS = R"(
in vec3 vLight;
in vec2 vLocal;
flat in float vSeed;
in float vFog;
uniform vec3 uFog;
uniform float uTime;
uniform float uCheer;
out vec4 fragColor;
const float kSpacing = 0.34;
const vec3 kShirts[8] = vec3[8](vec3(0.15, 0.35, 0.85), vec3(0.8, 0.1, 0.12), vec3(0.95, 0.95, 0.95),
                                vec3(0.1, 0.1, 0.12), vec3(0.95, 0.8, 0.15), vec3(0.55, 0.55, 0.6),
                                vec3(0.2, 0.6, 0.3), vec3(0.9, 0.45, 0.15));
const vec3 kSkins[4] = vec3[4](vec3(0.92, 0.75, 0.62), vec3(0.78, 0.57, 0.42), vec3(0.5, 0.34, 0.24),
                               vec3(0.33, 0.22, 0.15));
void main() {
    float seat = floor(vLocal.x / kSpacing + 0.5);
    uint h = uint(int(seat) + 64) * 747796405u + uint(vSeed * 65536.0) * 2891336453u;
    h = (h ^ (h >> 16)) * 2246822519u;
    h ^= h >> 13;
    if ((h & 255u) < 41u) discard;  // an empty seat
    float x = vLocal.x - seat * kSpacing - (float((h >> 8) & 15u) - 7.5) * 0.005;
    // A hump of sway half of each beat, on the spectator's own rate and phase.
    float beat = fract(uTime * (0.64 + 0.64 * float((h >> 12) & 15u) / 15.0) + float((h >> 16) & 63u) / 63.0);
    float hump = max(0.0, 1.0 - abs(4.0 * beat - 1.0));
    float y = vLocal.y - (0.015 + 0.16 * uCheer) * hump * hump * (3.0 - 2.0 * hump);
    // The body: rounded shoulders on a torso 0.24 wide and 0.32 high; the head above it.
    vec2 shoulder = max(vec2(abs(x) - 0.06, y - 0.26), 0.0);
    bool body = y >= 0.0 && abs(x) <= 0.12 && dot(shoulder, shoulder) <= 0.0036;
    vec2 toHead = vec2(x, y - 0.4);
    bool head = dot(toHead, toHead) <= 0.0049;
    if (!body && !head) discard;
    vec3 shirt = kShirts[(h >> 22) & 7u] * (0.75 + 0.3 * float((h >> 25) & 7u) / 7.0) * (0.7 + 0.3 * y / 0.32);
    vec3 skin = kSkins[(h >> 28) & 3u];
    vec3 hair = (h & 256u) != 0u && y > 0.415 ? vec3(0.08, 0.06, 0.05) : skin;
    vec3 c = body ? shirt : hair;
    fragColor = vec4(mix(c * vLight, uFog, vFog), 1.0);
}
)";

const char* const kStaticFS = R"(
in vec3 vColor;
in float vFog;
out vec4 fragColor;
uniform vec3 uFog;
void main() { fragColor = vec4(mix(vColor, uFog, vFog), 1.0); }
)";

// The grass: blades and tufts over the mown stripes and the light already in the vertex colour.
// Its haze is worked out per vertex (the grass is cut into pieces small enough that it
// interpolates true), and the detail tile's coordinates come straight from the vertex: each
// value a pixel interpolates costs a software renderer for every grass pixel on screen.
const char* const kGroundVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec3 aColor;
uniform float uNoiseTiles;  // detail tiles per world unit
out vec4 vColor;  // the colour already faded by the haze, and how much haze to add
out vec2 vTile;
void main() {
    // mix(c * d, haze, f) = (c * (1 - f)) * d + haze * f: the detail d is the only per-pixel part.
    float fog = fogAt(aPos);
    vColor = vec4(aColor * (1.0 - fog), fog);
    vTile = aPos.xz * uNoiseTiles;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The detail tile is read unfiltered from the one mip level whose texels are about a pixel: the
// ground is drawn in bands of screen rows, and each band's level is made the texture's only one.
// A software renderer then samples it as a plain texture of one level, with no level to work
// out per pixel and no filtering (several times cheaper than either, and than a texel fetch
// with its bounds checks).
const char* const kGroundFS = R"(
precision highp sampler2D;
in vec4 vColor;
in vec2 vTile;
out vec4 fragColor;
uniform sampler2D uNoise;
void main() {
    // Alpha 0 marks the ground for the edge filter, which leaves it as it is.
    fragColor = vec4(vColor.rgb * (0.83 + 0.34 * texture(uNoise, vTile).r) + uFog * vColor.a, 0.0);
}
)";

// The pitch's markings, laid over the grass. A line seen thinner than a pixel is widened to a
// pixel and faded as much, so far lines stay whole; each edge is blended over a pixel.
const char* const kMarkingVS = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec3 aAcross;
layout(location = 2) in vec3 aAlong;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in float aRound;
uniform vec2 uViewport;  // pixels
out vec2 vLocal;
out float vReach;  // pixels from the quad's middle line to its edge
out float vWidth;  // half the line's width as drawn, in pixels
out float vFade;
out float vRound;
out float vFog;
void main() {
    vec4 c = uViewProj * vec4(aCentre, 1.0);
    vec4 e = uViewProj * vec4(aCentre + aAcross, 1.0);
    float scale = 1.0;
    vWidth = 1.0;
    vFade = 1.0;
    vReach = 1.0;
    if (c.w > 1e-3 && e.w > 1e-3) {
        float seen = length((e.xy / e.w - c.xy / c.w) * 0.5 * uViewport);
        vWidth = max(seen, 0.5);
        vFade = seen / vWidth;
        vReach = vWidth + 0.5;  // half a pixel more on each side to blend the edge over
        scale = min(vReach / max(seen, 1e-4), 64.0);
    }
    vec3 p = aCentre + (aAcross + aAlong) * scale;
    vLocal = aLocal;
    vRound = aRound;
    vFog = fogAt(p);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kMarkingFS = R"(
in vec2 vLocal;
in float vReach;
in float vWidth;
in float vFade;
in float vRound;
in float vFog;
uniform vec3 uLineColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
    float d = mix(abs(vLocal.x), length(vLocal), vRound) * vReach;  // pixels from the middle
    float a = clamp(vWidth + 0.5 - d, 0.0, 1.0) * vFade;
    fragColor = vec4(mix(uLineColor, uFog, vFog), a);
}
)";

const char* const kNetVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
out vec3 vColor;
out vec3 vWorld;
out float vFog;
flat out int vPlane;  // the panel's plane: 0 across x, 1 flat, 2 across z
void main() {
    vec3 an = abs(aNormal);
    vPlane = (an.x > an.y && an.x > an.z) ? 0 : (an.y > an.z ? 1 : 2);
    vColor = aColor;
    vWorld = aPos;
    vFog = fogAt(aPos);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kNetFS = R"(
in vec3 vColor;
in vec3 vWorld;
in float vFog;
flat in int vPlane;
out vec4 fragColor;
uniform vec3 uFog;
void main() {
    // A square mesh of cords, never thinner than about a pixel so it holds at any zoom.
    vec2 c2 = (vPlane == 0 ? vWorld.zy : vPlane == 1 ? vWorld.xz : vWorld.xy) / 0.07;
    vec2 width = max(vec2(0.07), fwidth(c2) * 0.6);
    vec2 g = 0.5 - abs(fract(c2) - 0.5);
    if (g.x > width.x && g.y > width.y) discard;
    fragColor = vec4(mix(vColor, uFog, vFog), 1.0);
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
uniform float uShine;
out vec3 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    // Instances are rotations times scales, so dividing by the squared scale turns normals right.
    vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vec3 n = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vColor = mix(litColor(mix(iColor, iColor2, aSecond), n, w.xyz, uShine), uFog, fogAt(w.xyz));
    gl_Position = uViewProj * w;
}
)";

const char* const kShapeFS = R"(
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

const char* const kNumberVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec3 iDigits;  // tens (negative when none), ones
layout(location = 8) in vec3 iInk;
out vec2 vUV;
flat out vec2 vDigits;
out vec3 vInk;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    // The quad's +x runs left to right as the number is seen from behind.
    vUV = vec2(aPos.x + 0.5, aPos.y + 0.5);
    vDigits = iDigits.xy;
    vInk = mix(litColor(iInk, -iM2.xyz, w.xyz, 0.2), uFog, fogAt(w.xyz));
    gl_Position = uViewProj * w;
}
)";

const char* const kNumberFS = R"(
precision highp sampler2D;
in vec2 vUV;
flat in vec2 vDigits;
in vec3 vInk;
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
    fragColor = vec4(vInk, 1.0);
}
)";

const char* const kDepthVS = R"(
layout(location = 0) in vec3 aPos;
void main() { gl_Position = uLightViewProj * vec4(aPos, 1.0); }
)";

const char* const kDepthInstancedVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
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
out vec3 vWorld;
void main() {
    vec3 p = iPosR.xyz + vec3(aCorner.x * iPosR.w, 0.0, aCorner.y * iPosR.w * iParams.y);
    vWorld = vec3(p.x, 0.0, p.z);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Multiplies the lit grass under it by how much of the floodlight the shadow map says is lost.
// A pixel in full light is multiplied by exactly one rather than discarded: it still marks the
// stencil, so the other areas over it are turned away before their shader runs (a software
// renderer tests the stencil first only for a shader that never discards), and they would have
// found the same light there.
const char* const kGroundShadowFS = R"(
in vec3 vWorld;
out vec4 fragColor;
void main() {
    float vis = sunVisibility(vWorld);
    vec3 lit = uSkyAmbient + uSun * uLight.y;
    fragColor = vis > 0.995 ? vec4(1.0) : vec4(mix(uSkyAmbient / lit, vec3(1.0), vis), 1.0);
}
)";

const char* const kDecalVS = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosR;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iParams;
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

// The sky is drawn only over the part of the screen that looks above the horizon.
const char* const kSkyVS = R"(
layout(location = 0) in vec2 aNdc;
out vec2 vNdc;
void main() {
    vNdc = aNdc;
    gl_Position = vec4(aNdc, 0.999, 1.0);
}
)";

const char* const kSkyFS = R"(
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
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
        // Powers by squaring (a^8, a^64, a^1024): a few multiplies where pow() costs a log and
        // an exponential per pixel on a software renderer.
        float a = max(dot(dir, toLamp), 0.0);
        float a8 = a * a; a8 *= a8; a8 *= a8;
        float a64 = a8 * a8; a64 *= a64; a64 *= a64;
        float a1024 = a64 * a64; a1024 *= a1024; a1024 *= a1024; a1024 *= a1024;
        c += vec3(1.0, 0.95, 0.82) * (a1024 * 1.4 + a64 * 0.22 + a8 * 0.05);
    }
    fragColor = vec4(c, 1.0);
}
)";

// A quad given in normalised device coordinates, and where it reads the scene's frame.
const char* const kScreenQuadVS = R"(
layout(location = 0) in vec2 aPos;
out vec2 vUv;
void main() {
    vUv = aPos * 0.5 + 0.5;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// The scene's frame as it is: a software renderer recognises the plain copy and copies memory.
// (Alpha is copied too: neither the window nor the page's canvas keeps one.)
const char* const kSceneCopyFS = R"(
precision mediump float;
precision mediump sampler2D;
uniform sampler2D uScene;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uScene, vUv); }
)";

// Anti-aliasing after the fact, cheap enough for a software renderer: a pixel whose brightness
// differs sharply from its right and upper neighbours' (an edge, or a part a pixel wide) is
// blended towards their mean, so stair steps become a ramp. The ground (alpha 0) among itself is
// left alone: its markings and stripes blend their own edges, and its grass detail is no edge.
// Three plain reads a pixel, no filtering.
const char* const kEdgeFilterFS = R"(
precision mediump float;
precision mediump sampler2D;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uScene, 0) - 1;
    vec4 m = texelFetch(uScene, at, 0);
    vec4 a = texelFetch(uScene, min(at + ivec2(1, 0), last), 0);
    vec4 b = texelFetch(uScene, min(at + ivec2(0, 1), last), 0);
    const vec3 toLuma = vec3(0.299, 0.587, 0.114);
    float lm = dot(m.rgb, toLuma), la = dot(a.rgb, toLuma), lb = dot(b.rgb, toLuma);
    float contrast = max(abs(la - lb), abs(la + lb - 2.0 * lm));
    float amount = smoothstep(0.04, 0.2, contrast) * 0.5 * max(m.a, max(a.a, b.a));
    fragColor = vec4(mix(m.rgb, 0.5 * (a.rgb + b.rgb), amount), 1.0);
}
)";

}  // namespace client::shaders
