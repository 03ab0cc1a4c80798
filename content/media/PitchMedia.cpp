#include "content/media/PitchMedia.h"

#include "content/media/MediaShaders.h"
#include "content/media/ProceduralTextures.h"
#include "content/media/ScreenPixels.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Halvex::Content {

namespace {

using Engine::MeshBuilder;
using Engine::Vector3;

constexpr float LINE_HEIGHT = 0.01f;

/// A vertex of paint: its second texture coordinates are its offset (x, z) from the middle of
/// its line and its normal the line's direction there, which the markings shader reads to
/// widen the line on the screen (MediaShaders.h).
std::uint32_t Paint(MeshBuilder& b, const Vector3& p, const Vector3& fromMiddle, const Vector3& along) {
    Engine::Vertex v;
    v.position = p;
    v.normal = along;
    v.uv2 = Engine::Vector2(fromMiddle.x, fromMiddle.z);
    return b.AddVertex(v);
}

/// Lines are cut into pieces no longer than this: the shader widens a line at its vertices,
/// and the width a far line needs changes along it.
constexpr float PIECE_LENGTH = 4.0f;

/// A straight band of paint `w` wide centred on a–c.
void Band(MeshBuilder& b, const Vector3& a, const Vector3& c, float w) {
    const Vector3 along = Engine::Normalized(Vector3(c.x - a.x, 0.0f, c.z - a.z));
    const Vector3 side = Vector3(-along.z, 0.0f, along.x) * (w * 0.5f);
    const int pieces = std::max(1, static_cast<int>(std::ceil(Engine::Distance(a, c) / PIECE_LENGTH)));
    const Vector3 up(0, 1, 0);
    std::uint32_t left = Paint(b, a - side, -side, along);
    std::uint32_t right = Paint(b, a + side, side, along);
    for (int i = 1; i <= pieces; ++i) {
        const Vector3 p = a + (c - a) * (static_cast<float>(i) / pieces);
        const std::uint32_t nextLeft = Paint(b, p - side, -side, along);
        const std::uint32_t nextRight = Paint(b, p + side, side, along);
        b.AddTriangle(left, nextLeft, nextRight, up);
        b.AddTriangle(left, nextRight, right, up);
        left = nextLeft;
        right = nextRight;
    }
}

/// A straight line of width `w` whose outer edge runs from a to b on the side `inward` points
/// away from (lines belong to the area they bound).
void Line(MeshBuilder& b, Vector3 a, Vector3 c, float w, const Vector3& inward) {
    Vector3 shift = inward * (w * 0.5f);
    Band(b, a + shift, c + shift, w);
}

/// A band of paint `w` wide along the circle of `radius` round `centre`, from `from` to `to`
/// degrees (from +x towards +z).
void Ring(MeshBuilder& b, Vector3 centre, float radius, float w, float from, float to) {
    const float span = std::fabs(to - from);
    const int segments = std::max(4, static_cast<int>(span / 3.0f));
    const Vector3 up(0, 1, 0);
    for (int i = 0; i < segments; ++i) {
        const float a0 = from + (to - from) * static_cast<float>(i) / segments;
        const float a1 = from + (to - from) * static_cast<float>(i + 1) / segments;
        const Vector3 d0(std::cos(a0 * Engine::DEG_TO_RAD), 0, std::sin(a0 * Engine::DEG_TO_RAD));
        const Vector3 d1(std::cos(a1 * Engine::DEG_TO_RAD), 0, std::sin(a1 * Engine::DEG_TO_RAD));
        const float h = w * 0.5f;
        // Along the circle: the direction of travel from `from` to `to`.
        const float turn = to > from ? 1.0f : -1.0f;
        const Vector3 t0(-d0.z * turn, 0, d0.x * turn);
        const Vector3 t1(-d1.z * turn, 0, d1.x * turn);
        const std::uint32_t in0 = Paint(b, centre + d0 * (radius - h), d0 * -h, t0);
        const std::uint32_t out0 = Paint(b, centre + d0 * (radius + h), d0 * h, t0);
        const std::uint32_t out1 = Paint(b, centre + d1 * (radius + h), d1 * h, t1);
        const std::uint32_t in1 = Paint(b, centre + d1 * (radius - h), d1 * -h, t1);
        b.AddTriangle(in0, out0, out1, up);
        b.AddTriangle(in0, out1, in1, up);
    }
}

/// A round spot of paint; on the screen it keeps the least width of a line.
void Spot(MeshBuilder& b, Vector3 centre, float radius, int segments) {
    const Vector3 up(0, 1, 0);
    // No direction: the spot keeps the least width every way.
    const std::uint32_t middle = Paint(b, centre, Vector3(0.0f), Vector3(0.0f));
    for (int i = 0; i < segments; ++i) {
        const float a0 = 360.0f * static_cast<float>(i) / segments * Engine::DEG_TO_RAD;
        const float a1 = 360.0f * static_cast<float>(i + 1) / segments * Engine::DEG_TO_RAD;
        const Vector3 r0 = Vector3(std::cos(a0), 0, std::sin(a0)) * radius;
        const Vector3 r1 = Vector3(std::cos(a1), 0, std::sin(a1)) * radius;
        b.AddTriangle(middle, Paint(b, centre + r0, r0, Vector3(0.0f)), Paint(b, centre + r1, r1, Vector3(0.0f)), up);
    }
}

/// A rectangle of lines standing on the goal line at `x`, reaching `depth` into the pitch
/// (direction `dir` = +1 or −1), `width` wide around z = `mid`.
void Box(MeshBuilder& b, float x, float dir, float depth, float width, float mid, float w) {
    float z0 = mid - width * 0.5f;
    float z1 = mid + width * 0.5f;
    float x1 = x + dir * depth;
    Vector3 in(dir, 0, 0);
    Line(b, Vector3(x1, LINE_HEIGHT, z0), Vector3(x1, LINE_HEIGHT, z1), w, -in);
    Line(b, Vector3(x, LINE_HEIGHT, z0), Vector3(x1, LINE_HEIGHT, z0), w, Vector3(0, 0, 1));
    Line(b, Vector3(x, LINE_HEIGHT, z1), Vector3(x1, LINE_HEIGHT, z1), w, Vector3(0, 0, -1));
}

} // namespace

PitchMarkings MarkingsFor(const PitchDimensions& pitch) {
    PitchMarkings m;
    float s = std::min({1.0f, pitch.length / 90.0f, pitch.width / 45.0f});
    s = std::max(s, 0.01f);
    m.scale = s;
    m.penaltyAreaDepth *= s;
    m.penaltyAreaWidth *= s;
    m.goalAreaDepth *= s;
    m.goalAreaWidth *= s;
    m.penaltySpotDistance *= s;
    m.circleRadius *= s;
    m.cornerArcRadius *= s;
    m.goalWidth *= s;
    m.goalHeight *= s;
    return m;
}

Engine::Object& BuildPitch(const PitchDimensions& pitch, Engine::Object* parent) {
    RegisterMediaShaders();
    Engine::Object& root = Engine::Object::Create("Pitch", parent);
    const float L = pitch.length;
    const float W = pitch.width;
    const float r = pitch.runOff;

    // Grass: one flat quad; the shader draws the stripes and the wear.
    MeshBuilder grass("Grass");
    grass.AddQuad(Vector3(-r, 0, -r), Vector3(-r, 0, W + r), Vector3(L + r, 0, W + r), Vector3(L + r, 0, -r));
    auto grassMaterial = Engine::Material::Create(MediaShaders::GRASS, "Grass");
    // The noise is smooth over eight texels and more, so neighbouring mip levels differ by less
    // than a level of colour on the grass: each pixel reads the nearest one alone.
    // Drawn when first read: a headless match never draws the grass.
    constexpr int NOISE_SIZE = 256;
    grassMaterial->SetTexture("_NoiseTex",
                              Engine::Texture::Deferred(
                                  NOISE_SIZE, NOISE_SIZE, [] { return ValueNoise(NOISE_SIZE, 4, 7u); },
                                  Engine::TextureWrap::Repeat, Engine::TextureFilter::BilinearNearestMip, "GrassNoise"));
    // Twelve stripes over the length of the pitch, centred on the halfway line.
    grassMaterial->SetFloat("_StripeWidth", L / 12.0f);
    grassMaterial->SetFloat("_StripeOrigin", 0.0f);
    Engine::Object& grassObject = Engine::Object::Create("Grass", &root);
    std::shared_ptr<Engine::Mesh> grassMesh = grass.Build();
    grassObject.AddComponent<Engine::MeshRenderer>(grassMesh, grassMaterial).SetCastShadows(false);
    // The ball's contact shadow, over the grass and under the lines; its square spans the
    // grass here, so it is drawn whenever the grass is.
    Engine::Object& contact = Engine::Object::Create("ContactShadow", &root);
    auto& contactRenderer = contact.AddComponent<Engine::MeshRenderer>(
        grassMesh, Engine::Material::Create(MediaShaders::CONTACT_SHADOW, "ContactShadow"));
    contactRenderer.SetCastShadows(false);
    contactRenderer.SetReceiveShadows(false);

    const PitchMarkings m = MarkingsFor(pitch);
    const float w = pitch.lineWidth;
    const float mid = W * 0.5f;
    MeshBuilder b("Markings");
    // Touchlines, goal lines, halfway line.
    Line(b, Vector3(0, LINE_HEIGHT, 0), Vector3(L, LINE_HEIGHT, 0), w, Vector3(0, 0, 1));
    Line(b, Vector3(0, LINE_HEIGHT, W), Vector3(L, LINE_HEIGHT, W), w, Vector3(0, 0, -1));
    Line(b, Vector3(0, LINE_HEIGHT, 0), Vector3(0, LINE_HEIGHT, W), w, Vector3(1, 0, 0));
    Line(b, Vector3(L, LINE_HEIGHT, 0), Vector3(L, LINE_HEIGHT, W), w, Vector3(-1, 0, 0));
    Band(b, Vector3(L * 0.5f, LINE_HEIGHT, 0), Vector3(L * 0.5f, LINE_HEIGHT, W), w);
    // Centre circle and spot.
    Vector3 centre(L * 0.5f, LINE_HEIGHT, mid);
    Ring(b, centre, m.circleRadius, w, 0.0f, 360.0f);
    Spot(b, centre, 0.15f * m.scale + w * 0.5f, 16);
    // Both ends: penalty and goal areas, spots, arcs outside the area.
    for (int end = 0; end < 2; ++end) {
        float x = end == 0 ? 0.0f : L;
        float dir = end == 0 ? 1.0f : -1.0f;
        Box(b, x, dir, m.penaltyAreaDepth, m.penaltyAreaWidth, mid, w);
        Box(b, x, dir, m.goalAreaDepth, m.goalAreaWidth, mid, w);
        Vector3 spot(x + dir * m.penaltySpotDistance, LINE_HEIGHT, mid);
        Spot(b, spot, 0.11f * m.scale + w * 0.5f, 12);
        // The arc is the part of the circle round the spot beyond the area's edge.
        float reach = m.penaltyAreaDepth - m.penaltySpotDistance;
        float half = std::acos(Engine::Clamp(reach / m.circleRadius, -1.0f, 1.0f)) * Engine::RAD_TO_DEG;
        float facing = end == 0 ? 0.0f : 180.0f;
        Ring(b, spot, m.circleRadius, w, facing - half, facing + half);
    }
    // Corner arcs, each a quarter turned into the pitch.
    Ring(b, Vector3(0, LINE_HEIGHT, 0), m.cornerArcRadius, w, 0.0f, 90.0f);
    Ring(b, Vector3(L, LINE_HEIGHT, 0), m.cornerArcRadius, w, 90.0f, 180.0f);
    Ring(b, Vector3(L, LINE_HEIGHT, W), m.cornerArcRadius, w, 180.0f, 270.0f);
    Ring(b, Vector3(0, LINE_HEIGHT, W), m.cornerArcRadius, w, 270.0f, 360.0f);

    auto paint = Engine::Material::Create(MediaShaders::MARKINGS, "Markings");
    paint->SetColor("_Color", Engine::Color{0.92f, 0.94f, 0.92f, 1});
    Engine::Object& lines = Engine::Object::Create("Markings", &root);
    lines.AddComponent<Engine::MeshRenderer>(b.Build(), paint).SetCastShadows(false);
    lines.AddComponent<ScreenPixels>();
    return root;
}

} // namespace Halvex::Content
