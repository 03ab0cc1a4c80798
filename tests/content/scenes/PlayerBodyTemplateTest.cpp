// The shipped player body: the holder asset names the registered template, and a player built
// from it gets a drawn, animated body that moves, kicks and carries the ball.

#include "players/PlayerBodyTemplate.h"

#include "content/templates/PlayerBodyBuilder.h"
#include "engine/animation/Animator.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Object.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowCasterIndices.h"
#include "framework/database/PlayerEntry.h"
#include "match/MatchPlayer.h"
#include "players/PlayerBase.h"
#include "players/playercontroller/CodeBasedController.h"
#include "players/playercontroller/PlayerAnimator.h"
#include "players/playercontroller/PlayerBallPoint.h"
#include "players/playercontroller/PlayerEventReceiver.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Players::PlayerController::CodeBasedController;

class PlayerBodyTemplateTest : public HeadlessWorld {
protected:
    PlayerBodyTemplateTest() {
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Players::PlayerBodyTemplate::ForgetCurrentForTests();
        Content::RegisterPlayerBodyTemplate();
    }
    ~PlayerBodyTemplateTest() override { Players::PlayerBodyTemplate::ForgetCurrentForTests(); }
};

TEST_F(PlayerBodyTemplateTest, BodiesBuiltFromTheTemplateWearOneStandInLettering) {
    // Every body starts in the stand-in look until it is dressed as its player: one number
    // and one name texture for all of them, not a pair of render targets each.
    const Engine::Material* first = nullptr;
    for (int i = 0; i < 3; ++i) {
        Engine::Object* body = Engine::Instantiate(Content::PLAYER_BODY_TEMPLATE, Engine::Vector3(0.0f),
                                                   Engine::IDENTITY_ROTATION);
        ASSERT_NE(nullptr, body);
        auto* drawn = body->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true);
        ASSERT_NE(nullptr, drawn);
        const Engine::Material* skin = drawn->SharedMaterial(1);
        ASSERT_NE(nullptr, skin);
        for (const char* property : {"_PlayerNumberRenderTexture", "_PlayerNameRenderTexture"}) {
            SCOPED_TRACE(property);
            const Engine::TextureRef lettering = skin->GetTexture(property);
            ASSERT_NE(nullptr, lettering.AsTexture());
            EXPECT_EQ(nullptr, lettering.AsRenderTexture());
            if (first != nullptr) {
                EXPECT_EQ(first->GetTexture(property).SharedTexture(), lettering.SharedTexture());
            }
        }
        if (first == nullptr) {
            first = skin;
        }
    }
}

TEST_F(PlayerBodyTemplateTest, TheBodysShadowStandInAndFarMeshSpanWhatEachPartSpansWithFewerTriangles) {
    // A shadow-map texel spans six centimetres or more at every level, and the far meshes show
    // where a player is under a hundred pixels tall: a stand-in reaching each part's extent to
    // within five (the nose, the eyes, the lettering standing proud of what carries them)
    // casts the shadow the detailed body casts, and a far mesh within two shows its shape, for
    // fewer triangles set up.
    Engine::Object* body =
        Engine::Instantiate(Content::PLAYER_BODY_TEMPLATE, Engine::Vector3(0.0f), Engine::IDENTITY_ROTATION);
    ASSERT_NE(nullptr, body);
    auto* drawn = body->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true);
    ASSERT_NE(nullptr, drawn);
    std::vector<Engine::Renderer::Part> parts;
    drawn->CollectParts(parts);
    ASSERT_EQ(1u, parts.size());
    const Engine::Mesh& seen = *parts[0].mesh;
    ASSERT_NE(nullptr, parts[0].shadowMesh);
    ASSERT_NE(nullptr, parts[0].farMesh);
    EXPECT_GT(parts[0].farPixels, 0.0f);
    const auto whole = [](const Engine::Mesh& m) {
        return Engine::ShadowCasterIndices(m, Engine::SubMesh{0, static_cast<std::uint32_t>(m.Indices().size())}).size();
    };
    EXPECT_LT(whole(*parts[0].shadowMesh) * 2, whole(seen)) << "the shadow pass's triangles";
    EXPECT_LT(parts[0].farMesh->TriangleCount(), seen.TriangleCount());
    // The far mesh is drawn with the body's material slots: the same sub-meshes.
    EXPECT_EQ(seen.SubMeshCount(), parts[0].farMesh->SubMeshCount());
    // The corners of each bone's part, in the bone's space.
    auto extents = [](const Engine::Mesh& mesh, int bone, Engine::Vector3& lo, Engine::Vector3& hi) {
        bool any = false;
        for (std::uint32_t i : mesh.Indices()) {
            const Engine::Vertex& v = mesh.Vertices()[i];
            if (v.bone == bone) {
                lo = any ? glm::min(lo, v.position) : v.position;
                hi = any ? glm::max(hi, v.position) : v.position;
                any = true;
            }
        }
        return any;
    };
    const struct {
        const char* name;
        const Engine::Mesh* mesh;
        float within;
    } variants[] = {{"shadow stand-in", parts[0].shadowMesh, 0.05f}, {"far mesh", parts[0].farMesh, 0.02f}};
    for (const auto& variant : variants) {
        for (int bone = 0; bone < drawn->PartCount(); ++bone) {
            SCOPED_TRACE(testing::Message() << variant.name << ", " << drawn->PartBone(bone)->Name());
            Engine::Vector3 seenLo, seenHi, otherLo, otherHi;
            const bool shown = extents(seen, bone, seenLo, seenHi);
            ASSERT_EQ(shown, extents(*variant.mesh, bone, otherLo, otherHi));
            if (!shown) {
                continue;
            }
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(seenLo[axis], otherLo[axis], variant.within) << "axis " << axis;
                EXPECT_NEAR(seenHi[axis], otherHi[axis], variant.within) << "axis " << axis;
            }
        }
    }
}

TEST_F(PlayerBodyTemplateTest, TheHolderNamesTheRegisteredTemplate) {
    const Players::PlayerBodyTemplate* holder = Players::PlayerBodyTemplate::Current();
    ASSERT_NE(nullptr, holder);
    EXPECT_EQ(Content::PLAYER_BODY_TEMPLATE, holder->PlayerController.key);
    EXPECT_TRUE(Engine::ObjectTemplates::Contains(holder->PlayerController.key));
}

TEST_F(PlayerBodyTemplateTest, APlayerGetsADrawnAnimatedBodyWithItsParts) {
    auto entry = std::make_shared<Database::PlayerEntry>();
    entry->Name = "Okafor";
    entry->weight = 80;
    entry->height = 180;
    auto card = std::make_shared<MatchPlayer>(9, entry, Data::Positions::ST);
    Players::PlayerBase player(nullptr, card, nullptr);

    auto* body = dynamic_cast<CodeBasedController*>(player.PlayerController());
    ASSERT_NE(nullptr, body) << JoinLines(LogLines());
    Engine::Object& root = body->GetObject();
    EXPECT_EQ("Okafor", root.Name());
    EXPECT_FALSE(body->IsPhysicsEnabled());
    auto* rigidBody = root.GetComponent<Engine::Physics::RigidBody>();
    ASSERT_NE(nullptr, rigidBody);
    EXPECT_TRUE(rigidBody->IsKinematic());
    EXPECT_EQ(Engine::Physics::CollisionDetection::ContinuousSpeculative, rigidBody->Detection());
    EXPECT_NEAR(0.556f, body->Radius(), 1e-3f);
    EXPECT_NE(nullptr, root.GetComponentInChildren<Engine::SkinnedMeshRenderer>(true));
    EXPECT_NE(nullptr, root.GetComponent<Players::PlayerController::PlayerAnimator>());
    auto* animator = root.GetComponentInChildren<Engine::Animator>(true);
    ASSERT_NE(nullptr, animator);
    EXPECT_EQ(31, animator->ParameterCount());
    EXPECT_NE(nullptr, root.GetComponentInChildren<Players::PlayerController::PlayerEventReceiver>(true));
    auto* points = root.GetComponentInChildren<Players::PlayerController::PlayerBallPoint>(true);
    ASSERT_NE(nullptr, points);
    for (const auto& anchor : points->ballPoints) {
        EXPECT_TRUE(anchor);
    }
    Step(3);
    EXPECT_TRUE(body->SetAnimatorTrigger(Players::PlayerAnimatorVariable::Struggle));
    player.Dispose();
    Step();
}

} // namespace
} // namespace Halvex::Tests
