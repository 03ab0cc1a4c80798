/*
 * Builds the ball, its blob shadow and the marker of a controlled player as objects under a parent
 * the caller gives. A part is made by filling a MeshBuilder, creating a material and hanging both
 * on a new object through a MeshRenderer. The design reaches the sphere through DesignColor, which
 * picks a colour from a direction alone, so the ball needs no texture. BuildBall adds no mesh of
 * its own and only joins the model and the shadow under one root.
 */
#include "content/media/BallMedia.h"

#include "content/media/MediaShaders.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace Halvex::Content {

namespace {

using Engine::Color32;
using Engine::MeshBuilder;
using Engine::Vector3;

const Vector3 ICOSAHEDRON[] = {{-1, 1.618034f, 0},  {1, 1.618034f, 0},   {-1, -1.618034f, 0},
                               {1, -1.618034f, 0},  {0, -1, 1.618034f},  {0, 1, 1.618034f},
                               {0, -1, -1.618034f}, {0, 1, -1.618034f},  {1.618034f, 0, -1},
                               {1.618034f, 0, 1},   {-1.618034f, 0, -1}, {-1.618034f, 0, 1}};

/// The patch colour where a face lies near one of the twelve vertices of an icosahedron (the
/// pentagons), the band colour near the equator when the design has one, else the base.
Color32 DesignColor(const Vector3& d, void* context) {
    const BallDesign& design = *static_cast<const BallDesign*>(context);
    for (const Vector3& c : ICOSAHEDRON) {
        // The corners are stored about 1.9 long, so they are normalized to make the dot product a
        // cosine. 0.94 is a cap of about 20 degrees, and neighbouring corners are about 63 degrees
        // apart, so no two patches meet.
        if (Engine::Dot(d, Engine::Normalized(c)) > 0.94f) {
            return Color32::FromColor(design.patch);
        }
    }
    // Tested after the patches, so a patch on the equator interrupts the band. With a bandWidth of
    // 0.2, directions whose y lies between -0.2 and 0.2 take the band colour.
    if (design.bandWidth > 0.0f && std::fabs(d.y) < design.bandWidth) {
        return Color32::FromColor(design.band);
    }
    return Color32::FromColor(design.base);
}

} // namespace

const BallDesign CLASSIC_BALL{};

Engine::Object& BuildBallModel(const BallDesign& design, Engine::Object* parent) {
    RegisterMediaShaders();
    Engine::Object& model = Engine::Object::Create("Model", parent);
    MeshBuilder b("Ball");
    // The callback's context is a plain void pointer, hence the const_cast; DesignColor only reads
    // the design through it.
    b.AddIcosphere(Vector3(0.0f), BALL_RADIUS, 2, &DesignColor, const_cast<BallDesign*>(&design));
    auto leather = Engine::Material::Create(Engine::BuiltinShaders::LIT, "Ball");
    leather->SetFloat("_Specular", 0.35f);
    model.AddComponent<Engine::MeshRenderer>(b.Build(), leather);
    return model;
}

Engine::Object& BuildBallShadow(Engine::Object* parent) {
    RegisterMediaShaders();
    Engine::Object& shadow = Engine::Object::Create("Shadow", parent);
    MeshBuilder s("BallShadow");
    const float r = BALL_RADIUS * 1.6f;
    // Lifted 0.015 so that it does not flicker against the ground at height 0. With r at 0.256 the
    // quad is about 0.51 across.
    s.AddQuad(Vector3(-r, 0.015f, -r), Vector3(-r, 0.015f, r), Vector3(r, 0.015f, r), Vector3(r, 0.015f, -r));
    auto blob = Engine::Material::Create(Engine::BuiltinShaders::BLOB_SHADOW, "BallShadow");
    blob->SetColor("_Color", Engine::Color{0, 0, 0, 0.5f});
    auto& sr = shadow.AddComponent<Engine::MeshRenderer>(s.Build(), blob);
    sr.SetCastShadows(false);
    sr.SetReceiveShadows(false);
    return shadow;
}

Engine::Object& BuildBall(Engine::Object* parent) {
    Engine::Object& ball = Engine::Object::Create("Ball", parent);
    Engine::Object& model = BuildBallModel(CLASSIC_BALL, &ball);
    // Only the model is raised, so the sphere's lowest point touches the root's origin. Turning
    // the model alone spins the ball and leaves its sibling shadow flat.
    model.GetTransform().SetLocalPosition(Vector3(0, BALL_RADIUS, 0));
    BuildBallShadow(&ball);
    return ball;
}

Engine::Object& BuildControlMarker(const Engine::Color& color, Engine::Object* parent) {
    RegisterMediaShaders();
    Engine::Object& marker = Engine::Object::Create("ControlMarker", parent);
    auto paint = Engine::Material::Create(Engine::BuiltinShaders::UNLIT, "ControlArrow");
    paint->SetColor("_Color", color);

    // A flat-sided arrow head pointing down, with a short shaft, floating above the head.
    MeshBuilder a("ControlArrow");
    // Radius 0 at the bottom and 0.2 at the top with four sides makes a pyramid standing on its
    // tip. The shaft's box starts where it ends, at 0.32.
    a.AddCylinder(Vector3(0, 0.0f, 0), Vector3(0, 0.32f, 0), 0.0f, 0.2f, 4, true, false);
    a.AddBox(Vector3(0, 0.46f, 0), Vector3(0.1f, 0.28f, 0.1f));
    Engine::Object& arrow = Engine::Object::Create("Arrow", &marker);
    arrow.GetTransform().SetLocalPosition(Vector3(0, 2.02f, 0));
    auto& ar = arrow.AddComponent<Engine::MeshRenderer>(a.Build(), paint);
    ar.SetCastShadows(false);

    MeshBuilder r("ControlRing");
    // Slightly higher than the ball's shadow quad at 0.015, so the two do not share a plane when
    // they overlap.
    r.AddArc(Vector3(0, 0.02f, 0), 0.55f, 0.68f, 0.0f, 360.0f, 40);
    auto ringPaint = Engine::Material::Create(MediaShaders::GROUND_OVERLAY, "ControlRing");
    Engine::Color c = color;
    c.a = 0.85f;
    ringPaint->SetColor("_Color", c);
    Engine::Object& ring = Engine::Object::Create("Ring", &marker);
    auto& rr = ring.AddComponent<Engine::MeshRenderer>(r.Build(), ringPaint);
    rr.SetCastShadows(false);
    return marker;
}

} // namespace Halvex::Content
