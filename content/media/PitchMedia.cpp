#include "content/media/PitchMedia.h"

#include "content/media/MediaShaders.h"
#include "content/media/ProceduralTextures.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Halvex::Content {

namespace {

using Engine::MeshBuilder;
using Engine::Vector3;

constexpr float LINE_HEIGHT = 0.01f;

/// A straight line of width `w` whose outer edge runs from a to b on the side `inward` points
/// away from (lines belong to the area they bound).
void Line(MeshBuilder& b, Vector3 a, Vector3 c, float w, const Vector3& inward) {
    Vector3 shift = inward * (w * 0.5f);
    b.AddStrip(a + shift, c + shift, w);
}

void Ring(MeshBuilder& b, Vector3 centre, float radius, float w, float from, float to) {
    float span = std::fabs(to - from);
    int segments = std::max(4, static_cast<int>(span / 3.0f));
    b.AddArc(centre, radius - w * 0.5f, radius + w * 0.5f, from, to, segments);
}

/// A rectangle of lines standing on the goal line at `x`, reaching `depth` into the pitch
/// (direction `dir` = +1 or −1), `width` wide around z = `mid`.
void Box(MeshBuilder& b, float x, float dir, float depth, float width, float mid, float w, float edgeOn) {
    float z0 = mid - width * 0.5f;
    float z1 = mid + width * 0.5f;
    float x1 = x + dir * depth;
    Vector3 in(dir, 0, 0);
    Line(b, Vector3(x1, LINE_HEIGHT, z0), Vector3(x1, LINE_HEIGHT, z1), w, -in);
    Line(b, Vector3(x, LINE_HEIGHT, z0), Vector3(x1, LINE_HEIGHT, z0), edgeOn, Vector3(0, 0, 1));
    Line(b, Vector3(x, LINE_HEIGHT, z1), Vector3(x1, LINE_HEIGHT, z1), edgeOn, Vector3(0, 0, -1));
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
    grassMaterial->SetTexture("_NoiseTex",
                              Engine::Texture::Create(ValueNoise(256, 4, 7u), Engine::TextureWrap::Repeat,
                                                      Engine::TextureFilter::Trilinear, "GrassNoise"));
    // Twelve stripes over the length of the pitch, centred on the halfway line.
    grassMaterial->SetFloat("_StripeWidth", L / 12.0f);
    grassMaterial->SetFloat("_StripeOrigin", 0.0f);
    Engine::Object& grassObject = Engine::Object::Create("Grass", &root);
    grassObject.AddComponent<Engine::MeshRenderer>(grass.Build(), grassMaterial).SetCastShadows(false);

    const PitchMarkings m = MarkingsFor(pitch);
    const float w = pitch.lineWidth;
    const float along = std::max(w, pitch.edgeOnLineWidth);
    const float curve = std::max(w, pitch.curveLineWidth);
    const float mid = W * 0.5f;
    MeshBuilder b("Markings");
    // Touchlines, goal lines, halfway line.
    Line(b, Vector3(0, LINE_HEIGHT, 0), Vector3(L, LINE_HEIGHT, 0), along, Vector3(0, 0, 1));
    Line(b, Vector3(0, LINE_HEIGHT, W), Vector3(L, LINE_HEIGHT, W), along, Vector3(0, 0, -1));
    Line(b, Vector3(0, LINE_HEIGHT, 0), Vector3(0, LINE_HEIGHT, W), w, Vector3(1, 0, 0));
    Line(b, Vector3(L, LINE_HEIGHT, 0), Vector3(L, LINE_HEIGHT, W), w, Vector3(-1, 0, 0));
    b.AddStrip(Vector3(L * 0.5f, LINE_HEIGHT, 0), Vector3(L * 0.5f, LINE_HEIGHT, W), w);
    // Centre circle and spot.
    Vector3 centre(L * 0.5f, LINE_HEIGHT, mid);
    Ring(b, centre, m.circleRadius, curve, 0.0f, 360.0f);
    b.AddArc(centre, 0.0f, 0.15f * m.scale + w * 0.5f, 0.0f, 360.0f, 16);
    // Both ends: penalty and goal areas, spots, arcs outside the area.
    for (int end = 0; end < 2; ++end) {
        float x = end == 0 ? 0.0f : L;
        float dir = end == 0 ? 1.0f : -1.0f;
        Box(b, x, dir, m.penaltyAreaDepth, m.penaltyAreaWidth, mid, w, along);
        Box(b, x, dir, m.goalAreaDepth, m.goalAreaWidth, mid, w, along);
        Vector3 spot(x + dir * m.penaltySpotDistance, LINE_HEIGHT, mid);
        b.AddArc(spot, 0.0f, 0.11f * m.scale + w * 0.5f, 0.0f, 360.0f, 12);
        // The arc is the part of the circle round the spot beyond the area's edge.
        float reach = m.penaltyAreaDepth - m.penaltySpotDistance;
        float half = std::acos(Engine::Clamp(reach / m.circleRadius, -1.0f, 1.0f)) * Engine::RAD_TO_DEG;
        float facing = end == 0 ? 0.0f : 180.0f;
        Ring(b, spot, m.circleRadius, curve, facing - half, facing + half);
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
    return root;
}

} // namespace Halvex::Content
