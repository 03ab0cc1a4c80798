/*
 * Builds a goal from three meshes under one root: the white frame, the grey stanchions and the
 * net. BuildGoal first turns the root so that local z runs back from the goal line, then lays out
 * the parts in that local frame from the GoalDesc, so one set of coordinates serves a goal facing
 * either way. NetPatch makes each of the four net panels as a grid in one shared mesh. The panels
 * and the stanchions use the same heights and depths, which keeps the net hung on its supports.
 */
#include "content/media/GoalMedia.h"

#include "content/media/MediaShaders.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"

namespace Halvex::Content {

namespace {

using Engine::MeshBuilder;
using Engine::Vector2;
using Engine::Vector3;

/// A bilinear patch of net between four corners (bl, tl, tr, br going round it), cut into
/// cells so the net can bulge, its normals towards `outward`; texture coordinates are metres
/// along the patch, so every panel has cells of one size.
void NetPatch(MeshBuilder& b, const Vector3& bl, const Vector3& tl, const Vector3& tr, const Vector3& br,
              const Vector3& outward) {
    const int across = 12;
    const int up = 6;
    // The corner order alone does not settle which side the normal takes. The top panel's cross
    // product points down, for example, so its dot with the upward direction is negative and it is
    // flipped.
    Vector3 n = Engine::Normalized(Engine::Cross(tl - bl, br - bl));
    if (Engine::Dot(n, outward) < 0.0f) {
        n = -n;
    }
    // Lengths are measured along the bl-br and bl-tl edges only. With the default goal the back
    // panel is 7.38 wide and about 2.30 high, so its texture coordinates run to those values
    // instead of to 1.
    float widthM = Engine::Distance(bl, br);
    float heightM = Engine::Distance(bl, tl);
    std::vector<std::uint32_t> ids;
    for (int j = 0; j <= up; ++j) {
        for (int i = 0; i <= across; ++i) {
            float s = static_cast<float>(i) / across;
            float t = static_cast<float>(j) / up;
            // s moves along the lower and upper edges together and t goes from one to the other,
            // so panels sharing an edge with the same two corners stay joined there.
            Vector3 p =
                Engine::LerpUnclamped(Engine::LerpUnclamped(bl, br, s), Engine::LerpUnclamped(tl, tr, s), t);
            Engine::Vertex v;
            v.position = p;
            v.normal = n;
            v.uv = Vector2(s * widthM, t * heightM);
            ids.push_back(b.AddVertex(v));
        }
    }
    for (int j = 0; j < up; ++j) {
        for (int i = 0; i < across; ++i) {
            // Vertices were stored row by row, 13 to a row, so one row up is 13 further on. The
            // first cell uses 0, 13, 14 and 1, split along the diagonal from 0 to 14.
            std::uint32_t a = ids[static_cast<size_t>(j * (across + 1) + i)];
            std::uint32_t c = ids[static_cast<size_t>((j + 1) * (across + 1) + i + 1)];
            b.AddTriangle(a, ids[static_cast<size_t>((j + 1) * (across + 1) + i)], c, n);
            b.AddTriangle(a, c, ids[static_cast<size_t>(j * (across + 1) + i + 1)], n);
        }
    }
}

} // namespace

Engine::Object& BuildGoal(const char* name, const GoalDesc& g, const Vector3& goalLineCentre,
                          const Vector3& backwards, Engine::Object* parent) {
    RegisterMediaShaders();
    Engine::Object& root = Engine::Object::Create(name, parent);
    // Local frame: x across the mouth, y up, z back into the net.
    root.GetTransform().SetPosition(goalLineCentre);
    // Local z is laid along backwards, so that vector must not be zero, and a tilted one would
    // tilt the whole goal.
    root.GetTransform().SetRotation(Engine::LookRotation(backwards));

    const float r = g.postRadius;
    // Post and crossbar centre lines sit one radius outside the opening, which keeps the full
    // width and height clear. With the defaults half is 3.72 and top is 2.5, leaving inner edges
    // at 3.66 and 2.44.
    const float half = g.width * 0.5f + r;
    const float top = g.height + r;
    MeshBuilder frame("GoalFrame");
    frame.AddCylinder(Vector3(-half, 0, 0), Vector3(-half, top + r, 0), r, r, 12, true);
    frame.AddCylinder(Vector3(half, 0, 0), Vector3(half, top + r, 0), r, r, 12, true);
    // The crossbar runs on to the posts' outer sides, and the posts rise to the bar's upper side,
    // so the corners have no notch.
    frame.AddCylinder(Vector3(-half - r, top, 0), Vector3(half + r, top, 0), r, r, 12, true);
    auto white = Engine::Material::Create(Engine::BuiltinShaders::LIT, "GoalFrame");
    white->SetColor("_Color", Engine::Color{0.97f, 0.97f, 0.97f, 1});
    white->SetFloat("_Specular", 0.35f);
    Engine::Object& frameObject = Engine::Object::Create("Frame", &root);
    frameObject.AddComponent<Engine::MeshRenderer>(frame.Build(), white);

    // Stanchions: from the top of each post back and down to the ground, and along the back.
    const float topBack = g.height - 0.25f;
    const float sr = 0.025f;
    MeshBuilder stays("GoalStays");
    // Each side is bent at topBack: a gently falling stay from the crossbar's height to depthTop,
    // then a steeper one to the ground at depthBottom.
    for (float x : {-half, half}) {
        stays.AddCylinder(Vector3(x, top, 0), Vector3(x, topBack, g.depthTop), sr, sr, 6, false);
        stays.AddCylinder(Vector3(x, topBack, g.depthTop), Vector3(x, 0, g.depthBottom), sr, sr, 6, false);
    }
    // The axis is 0.02 up, less than the tube's radius of 0.025, so the bar rests on the ground
    // with no gap beneath it.
    stays.AddCylinder(Vector3(-half, 0.02f, g.depthBottom), Vector3(half, 0.02f, g.depthBottom), sr, sr, 6,
                      false);
    stays.AddCylinder(Vector3(-half, topBack, g.depthTop), Vector3(half, topBack, g.depthTop), sr, sr, 6,
                      false);
    auto grey = Engine::Material::Create(Engine::BuiltinShaders::LIT, "GoalStays");
    grey->SetColor("_Color", Engine::Color{0.55f, 0.57f, 0.6f, 1});
    Engine::Object& staysObject = Engine::Object::Create("Stanchions", &root);
    staysObject.AddComponent<Engine::MeshRenderer>(stays.Build(), grey);

    // The net, seen from outside: top, back, both sides.
    const float nx = g.width * 0.5f + r * 0.5f;
    const float ny = g.height + r;
    MeshBuilder net("GoalNet");
    NetPatch(net, Vector3(nx, ny, 0), Vector3(nx, topBack, g.depthTop), Vector3(-nx, topBack, g.depthTop),
             Vector3(-nx, ny, 0), Vector3(0, 1, 0));
    NetPatch(net, Vector3(nx, 0, g.depthBottom), Vector3(nx, topBack, g.depthTop),
             Vector3(-nx, topBack, g.depthTop), Vector3(-nx, 0, g.depthBottom), Vector3(0, 0, 1));
    // The two sides list their corners in mirrored order, this one from the front post and the
    // next from the back. The outward vector given with each sets its normal.
    NetPatch(net, Vector3(-nx, 0, 0), Vector3(-nx, ny, 0), Vector3(-nx, topBack, g.depthTop),
             Vector3(-nx, 0, g.depthBottom), Vector3(-1, 0, 0));
    NetPatch(net, Vector3(nx, 0, g.depthBottom), Vector3(nx, topBack, g.depthTop), Vector3(nx, ny, 0),
             Vector3(nx, 0, 0), Vector3(1, 0, 0));
    auto netMaterial = Engine::Material::Create(MediaShaders::NET, "GoalNet");
    Engine::Object& netObject = Engine::Object::Create("Net", &root);
    netObject.SetTag("GoalNet");
    auto& nr = netObject.AddComponent<Engine::MeshRenderer>(net.Build(), netMaterial);
    nr.SetCastShadows(false);
    return root;
}

} // namespace Halvex::Content
