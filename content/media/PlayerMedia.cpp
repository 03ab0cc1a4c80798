/*
 * Builds a player as a tree of named bones carrying rigid low-polygon parts, dresses it, and bends
 * it into a running pose. The bone table drives the work: Shared makes the meshes for each bone
 * once, and BuildPlayer walks the same table to create the bones and attach those meshes by name.
 * Part sorts shapes into two sub-meshes, in the order of the material slots BuildPlayer fills.
 * PoseRun looks bones up by name through FindBone, so renaming a bone detaches it from the pose.
 * Meshes are shared by the players, while the body material and bone transforms belong to one
 * player.
 */
#include "content/media/PlayerMedia.h"

#include "content/media/KitMedia.h"
#include "content/media/MediaShaders.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextTexture.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace Halvex::Content {

namespace {

using Engine::Color32;
using Engine::Mesh;
using Engine::MeshBuilder;
using Engine::Object;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

constexpr Color32 WHITE{255, 255, 255, 255};
// Vertex colours that tell the body shapes apart: skin, number and name each fill one channel
// alone, so the three can share one sub-mesh and one material.
constexpr Color32 SKIN{255, 0, 0, 255};
constexpr Color32 NUMBER{0, 255, 0, 255};
constexpr Color32 NAME{0, 0, 255, 255};

/// Below how many pixels of the screen's height a body's bounding sphere shows the far meshes.
constexpr float FAR_BODY_PIXELS = 150.0f;

/// The shirt without its collar rows.
const Vector4 SHIRT_BODY{KitAtlas::SHIRT.x, KitAtlas::SHIRT.y, KitAtlas::SHIRT.z, KitAtlas::SHIRT.w * 0.84f};
/// A corner of the boots region that is plain black (eyes).
const Vector4 BLACK{0.0f, 0.0f, 0.04f, 0.04f};

struct BoneSpec {
    const char* name;
    const char* parent; // null: the model
    Vector3 offset;     // local position under its parent
};

// Joint positions of a 1.8-unit player standing at the model's origin, facing +z (so +x is
// the player's right).
const BoneSpec BONES[] = {
    {PlayerBones::HIPS, nullptr, Vector3(0, 0.95f, 0)},
    {PlayerBones::SPINE, PlayerBones::HIPS, Vector3(0, 0.08f, 0)},
    {PlayerBones::CHEST, PlayerBones::SPINE, Vector3(0, 0.2f, 0)},
    {PlayerBones::NECK, PlayerBones::CHEST, Vector3(0, 0.26f, 0)},
    {PlayerBones::HEAD, PlayerBones::NECK, Vector3(0, 0.07f, 0)},
    {PlayerBones::LEFT_UPPER_ARM, PlayerBones::CHEST, Vector3(-0.235f, 0.23f, 0)},
    {PlayerBones::LEFT_LOWER_ARM, PlayerBones::LEFT_UPPER_ARM, Vector3(0, -0.27f, 0)},
    {PlayerBones::LEFT_HAND, PlayerBones::LEFT_LOWER_ARM, Vector3(0, -0.24f, 0)},
    {PlayerBones::RIGHT_UPPER_ARM, PlayerBones::CHEST, Vector3(0.235f, 0.23f, 0)},
    {PlayerBones::RIGHT_LOWER_ARM, PlayerBones::RIGHT_UPPER_ARM, Vector3(0, -0.27f, 0)},
    {PlayerBones::RIGHT_HAND, PlayerBones::RIGHT_LOWER_ARM, Vector3(0, -0.24f, 0)},
    {PlayerBones::LEFT_UPPER_LEG, PlayerBones::HIPS, Vector3(-0.095f, -0.08f, 0)},
    {PlayerBones::LEFT_LOWER_LEG, PlayerBones::LEFT_UPPER_LEG, Vector3(0, -0.43f, 0)},
    {PlayerBones::LEFT_FOOT, PlayerBones::LEFT_LOWER_LEG, Vector3(0, -0.37f, 0)},
    {PlayerBones::RIGHT_UPPER_LEG, PlayerBones::HIPS, Vector3(0.095f, -0.08f, 0)},
    {PlayerBones::RIGHT_LOWER_LEG, PlayerBones::RIGHT_UPPER_LEG, Vector3(0, -0.43f, 0)},
    {PlayerBones::RIGHT_FOOT, PlayerBones::RIGHT_LOWER_LEG, Vector3(0, -0.37f, 0)},
};

/// A part mesh: sub-mesh 0 dressed by the kit, sub-mesh 1 by the body material. Shapes of
/// either kind may come in any order; they are gathered per sub-mesh when built.
class Part {
public:
    explicit Part(const std::string& name) : name_(name), b_(name) {}

    // Sends the shapes added next to sub-mesh 0, with their texture coordinates mapped into
    // `region` of the kit atlas. Select has to come first: it may replace the builder, and a
    // colour or rectangle set before that would be lost.
    void Kit(const Vector4& region) {
        Select(0);
        b_.SetColor(WHITE);
        b_.SetUvRect(region);
    }
    // Sends the shapes added next to sub-mesh 1, with texture coordinates over the whole texture,
    // as the lettering needs. A second call in a row, such as NUMBER then NAME, keeps the same
    // builder and only changes the colour for what follows.
    void Body(Color32 mask) {
        Select(1);
        b_.SetColor(mask);
        b_.ResetUvRect();
    }
    // Shapes go to whichever sub-mesh was selected last, so call Kit or Body before adding any.
    MeshBuilder& Builder() { return b_; }

    std::shared_ptr<Mesh> Build() {
        // The shapes added last are still in the builder and would be missing from the mesh
        // without this.
        Flush();
        // Rebuild in sub-mesh order: the kit shapes first, then the body shapes.
        std::vector<Engine::Vertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<Engine::SubMesh> subs;
        // Both sub-meshes are written even when one has no shapes: a sock-only lower leg gets an
        // empty second range, and the body material still means slot 1 on every part.
        for (int s = 0; s < 2; ++s) {
            Engine::SubMesh sub{static_cast<std::uint32_t>(indices.size()), 0};
            for (const auto& mesh : pieces_[s]) {
                // Each piece counts its indices from its own first vertex, so they move up by the
                // vertices already gathered: index 2 of a piece that follows 24 vertices becomes
                // 26.
                auto base = static_cast<std::uint32_t>(vertices.size());
                vertices.insert(vertices.end(), mesh->Vertices().begin(), mesh->Vertices().end());
                for (std::uint32_t i : mesh->Indices()) {
                    indices.push_back(base + i);
                }
            }
            // The start was noted before the pieces were appended, so the difference is what they
            // added. With 36 kit indices, sub-mesh 0 is 36 long from 0 and sub-mesh 1 starts at
            // 36.
            sub.indexCount = static_cast<std::uint32_t>(indices.size()) - sub.indexStart;
            subs.push_back(sub);
        }
        auto mesh = std::make_shared<Mesh>(name_);
        mesh->SetData(std::move(vertices), std::move(indices), std::move(subs));
        return mesh;
    }

private:
    // Closes the current piece only when the sub-mesh really changes. The flush must run before
    // current_ moves on, or the finished shapes would be filed under the new sub-mesh.
    void Select(int s) {
        if (s != current_) {
            Flush();
            current_ = s;
        }
    }
    void Flush() {
        // Nothing is stored for an empty builder, as when Body is the first call on a new part.
        if (b_.VertexCount() > 0) {
            pieces_[current_].push_back(b_.Build());
        }
        // A fresh builder starts the next piece without the old shapes, colour or texture
        // rectangle.
        b_ = MeshBuilder(name_);
    }

    std::string name_;
    MeshBuilder b_;
    int current_ = 0;
    // Finished pieces by sub-mesh: [0] kit, [1] body.
    std::vector<std::shared_ptr<Mesh>> pieces_[2];
};

// Adds a box between heights y0 and y1 above the bone's joint; s0 and s1 are its full width (x)
// and depth (z) at those heights.
void Tapered(Part& p, float y0, Vector2 s0, float y1, Vector2 s1, float z = 0.0f) {
    p.Builder().AddTaperedBox(Vector3(0, y0, z), s0, Vector3(0, y1, z), s1);
}

/// The back decals: the number, and the name above it.
void BackLettering(Part& p) {
    // The chest is 0.22 deep, so its back lies at z = -0.11; the decals float 0.003 behind it to
    // stay clear of the cloth.
    const float z = -0.113f;
    // Matches the corner order of the quads below: bottom left, top left, top right, bottom right
    // as seen from behind the player, so the text reads the right way round.
    const Vector2 full[4] = {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)};
    p.Body(NUMBER);
    // The number reaches 0.04 below the chest's joint, over the top of the spine part, but it
    // moves with the chest.
    p.Builder().AddQuad(Vector3(-0.11f, -0.04f, z), Vector3(-0.11f, 0.185f, z), Vector3(0.11f, 0.185f, z),
                        Vector3(0.11f, -0.04f, z), full);
    // The name texture holds one centred line; its middle sixth maps onto a 6:1 strip.
    const Vector2 band[4] = {Vector2(0, 0.4167f), Vector2(0, 0.5833f), Vector2(1, 0.5833f),
                             Vector2(1, 0.4167f)};
    p.Body(NAME);
    // The strip is 0.3 by 0.05, and the band takes 0.5833 - 0.4167 = 1/6 of the texture's height.
    p.Builder().AddQuad(Vector3(-0.15f, 0.195f, z), Vector3(-0.15f, 0.245f, z), Vector3(0.15f, 0.245f, z),
                        Vector3(0.15f, 0.195f, z), band);
}

// Shapes are placed relative to the bone's joint and centred on x = 0, so left and right limbs
// need no mirroring. A name matching no branch gives a mesh with two empty sub-meshes.
std::shared_ptr<Mesh> BuildBoneMesh(const std::string& bone) {
    Part p("Player" + bone);
    if (bone == PlayerBones::HIPS) {
        p.Kit(KitAtlas::SHORTS);
        Tapered(p, -0.12f, Vector2(0.33f, 0.2f), 0.08f, Vector2(0.34f, 0.2f));
    } else if (bone == PlayerBones::SPINE) {
        p.Kit(SHIRT_BODY);
        Tapered(p, 0.0f, Vector2(0.33f, 0.2f), 0.2f, Vector2(0.36f, 0.22f));
    } else if (bone == PlayerBones::CHEST) {
        p.Kit(KitAtlas::SHIRT);
        Tapered(p, 0.0f, Vector2(0.36f, 0.22f), 0.26f, Vector2(0.44f, 0.22f));
        BackLettering(p);
    } else if (bone == PlayerBones::NECK) {
        p.Body(SKIN);
        p.Builder().AddCylinder(Vector3(0, -0.01f, 0), Vector3(0, 0.08f, 0), 0.055f, 0.05f, 6, false, false);
    } else if (bone == PlayerBones::HEAD) {
        p.Body(SKIN);
        // Centre height and radius are both 0.115, so the head rests on its joint and its top is
        // at 0.23; the hair is sized to that.
        p.Builder().AddSphere(Vector3(0, 0.115f, 0.005f), 0.115f, 6, 8, false);
        // The nose.
        p.Builder().AddBox(Vector3(0, 0.1f, 0.12f), Vector3(0.03f, 0.045f, 0.03f));
        p.Kit(BLACK);
        // The eyes are kit shapes on a black patch of the atlas. Their fronts reach z = 0.108 +
        // 0.006 = 0.114, just ahead of the ball's surface, which is near 0.111 there.
        p.Builder().AddBox(Vector3(-0.042f, 0.13f, 0.108f), Vector3(0.018f, 0.014f, 0.012f));
        p.Builder().AddBox(Vector3(0.042f, 0.13f, 0.108f), Vector3(0.018f, 0.014f, 0.012f));
    } else if (bone == PlayerBones::LEFT_UPPER_ARM || bone == PlayerBones::RIGHT_UPPER_ARM) {
        p.Kit(SHIRT_BODY);
        // Sleeve, trim and bare skin are stacked without gaps, meeting at -0.15 and -0.17.
        Tapered(p, -0.15f, Vector2(0.1f, 0.1f), 0.03f, Vector2(0.115f, 0.115f));
        p.Kit(KitAtlas::TRIM);
        Tapered(p, -0.17f, Vector2(0.102f, 0.102f), -0.15f, Vector2(0.102f, 0.102f));
        p.Body(SKIN);
        // The skin ends at -0.28, just past the elbow joint at -0.27, and the lower arm starts
        // 0.01 above that joint; the overlap hides the gap when the elbow bends.
        Tapered(p, -0.28f, Vector2(0.08f, 0.08f), -0.17f, Vector2(0.09f, 0.09f));
    } else if (bone == PlayerBones::LEFT_LOWER_ARM || bone == PlayerBones::RIGHT_LOWER_ARM) {
        p.Body(SKIN);
        Tapered(p, -0.245f, Vector2(0.062f, 0.062f), 0.01f, Vector2(0.08f, 0.08f));
    } else if (bone == PlayerBones::LEFT_HAND || bone == PlayerBones::RIGHT_HAND) {
        p.Body(SKIN);
        p.Builder().AddBox(Vector3(0, -0.05f, 0.005f), Vector3(0.05f, 0.1f, 0.075f));
    } else if (bone == PlayerBones::LEFT_UPPER_LEG || bone == PlayerBones::RIGHT_UPPER_LEG) {
        p.Kit(KitAtlas::SHORTS);
        Tapered(p, -0.2f, Vector2(0.15f, 0.16f), 0.05f, Vector2(0.16f, 0.18f));
        p.Body(SKIN);
        // Runs 0.01 past the knee joint at -0.43, so the thigh still meets the sock when the knee
        // folds.
        Tapered(p, -0.44f, Vector2(0.1f, 0.105f), -0.2f, Vector2(0.13f, 0.135f));
    } else if (bone == PlayerBones::LEFT_LOWER_LEG || bone == PlayerBones::RIGHT_LOWER_LEG) {
        p.Kit(KitAtlas::SOCKS);
        Tapered(p, -0.37f, Vector2(0.075f, 0.08f), 0.0f, Vector2(0.105f, 0.11f));
    } else if (bone == PlayerBones::LEFT_FOOT || bone == PlayerBones::RIGHT_FOOT) {
        p.Kit(KitAtlas::BOOTS);
        p.Builder().AddBox(Vector3(0, -0.035f, 0.045f), Vector3(0.095f, 0.075f, 0.26f));
    }
    return p.Build();
}

/// What a part shows where the player stands small on the screen, or null where it shows its
/// mesh at every size: the head a coarser ball and the eyes their front faces, a pixel or less
/// apart from the full head's there.
std::shared_ptr<Mesh> BuildBoneFarMesh(const std::string& bone) {
    if (bone != PlayerBones::HEAD) {
        return nullptr;
    }
    // Built through Part like the full head, so the two sub-meshes keep their order and the same
    // materials fit.
    Part p("PlayerFar" + bone);
    p.Body(SKIN);
    p.Builder().AddSphere(Vector3(0, 0.115f, 0.005f), 0.115f, 4, 6, false);
    p.Builder().AddBox(Vector3(0, 0.1f, 0.12f), Vector3(0.03f, 0.045f, 0.03f));
    p.Kit(BLACK);
    for (float x : {-0.042f, 0.042f}) {
        // The front face of the full head's eye boxes. The corners run from +x to -x, opposite to
        // the back lettering, so the quad faces forwards.
        const float z = 0.114f;
        p.Builder().AddQuad(Vector3(x + 0.009f, 0.123f, z), Vector3(x + 0.009f, 0.137f, z), Vector3(x - 0.009f, 0.137f, z),
                            Vector3(x - 0.009f, 0.123f, z));
    }
    return p.Build();
}

/// What a part casts into the shadow maps instead of its mesh, or null where the mesh is one
/// plain box already. A shadow-map texel spans several centimetres at every level, so a limb's
/// sleeve, band and skin cast as one box, the head as two frusta, and the lettering, eyes and
/// nose (inside the outline of what carries them, or nearly) not at all.
std::shared_ptr<Mesh> BuildBoneShadowMesh(const std::string& bone) {
    MeshBuilder b("PlayerShadowCaster" + bone);
    if (bone == PlayerBones::CHEST) {
        b.AddTaperedBox(Vector3(0, 0.0f, 0), Vector2(0.36f, 0.22f), Vector3(0, 0.26f, 0), Vector2(0.44f, 0.22f));
    } else if (bone == PlayerBones::NECK) {
        // The box is as wide as the cylinder it stands for: radius 0.055 gives 0.11 at the bottom,
        // 0.05 gives 0.1 at the top.
        b.AddTaperedBox(Vector3(0, -0.01f, 0), Vector2(0.11f, 0.11f), Vector3(0, 0.08f, 0), Vector2(0.1f, 0.1f));
    } else if (bone == PlayerBones::HEAD) {
        // Two frusta meeting at the widest: a closed solid, so the pass culls its far faces.
        b.AddTaperedBox(Vector3(0, 0.0f, 0.005f), Vector2(0.14f, 0.14f), Vector3(0, 0.115f, 0.005f), Vector2(0.23f, 0.23f));
        b.AddTaperedBox(Vector3(0, 0.115f, 0.005f), Vector2(0.23f, 0.23f), Vector3(0, 0.23f, 0.005f), Vector2(0.14f, 0.14f));
    } else if (bone == PlayerBones::LEFT_UPPER_ARM || bone == PlayerBones::RIGHT_UPPER_ARM) {
        // One taper from the bottom of the skin to the top of the sleeve. It is slightly slimmer
        // in between: about 0.092 at height -0.17, where the trim is 0.102.
        b.AddTaperedBox(Vector3(0, -0.28f, 0), Vector2(0.08f, 0.08f), Vector3(0, 0.03f, 0), Vector2(0.115f, 0.115f));
    } else if (bone == PlayerBones::LEFT_UPPER_LEG || bone == PlayerBones::RIGHT_UPPER_LEG) {
        b.AddTaperedBox(Vector3(0, -0.44f, 0), Vector2(0.1f, 0.105f), Vector3(0, 0.05f, 0), Vector2(0.16f, 0.18f));
    } else {
        return nullptr;
    }
    return b.Build();
}

// Hair is modelled in the head bone's space, where the head spans heights 0 to 0.23. Keep new
// styles behind the eyes, whose fronts are at z = 0.114.
std::shared_ptr<Mesh> BuildHairMesh(int style) {
    MeshBuilder b("PlayerHair" + std::to_string(style));
    // A shell over the crown, wider than the head's 0.23 and ending at 0.248. With a bottom of
    // 0.13 and no shift its front edge is at z = 0.1105, so the eyes still show.
    auto cap = [&b](float bottom, float depthShift) {
        b.AddTaperedBox(Vector3(0, bottom, -0.012f + depthShift), Vector2(0.248f, 0.245f),
                        Vector3(0, 0.248f, -0.02f), Vector2(0.16f, 0.165f));
    };
    switch (style) {
    case 0: // short
        cap(0.13f, 0.0f);
        b.AddBox(Vector3(0, 0.105f, -0.085f), Vector3(0.225f, 0.13f, 0.07f));
        break;
    case 1: // long
        cap(0.13f, 0.0f);
        // The back panel hangs to 0.095 below the head's joint, covering the neck; the side panels
        // stop at z = 0.05 and leave the face open.
        b.AddBox(Vector3(0, 0.03f, -0.085f), Vector3(0.25f, 0.25f, 0.08f));
        b.AddBox(Vector3(-0.118f, 0.08f, -0.02f), Vector3(0.025f, 0.16f, 0.14f));
        b.AddBox(Vector3(0.118f, 0.08f, -0.02f), Vector3(0.025f, 0.16f, 0.14f));
        break;
    case 2: // buzz cut
        b.AddTaperedBox(Vector3(0, 0.17f, -0.005f), Vector2(0.238f, 0.236f), Vector3(0, 0.236f, -0.01f),
                        Vector2(0.15f, 0.15f));
        break;
    case 3: // crest
        b.AddTaperedBox(Vector3(0, 0.17f, -0.005f), Vector2(0.236f, 0.234f), Vector3(0, 0.232f, -0.01f),
                        Vector2(0.15f, 0.15f));
        // The ridge starts at 0.215, sunk into the shell that ends at 0.232, so no gap shows under
        // it.
        b.AddBox(Vector3(0, 0.25f, -0.02f), Vector3(0.05f, 0.07f, 0.22f));
        break;
    case 4: // full and round
        // The ball is larger than the head but set up and back, which lets the face stand out in
        // front of it.
        b.AddSphere(Vector3(0, 0.19f, -0.035f), 0.145f, 5, 8, false);
        break;
    // Also takes any style number without a case of its own.
    default: // tied back
        cap(0.13f, 0.0f);
        b.AddBox(Vector3(0, 0.12f, -0.15f), Vector3(0.06f, 0.15f, 0.06f));
        break;
    }
    return b.Build();
}

struct SharedMeshes {
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> bones;
    // These two maps have an entry for each bone, but it is null where the bone has no substitute
    // mesh.
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> boneShadows;
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> boneFar;
    std::array<std::shared_ptr<Mesh>, HAIR_STYLE_COUNT> hair;
    // The blob on the ground, unrelated to the shadow casters in boneShadows.
    std::shared_ptr<Mesh> shadow;
    std::shared_ptr<Engine::Material> shadowMaterial;
    // Copied for each player and never put on a renderer itself, so one player's skin and
    // lettering cannot reach another.
    std::shared_ptr<Engine::Material> bodyTemplate;
};

/// Every player shares these; they are made on first use and kept for the process.
SharedMeshes& Shared() {
    // The lambda runs once, on the first call; the language makes other threads that arrive
    // meanwhile wait for it.
    static SharedMeshes shared = [] {
        RegisterMediaShaders();
        SharedMeshes s;
        for (const BoneSpec& boneDef : BONES) {
            s.bones[boneDef.name] = BuildBoneMesh(boneDef.name);
            s.boneShadows[boneDef.name] = BuildBoneShadowMesh(boneDef.name);
            s.boneFar[boneDef.name] = BuildBoneFarMesh(boneDef.name);
        }
        for (int i = 0; i < HAIR_STYLE_COUNT; ++i) {
            s.hair[static_cast<size_t>(i)] = BuildHairMesh(i);
        }
        MeshBuilder shadow("PlayerShadow");
        // Lies 0.02 above the player's origin, over the pitch's paint at 0.01 when the player
        // stands at height 0.
        shadow.AddQuad(Vector3(-0.55f, 0.02f, -0.55f), Vector3(-0.55f, 0.02f, 0.55f),
                       Vector3(0.55f, 0.02f, 0.55f), Vector3(0.55f, 0.02f, -0.55f));
        s.shadow = shadow.Build();
        s.shadowMaterial = Engine::Material::Create(Engine::BuiltinShaders::BLOB_SHADOW, "PlayerBlobShadow");
        s.shadowMaterial->SetColor("_Color", Engine::Color{0, 0, 0, 0.42f});
        s.shadowMaterial->SetFloat("_Softness", 0.7f);
        s.bodyTemplate = Engine::Material::Create(MediaShaders::PLAYER_BODY, "PlayerBody");
        return s;
    }();
    return shared;
}

} // namespace

PlayerBody BuildPlayer(const std::string& objectName, const PlayerLook& look,
                       std::shared_ptr<Engine::Material> kit, Engine::Object* parent) {
    SharedMeshes& shared = Shared();
    PlayerBody out;
    Object& root = Object::Create(objectName, parent);
    out.root = &root;
    Object& model = Object::Create("Model", &root);
    out.model = &model;

    // Filled as the bones are created, so later table rows and the hair can find their parents.
    std::map<std::string, Object*, std::less<>> bones;
    auto& body = model.AddComponent<Engine::SkinnedMeshRenderer>();
    out.body = &body;
    for (const BoneSpec& boneDef : BONES) {
        Object* parentBone = boneDef.parent ? bones[boneDef.parent] : &model;
        Object& bone = Object::Create(boneDef.name, parentBone);
        bone.GetTransform().SetLocalPosition(boneDef.offset);
        bones[boneDef.name] = &bone;
        body.AddPart(bone, shared.bones[boneDef.name], shared.boneShadows[boneDef.name], shared.boneFar[boneDef.name]);
    }
    // The broadcast camera shows a player some 30 to 80 pixels tall: the far head there, the
    // full one in close-ups.
    body.SetFarPixels(FAR_BODY_PIXELS);

    // Makes one texture of text in the player's lettering colour: from the shared textures when
    // the look asks for it, otherwise a new one created with this player's root.
    auto lettering = [&](std::string text, float scale) {
        Engine::TextTextureDesc desc;
        desc.text = std::move(text);
        desc.color = look.lettering;
        desc.scale = scale;
        return look.sharedLettering ? Engine::TextureRef(Engine::TextTexture::Shared(desc))
                                    : Engine::TextureRef(Engine::TextTexture::Create(desc, &root));
    };
    out.numberTexture = lettering(std::to_string(look.number), 0.82f);
    out.nameTexture = lettering(look.name, 0.15f);

    // A copy of its own, because skin colour, number and name differ from player to player.
    out.bodyMaterial = Engine::Material::Copy(*shared.bodyTemplate, &root);
    out.bodyMaterial->SetColor("_SkinColor", look.skin);
    out.bodyMaterial->SetTexture("_PlayerNumberRenderTexture", out.numberTexture);
    out.bodyMaterial->SetTexture("_PlayerNameRenderTexture", out.nameTexture);
    // Slots follow Part's sub-meshes: 0 the kit, 1 the body. Swapping them would put the kit's
    // texture on the skin.
    body.SetSharedMaterial(0, std::move(kit));
    body.SetMaterial(1, out.bodyMaterial);

    auto hairMaterial = Engine::Material::Create(Engine::BuiltinShaders::LIT, objectName + "Hair");
    hairMaterial->SetColor("_Color", look.hair);
    hairMaterial->SetFloat("_Specular", 0.12f);
    // Every style is created under the head and only the chosen one is enabled, so the style can
    // be changed later through out.hair. A hairStyle outside the range enables none.
    for (int i = 0; i < HAIR_STYLE_COUNT; ++i) {
        Object& hair = Object::Create("Hair" + std::to_string(i), bones[PlayerBones::HEAD]);
        auto& r = hair.AddComponent<Engine::MeshRenderer>(shared.hair[static_cast<size_t>(i)], hairMaterial);
        r.SetEnabled(i == look.hairStyle);
        out.hair[static_cast<size_t>(i)] = &r;
    }

    // Attached to the root rather than the model, so moving or tilting the model does not carry
    // the blob along.
    Object& shadow = Object::Create("Shadow", &root);
    auto& blob = shadow.AddComponent<Engine::MeshRenderer>(shared.shadow, shared.shadowMaterial);
    blob.SetCastShadows(false);
    blob.SetReceiveShadows(false);

    // Needs the bones in place. With amount 0 this is the standing pose: knees bent 8 degrees,
    // elbows 15.
    PoseRun(model, 0.0f, 0.0f);
    return out;
}

// Searches depth first, starting with `model` itself, and returns the first object of that name,
// or null.
Engine::Object* FindBone(Engine::Object& model, std::string_view name) {
    if (model.Name() == name) {
        return &model;
    }
    for (int i = 0; i < model.ChildCount(); ++i) {
        if (Object* found = FindBone(*model.Child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

// `phase` is in radians, with one full stride every 2π; `amount` blends from standing (0) to full
// running (1). Rotations are set outright, not added, so repeated calls do not build up. Bones it
// does not name, such as the chest and hands, keep their rotation.
void PoseRun(Engine::Object& model, float phase, float amount) {
    amount = Engine::Clamp01(amount);
    const float s = static_cast<float>(std::sin(static_cast<double>(phase)));
    const float c = static_cast<float>(std::cos(static_cast<double>(phase)));
    auto set = [&model](const char* bone, float x, float y, float z) {
        // A bone that is not found is skipped, so a partial model can still be posed.
        if (Object* b = FindBone(model, bone)) {
            b->GetTransform().SetLocalRotation(Engine::Euler(x, y, z));
        }
    };
    // A positive angle about x swings a hanging limb backwards.
    float thigh = 34.0f * amount * s;
    set(PlayerBones::LEFT_UPPER_LEG, -thigh, 0, 0);
    set(PlayerBones::RIGHT_UPPER_LEG, thigh, 0, 0);
    // The knee folds most while the leg swings forward.
    set(PlayerBones::LEFT_LOWER_LEG, 8.0f + 70.0f * amount * std::max(0.0f, c), 0, 0);
    set(PlayerBones::RIGHT_LOWER_LEG, 8.0f + 70.0f * amount * std::max(0.0f, -c), 0, 0);
    set(PlayerBones::LEFT_FOOT, -6.0f, 0, 0);
    set(PlayerBones::RIGHT_FOOT, -6.0f, 0, 0);
    // Arms swing against the leg on their own side: at phase π/2 and full amount the left thigh is
    // 34 degrees forward and the left arm 30 degrees back.
    float arm = 30.0f * amount * s;
    set(PlayerBones::LEFT_UPPER_ARM, arm, 0, -7.0f);
    set(PlayerBones::RIGHT_UPPER_ARM, -arm, 0, 7.0f);
    set(PlayerBones::LEFT_LOWER_ARM, -(15.0f + 60.0f * amount), 0, 0);
    set(PlayerBones::RIGHT_LOWER_ARM, -(15.0f + 60.0f * amount), 0, 0);
    set(PlayerBones::SPINE, 10.0f * amount, 0, 0);
    set(PlayerBones::HEAD, -8.0f * amount, 0, 0);
    if (Object* hips = FindBone(model, PlayerBones::HIPS)) {
        // Replaces the hips' offset from the bone table, so 0.95 must match it. The absolute
        // cosine lifts the body twice per stride: at full amount it is at 0.93 as the legs pass
        // each other and 0.90 when they are furthest apart.
        hips->GetTransform().SetLocalPosition(
            Vector3(0, 0.95f - 0.05f * amount + 0.03f * amount * std::fabs(c), 0));
    }
}

} // namespace Halvex::Content
