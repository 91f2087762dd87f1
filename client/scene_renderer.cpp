#include "client/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "client/gpu.h"
#include "platform/animator.h"

namespace client {
namespace {

using namespace gl;

const glm::vec3 kLightDir = glm::normalize(glm::vec3(0.35f, 1.0f, 0.25f));  // towards the floodlights
const glm::vec3 kSkyTop{0.02f, 0.04f, 0.12f};
const glm::vec3 kSkyHorizon{0.13f, 0.18f, 0.32f};

const char* kLighting = R"(
uniform vec3 uLight;
uniform vec3 uEye;
uniform vec3 uFog;
vec3 shade(vec3 color, vec3 n, vec3 world) {
    n = normalize(n);
    float h = dot(n, uLight) * 0.5 + 0.5;
    float sky = n.y * 0.5 + 0.5;
    vec3 lit = color * (0.22 + 0.10 * sky + 0.85 * h * h);
    float fog = clamp((length(world - uEye) - 30.0) / 70.0, 0.0, 0.55);
    return mix(lit, uFog, fog);
}
)";

const char* kStaticVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in float aSway;
uniform mat4 uViewProj;
uniform float uTime;
uniform float uCheer;
out vec3 vNormal;
out vec3 vColor;
out vec3 vWorld;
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
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kShapeVS = R"(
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
    vNormal = transpose(inverse(mat3(m))) * aNormal;
    vColor = mix(iColor, iColor2, aSecond);
    vWorld = w.xyz;
    gl_Position = uViewProj * w;
}
)";

const char* kLitFSBody = R"(
in vec3 vNormal;
in vec3 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    fragColor = vec4(shade(vColor, vNormal, vWorld), 1.0);
}
)";

const char* kDecalVS = R"(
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

const char* kDecalFS = R"(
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

const char* kSkyVS = R"(
out float vY;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vY = p.y;
    gl_Position = vec4(p, 0.999, 1.0);
}
)";

const char* kSkyFS = R"(
precision mediump float;
in float vY;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float t = clamp(vY * 0.5 + 0.5, 0.0, 1.0);
    fragColor = vec4(mix(uHorizon, uTop, t * t), 1.0);
}
)";

uint32_t nameHash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

glm::mat4 placement(const pf::Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

Kit kitFor(const pf::MeshRenderer& mr, const std::string& name, bool keeper) {
    static const glm::vec3 skins[] = {{0.93f, 0.76f, 0.63f}, {0.8f, 0.6f, 0.45f}, {0.62f, 0.43f, 0.3f},
                                      {0.42f, 0.28f, 0.19f}, {0.3f, 0.2f, 0.14f}};
    static const glm::vec3 hairs[] = {{0.08f, 0.06f, 0.05f}, {0.25f, 0.15f, 0.08f}, {0.55f, 0.4f, 0.2f},
                                      {0.05f, 0.05f, 0.05f}, {0.4f, 0.2f, 0.1f}};
    uint32_t h = nameHash(name);
    Kit k;
    k.shirt = mr.color;
    k.shorts = mr.color2;
    k.socks = mr.color * 0.9f;
    k.skin = skins[h % 5];
    k.hair = hairs[(h / 7) % 5];
    k.hands = keeper ? glm::vec3(0.95f, 0.95f, 0.9f) : k.skin;
    return k;
}

bool isThinStand(const pf::MeshRenderer& mr) { return std::min(mr.size.x, mr.size.z) < 0.8f; }

// An advertising board: a panel in the first colour with a band of the second along it.
void appendBoard(const glm::mat4& at, glm::vec3 size, glm::vec3 c1, glm::vec3 c2, std::vector<Instance>& out) {
    out.push_back({glm::scale(at, size), c1, c1});
    glm::vec3 band = size * glm::vec3(1.02f, 0.38f, 1.02f);
    if (size.x < size.z) band.z = size.z * 0.999f; else band.x = size.x * 0.999f;
    out.push_back({glm::scale(glm::translate(at, glm::vec3(0, size.y * 0.12f, 0)), band), c2, c2});
}

// A long, low, thin box round the pitch: the perimeter advertising boards.
bool isPerimeterBoard(const pf::MeshRenderer& mr) {
    float length = std::max(mr.size.x, mr.size.z), thick = std::min(mr.size.x, mr.size.z);
    return length > 6.0f && thick < 0.5f && mr.size.y > 0.2f && mr.size.y < 2.0f;
}

// The board's frame in its own colour, covered with panels of advertisers' colours, each with
// a bright band standing in for its name.
void appendAdvertising(const glm::mat4& at, glm::vec3 size, glm::vec3 frame, uint32_t seed, std::vector<Instance>& out) {
    static const glm::vec3 ads[] = {{0.1f, 0.2f, 0.6f}, {0.75f, 0.1f, 0.1f}, {0.95f, 0.75f, 0.1f},
                                    {0.1f, 0.5f, 0.25f}, {0.9f, 0.45f, 0.1f}, {0.15f, 0.15f, 0.18f}};
    out.push_back({glm::scale(at, size), frame, frame});
    const bool alongX = size.x >= size.z;
    const float length = alongX ? size.x : size.z, panel = 2.9f;
    const int count = std::max(1, int(length / (panel + 0.1f)));
    const float step = length / float(count);
    const glm::vec3 axis = alongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    glm::vec3 face = size * 1.06f;  // a little proud of the frame on both sides
    glm::vec3 band = size * glm::vec3(1.1f, 0.32f, 1.1f);
    (alongX ? face.x : face.z) = step - 0.12f;
    (alongX ? band.x : band.z) = (step - 0.12f) * 0.7f;
    face.y = size.y * 0.86f;
    for (int i = 0; i < count; ++i) {
        glm::vec3 c = ads[(seed + uint32_t(i) * 7u) % 6];
        glm::mat4 m = glm::translate(at, axis * (-length * 0.5f + step * (float(i) + 0.5f)));
        out.push_back({glm::scale(m, face), c, c});
        glm::vec3 text = glm::mix(c, glm::vec3(1.0f), 0.75f);
        out.push_back({glm::scale(glm::translate(m, glm::vec3(0, size.y * 0.05f, 0)), band), text, text});
    }
}

}  // namespace

const pf::Camera* activeCamera(const pf::World& world) {
    const pf::Camera* best = nullptr;
    for (auto& o : world.objects) {
        if (!o->activeInHierarchy()) continue;
        auto* cam = o->get<pf::Camera>();
        if (cam && cam->enabled && (!best || cam->depth >= best->depth)) best = cam;
    }
    return best;
}

glm::mat4 viewMatrix(const pf::Transform& camera) {
    glm::vec3 eye = camera.position(), r = camera.right(), u = camera.up(), f = camera.forward();
    glm::mat4 v(1.0f);
    v[0][0] = r.x; v[1][0] = r.y; v[2][0] = r.z;
    v[0][1] = u.x; v[1][1] = u.y; v[2][1] = u.z;
    v[0][2] = -f.x; v[1][2] = -f.y; v[2][2] = -f.z;
    v[3][0] = -glm::dot(r, eye);
    v[3][1] = -glm::dot(u, eye);
    v[3][2] = glm::dot(f, eye);
    return v;
}

void buildStatic(const pf::World& world, std::vector<StaticVertex>& out) {
    for (auto& o : world.objects) {
        if (!o->activeInHierarchy()) continue;
        auto* mr = o->get<pf::MeshRenderer>();
        if (!mr || !mr->enabled) continue;
        const pf::Transform& t = o->transform;
        if (mr->mesh == "pitch") {
            glm::vec2 size = mr->size.x > 2.0f ? glm::vec2(mr->size.x, mr->size.z) : glm::vec2(19.0f, 30.0f);
            buildPitch(out, t.position(), size, mr->color, mr->color2, {2.6f, 2.6f});
        } else if (mr->mesh == "goal") {
            glm::vec3 size = mr->size.x > 0.5f ? mr->size : glm::vec3(2.0f, 0.8f, 0.6f);
            buildGoal(out, placement(t), size, mr->color);
        } else if (mr->mesh == "stand" && !isThinStand(*mr)) {
            buildStand(out, t.position(), mr->size, mr->color, mr->color2, nameHash(o->name));
        }
    }
}

void SceneGatherer::gather(const pf::World& world, float t, FrameLists& out) {
    out.boxes.clear();
    out.balls.clear();
    out.cones.clear();
    out.decals.clear();
    out.staticSignature.clear();
    out.figures = 0;
    for (auto& o : world.objects) {
        if (!o->activeInHierarchy()) continue;
        auto* mr = o->get<pf::MeshRenderer>();
        if (!mr || !mr->enabled) continue;
        const pf::Transform& tr = o->transform;
        const std::string& kind = mr->mesh;
        glm::vec3 pos = tr.position();
        if (kind == "pitch" || kind == "goal" || (kind == "stand" && !isThinStand(*mr))) {
            glm::quat q = tr.rotation();
            const float sig[] = {float(reinterpret_cast<uintptr_t>(o.get()) % 100003), pos.x, pos.y, pos.z, q.w, q.x, q.y,
                                 q.z, mr->size.x, mr->size.y, mr->size.z, mr->color.r, mr->color.g, mr->color.b,
                                 mr->color2.r, float(kind.size())};
            out.staticSignature.insert(out.staticSignature.end(), std::begin(sig), std::end(sig));
        } else if (kind == "stand" || kind == "board") {
            appendBoard(placement(tr), mr->size, mr->color, mr->color2, out.boxes);
        } else if (kind == "box" && isPerimeterBoard(*mr)) {
            appendAdvertising(placement(tr), mr->size, mr->color, nameHash(o->name), out.boxes);
        } else if (kind == "box") {
            out.boxes.push_back({glm::scale(placement(tr), mr->size), mr->color, mr->color2});
        } else if (kind == "cone") {
            glm::mat4 m = glm::translate(placement(tr), glm::vec3(0, mr->size.y * 0.5f, 0));
            m = glm::translate(glm::scale(m, glm::vec3(mr->size.x * 0.5f, -mr->size.y, mr->size.z * 0.5f)), glm::vec3(0, -0.5f, 0));
            out.cones.push_back({m, mr->color, mr->color * 0.8f});
        } else if (kind == "ball") {
            // The ball rolls: turn it by the distance it covered since the last frame.
            float d = std::max(mr->size.x, 0.02f);
            Roll& r = rolls_[o.get()];
            glm::vec3 delta = r.seen ? pos - r.last : glm::vec3(0.0f);
            glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), glm::vec3(delta.x, 0, delta.z));
            float len = glm::length(axis);
            if (len > 1e-5f && len < 2.0f) r.q = glm::normalize(glm::angleAxis(len / (d * 0.5f), axis / len) * r.q);
            r.last = pos;
            r.seen = true;
            glm::vec3 second = mr->color2 == glm::vec3(0.2f) ? glm::vec3(0.1f) : mr->color2;
            glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(r.q), glm::vec3(d));
            out.balls.push_back({m, mr->color, second});
            float lift = std::max(0.0f, pos.y - d * 0.5f);
            if (pos.y > -0.5f)
                out.decals.push_back({{pos.x, 0.012f, pos.z, d * 0.75f + lift * 0.15f},
                                      {0, 0, 0, 0.5f / (1.0f + lift * 2.0f)}, {0, 1, 0, 0}});
        } else if (kind == "marker") {
            // An arrow bobbing over the footballer's head and a ring at his feet; a marker not
            // in use is parked below the pitch and shows nothing.
            if (pos.y < -0.5f) continue;
            float bob = 0.04f * std::sin(t * 5.0f);
            float r = std::max(mr->size.x, 0.1f) * 0.5f;
            glm::mat4 m = glm::translate(glm::mat4(1.0f), pos + glm::vec3(0, 0.78f + bob, 0));
            m = glm::rotate(m, t * 2.5f, glm::vec3(0, 1, 0));
            m = glm::scale(m, glm::vec3(r, 0.2f, r));
            out.cones.push_back({m, mr->color, mr->color * 0.75f});
            out.decals.push_back({{pos.x, 0.014f, pos.z, r * 2.6f}, {mr->color, 0.9f}, {1, 1, 0, 0}});
        } else if (kind == "figure" || kind == "keeper") {
            const bool keeper = kind == "keeper";
            auto* anim = o->get<pf::Animator>();
            std::string_view state = keeper ? "g_Idle" : "Idle";
            float nt = t * 0.5f;
            if (anim && anim->current >= 0) {
                state = anim->currentName();
                nt = anim->normalizedTime();
            }
            uint32_t h = nameHash(o->name);
            float height = mr->size.y > 0.05f ? mr->size.y : 0.6f;
            Pose pose = poseFor(state, nt, float(h % 1000) / 1000.0f);
            parts_.clear();
            appendFigure(pose, kitFor(*mr, o->name, keeper), placement(tr), height, parts_);
            for (auto& p : parts_) out.boxes.push_back({p.model, p.color, p.color});
            out.decals.push_back({{pos.x, 0.01f, pos.z, height * 0.38f}, {0, 0, 0, 0.45f}, {0, 1, 0, 0}});
            out.figures += 1;
        }
    }
}

SceneRenderer::~SceneRenderer() {
    if (!staticProgram_) return;
    for (GLuint p : {staticProgram_, shapeProgram_, decalProgram_, skyProgram_}) glDeleteProgram(p);
    for (ShapeBuffer* s : {&cube_, &ball_, &cone_}) {
        glDeleteVertexArrays(1, &s->vao);
        GLuint bufs[2] = {s->vbo, s->instances};
        glDeleteBuffers(2, bufs);
    }
    GLuint vaos[3] = {staticVao_, decalVao_, skyVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[3] = {staticVbo_, decalVbo_, decalInstances_};
    glDeleteBuffers(3, bufs);
}

bool SceneRenderer::init(std::string* error) {
    std::string litFS = std::string(kLighting) + kLitFSBody;
    staticProgram_ = buildProgram(kStaticVS, ("precision mediump float;\n" + litFS).c_str(), error);
    shapeProgram_ = buildProgram(kShapeVS, ("precision mediump float;\n" + litFS).c_str(), error);
    decalProgram_ = buildProgram(kDecalVS, kDecalFS, error);
    skyProgram_ = buildProgram(kSkyVS, kSkyFS, error);
    if (!staticProgram_ || !shapeProgram_ || !decalProgram_ || !skyProgram_) return false;

    glGenVertexArrays(1, &staticVao_);
    glGenBuffers(1, &staticVbo_);
    glBindVertexArray(staticVao_);
    glBindBuffer(GL_ARRAY_BUFFER, staticVbo_);
    const GLsizei ss = sizeof(StaticVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(StaticVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(StaticVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(StaticVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(StaticVertex, sway)));

    makeShape(cube_, unitCube());
    makeShape(ball_, unitBall());
    makeShape(cone_, unitCone());

    glGenVertexArrays(1, &decalVao_);
    glGenBuffers(1, &decalVbo_);
    glGenBuffers(1, &decalInstances_);
    glBindVertexArray(decalVao_);
    const float corners[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, decalVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, decalInstances_);
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Decal), reinterpret_cast<void*>(size_t(16 * i)));
        glVertexAttribDivisor(1 + i, 1);
    }
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::makeShape(ShapeBuffer& s, const std::vector<ShapeVertex>& verts) {
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.instances);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(ShapeVertex)), verts.data(), GL_STATIC_DRAW);
    const GLsizei vs = sizeof(ShapeVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(ShapeVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(ShapeVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(ShapeVertex, second)));
    glBindBuffer(GL_ARRAY_BUFFER, s.instances);
    const GLsizei is = sizeof(Instance);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, is, reinterpret_cast<void*>(size_t(16 * i)));
        glVertexAttribDivisor(3 + i, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, is, reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, is, reinterpret_cast<void*>(offsetof(Instance, color2)));
    glVertexAttribDivisor(8, 1);
    s.vertexCount = int(verts.size());
    glBindVertexArray(0);
}

void SceneRenderer::drawShape(ShapeBuffer& s, const std::vector<Instance>& list) {
    if (list.empty()) return;
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.instances);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(Instance)), list.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, s.vertexCount, GLsizei(list.size()));
    drawStats().drawCalls += 1;
}

void SceneRenderer::rebuildStatic(const pf::World& world) {
    std::vector<StaticVertex> verts;
    buildStatic(world, verts);
    glBindBuffer(GL_ARRAY_BUFFER, staticVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(StaticVertex)), verts.data(), GL_STATIC_DRAW);
    staticCount_ = int(verts.size());
}

void SceneRenderer::forgetWorld() {
    gatherer_.forget();
    builtSignature_.clear();
    staticCount_ = 0;
}

bool SceneRenderer::cameraBasis(pf::Vec3* right, pf::Vec3* forward) const {
    if (!haveCamera_) return false;
    *right = camRight_;
    *forward = camForward_;
    return true;
}

bool SceneRenderer::project(pf::Vec3 point, glm::vec2* windowPx) const {
    if (!haveCamera_) return false;
    const glm::vec4 clip = viewProj_ * glm::vec4(point, 1.0f);
    if (clip.w <= 1e-4f) return false;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    *windowPx = {(ndc.x * 0.5f + 0.5f) * viewport_.x, (0.5f - ndc.y * 0.5f) * viewport_.y};
    return true;
}

void SceneRenderer::draw(const pf::World& world, int width, int height, float cheer) {
    const float t = float(world.time.unscaledTime);
    gatherer_.gather(world, float(world.time.time), lists_);
    if (lists_.staticSignature != builtSignature_ || (staticCount_ == 0 && !lists_.staticSignature.empty())) {
        rebuildStatic(world);
        builtSignature_ = lists_.staticSignature;
    }

    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glClearColor(kSkyHorizon.r, kSkyHorizon.g, kSkyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Sky.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(skyProgram_);
    glUniform3f(glGetUniformLocation(skyProgram_, "uTop"), kSkyTop.r, kSkyTop.g, kSkyTop.b);
    glUniform3f(glGetUniformLocation(skyProgram_, "uHorizon"), kSkyHorizon.r, kSkyHorizon.g, kSkyHorizon.b);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    drawStats().drawCalls += 1;

    const pf::Camera* cam = activeCamera(world);
    haveCamera_ = cam != nullptr;
    if (!cam) return;
    const pf::Transform& ct = cam->gameObject->transform;
    camRight_ = ct.right();
    camForward_ = ct.forward();
    float aspect = float(std::max(width, 1)) / float(std::max(height, 1));
    glm::mat4 proj = glm::perspective(glm::radians(std::clamp(cam->fieldOfView, 5.0f, 150.0f)), aspect, 0.05f, 250.0f);
    glm::mat4 viewProj = proj * viewMatrix(ct);
    viewProj_ = viewProj;
    viewport_ = {float(std::max(width, 1)), float(std::max(height, 1))};
    glm::vec3 eye = ct.position();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    for (GLuint p : {staticProgram_, shapeProgram_}) {
        glUseProgram(p);
        glUniformMatrix4fv(glGetUniformLocation(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3f(glGetUniformLocation(p, "uLight"), kLightDir.x, kLightDir.y, kLightDir.z);
        glUniform3f(glGetUniformLocation(p, "uEye"), eye.x, eye.y, eye.z);
        glUniform3f(glGetUniformLocation(p, "uFog"), kSkyHorizon.r, kSkyHorizon.g, kSkyHorizon.b);
    }
    if (staticCount_ > 0) {
        glUseProgram(staticProgram_);
        glUniform1f(glGetUniformLocation(staticProgram_, "uTime"), t);
        glUniform1f(glGetUniformLocation(staticProgram_, "uCheer"), std::clamp(cheer, 0.0f, 1.0f));
        glBindVertexArray(staticVao_);
        glDrawArrays(GL_TRIANGLES, 0, staticCount_);
        drawStats().drawCalls += 1;
    }
    glUseProgram(shapeProgram_);
    drawShape(cube_, lists_.boxes);
    drawShape(ball_, lists_.balls);
    drawShape(cone_, lists_.cones);

    if (!lists_.decals.empty()) {
        glUseProgram(decalProgram_);
        glUniformMatrix4fv(glGetUniformLocation(decalProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
        glBindVertexArray(decalVao_);
        glBindBuffer(GL_ARRAY_BUFFER, decalInstances_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lists_.decals.size() * sizeof(Decal)), lists_.decals.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(lists_.decals.size()));
        drawStats().drawCalls += 1;
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

}  // namespace client
