// Dressing a player: kit and skin on the body mesh's own material copies, the number and name
// textures and their release, hair styles, and bone scales by build.

#include "players/playercontroller/PlayerGraphic.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/database/PlayerEntry.h"
#include "players/playercontroller/PlayerWeight.h"
#include "presentation/graphics/BootColors.h"
#include "presentation/graphics/PlayerHairColors.h"
#include "presentation/graphics/SkinColors.h"
#include "presentation/graphics/SockAccessoryColors.h"
#include "tests/support/HeadlessWorld.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

namespace Halvex::Tests {
namespace {

using Halvex::MatchEngine::Players::PlayerController::PlayerGraphic;
using Halvex::MatchEngine::Players::PlayerController::PlayerWeight;

/// A body with a two-slot mesh renderer (kit, skin), hair renderers, two scaled bones and a
/// linesman's flag.
class PlayerGraphicTest : public HeadlessWorld {
protected:
    PlayerGraphicTest() {
        // The shipped content, whatever root an earlier test left behind.
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        // Dropped after the root is set, so a table loaded under an earlier root isn't carried
        // into this test.
        Graphics::SkinColors::ForgetCurrentForTests();
        kit_ = std::make_shared<Engine::Material>(nullptr, "HomeKit");
        skin_ = std::make_shared<Engine::Material>(nullptr, "Skin");
        // Baselines for the leak checks. Tests compare against them by difference, so whatever was
        // alive before the test doesn't matter.
        baseTextures_ = Engine::Owned<Engine::RenderTexture>::LiveCount();
        baseMaterials_ = Engine::Owned<Engine::Material>::LiveCount();
    }

    // One test points the root at an empty folder. Both the root and the table looked up under it
    // have to be put back for the tests that follow.
    ~PlayerGraphicTest() override {
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Graphics::SkinColors::ForgetCurrentForTests();
    }

    // Each call builds a new body and points the fixture's members at it. An earlier body stays in
    // the world until it is destroyed, so a test that needs it later must save body_ first.
    PlayerGraphic& MakeBody(int hairCount = 6) {
        body_ = &Make("Body");
        Engine::Object& model = Make("Model", body_);
        renderer_ = &model.AddComponent<Engine::MeshRenderer>();
        // Slot 0 is the kit and slot 1 the skin; the tests look the player's copies up by these
        // same indices.
        renderer_->SetSharedMaterial(0, kit_);
        renderer_->SetSharedMaterial(1, skin_);
        std::vector<Engine::Renderer*> hair;
        for (int i = 0; i < hairCount; ++i) {
            hair.push_back(&Make("Hair" + std::to_string(i), &model).AddComponent<Engine::MeshRenderer>());
        }
        hair_ = hair;
        spine_ = &Make("Spine", &model);
        chest_ = &Make("Chest", spine_);
        flag_ = &Make("Flag", &model);
        flag_->SetActive(false);

        weight_ = &body_->AddComponent<PlayerWeight>();
        // The curve maps 0 to 100 onto 0 to 1, and the effect halves the result: a target of 70
        // gives 0.7 × 0.5 = 0.35.
        weight_->weightEffectCurve = Engine::KeyframeCurve::Linear({{0.0f, 0.0f}, {100.0f, 1.0f}});
        weight_->weightEffect = 0.5f;
        // Each entry holds a bone, its base scale, the axes that grow and a factor. At an effect
        // of 0.35 the spine becomes 1 + 0.35 = 1.35 in x and z, and the chest 1 + 0.35 × 2 = 1.7
        // in y, keeping its 0.9 in x.
        weight_->boneWeights = {
            {Engine::Ref<Engine::Object>(spine_), Engine::Vector3(1), Engine::Vector3(1, 0, 1), 1.0f},
            {Engine::Ref<Engine::Object>(chest_), Engine::Vector3(0.9f, 1, 1), Engine::Vector3(0, 1, 0),
             2.0f},
        };

        auto& graphic = body_->AddComponent<PlayerGraphic>();
        // The references are handed over before the body is returned, so a test can call
        // SetNewPlayer straight away.
        graphic.SetBodyRenderer(renderer_);
        graphic.SetHairRenderers(hair);
        graphic.SetPlayerWeight(weight_);
        graphic.SetRefereeFlagObject(flag_);
        return graphic;
    }

    // Bronze is the tone the first test expects halfway along the gradient, so changing it here
    // changes that expectation too.
    static Database::PlayerEntry Entry(int height, int weight,
                                       Data::HairStyles hair = Data::HairStyles::None) {
        Database::PlayerEntry e;
        e.height = height;
        e.weight = weight;
        e.HairStyles = hair;
        e.SkinColor = Data::SkinColor::Bronze;
        return e;
    }

    // Returns the index of the enabled hair renderer, or -1 when none is on. A second enabled one
    // is reported as a failure, and the later index is then returned.
    int ShownHair() const {
        int shown = -1;
        for (std::size_t i = 0; i < hair_.size(); ++i) {
            if (hair_[i]->IsEnabled()) {
                EXPECT_EQ(shown, -1) << "two hair styles shown";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }

    std::shared_ptr<Engine::Material> kit_;
    std::shared_ptr<Engine::Material> skin_;
    // Non-owning pointers into the body built last; once that body is destroyed they must not be
    // used until MakeBody runs again.
    Engine::Object* body_ = nullptr;
    Engine::MeshRenderer* renderer_ = nullptr;
    std::vector<Engine::Renderer*> hair_;
    Engine::Object* spine_ = nullptr;
    Engine::Object* chest_ = nullptr;
    Engine::Object* flag_ = nullptr;
    PlayerWeight* weight_ = nullptr;
    int baseTextures_ = 0;
    int baseMaterials_ = 0;
};

TEST_F(PlayerGraphicTest, KitAndSkinGoOnThePlayersOwnCopies) {
    PlayerGraphic& graphic = MakeBody();
    graphic.SetNewPlayer(9, kit_, Entry(180, 80));

    Engine::Material* kit = renderer_->SharedMaterial(0);
    Engine::Material* skin = renderer_->SharedMaterial(1);
    ASSERT_NE(kit, nullptr);
    ASSERT_NE(skin, nullptr);
    // Different pointers show that dressing replaced the shared materials in the renderer's slots
    // and didn't write into them.
    EXPECT_NE(kit, kit_.get());
    EXPECT_NE(skin, skin_.get());
    // The material has to point at the very texture the graphic owns, not merely at some live one.
    EXPECT_EQ(kit->GetTexture(PlayerGraphic::PLAYER_NUMBER_RENDER_TEXTURE).OwnedTarget(),
              graphic.NumberTexture());
    EXPECT_EQ(kit->GetTexture(PlayerGraphic::PLAYER_NAME_RENDER_TEXTURE).OwnedTarget(),
              graphic.NameTexture());
    EXPECT_TRUE(graphic.NumberTexture().IsAlive());
    EXPECT_TRUE(graphic.NameTexture().IsAlive());
    // The shipped skin table's tone 3 sits halfway along its gradient.
    const Graphics::SkinColors* table = Graphics::SkinColors::Current();
    ASSERT_NE(table, nullptr);
    const Engine::Color tone = table->skinColorsGradient.Evaluate(0.5f);
    EXPECT_EQ(skin->GetColor(PlayerGraphic::SKIN_COLOR_MATERIAL_PROPERTY), tone);

    // The side's materials stay as they were for the other players.
    EXPECT_FALSE(kit_->GetTexture(PlayerGraphic::PLAYER_NUMBER_RENDER_TEXTURE).OwnedTarget().IsAlive());
    EXPECT_FALSE(kit_->GetTexture(PlayerGraphic::PLAYER_NAME_RENDER_TEXTURE).OwnedTarget().IsAlive());
    EXPECT_NE(skin_->GetColor(PlayerGraphic::SKIN_COLOR_MATERIAL_PROPERTY), tone);
}

TEST_F(PlayerGraphicTest, BootsSockBandAndHairTakeThePlayersOwnColoursFromTheTables) {
    PlayerGraphic& graphic = MakeBody();
    auto hairMaterial = std::make_shared<Engine::Material>(nullptr, "Hair");
    // One material is shared by all the hair renderers, so writing the colour into it and not into
    // a copy would show in the last check. It has to be assigned before the player is dressed.
    for (Engine::Renderer* r : hair_) {
        r->SetSharedMaterial(0, hairMaterial);
    }
    Database::PlayerEntry player = Entry(180, 80, Data::HairStyles::Mohawk);
    player.BootColor = Data::BootColor::Red;
    player.SockAccessoryColor = Data::SockAccessoryColor::White;
    player.HairColor = Data::HairColors::Blue;
    graphic.SetNewPlayer(8, kit_, player);

    const auto* boots = Graphics::BootColors::Current();
    const auto* bands = Graphics::SockAccessoryColors::Current();
    const auto* hair = Graphics::PlayerHairColors::Current();
    // Checked before use, because the comparisons below dereference all three tables.
    ASSERT_TRUE(boots && bands && hair);
    const Engine::Material* kit = renderer_->SharedMaterial(0);
    EXPECT_EQ(boots->GetColor(Data::BootColor::Red), kit->GetColor(PlayerGraphic::BOOT_COLOR_MATERIAL_PROPERTY));
    EXPECT_EQ(bands->GetColor(Data::SockAccessoryColor::White),
              kit->GetColor(PlayerGraphic::SOCK_ACCESSORIES_COLOR__MATERIAL_PROPERTY));
    // An assertion and not an expectation, since the next line relies on the mohawk being the
    // fourth hair renderer.
    ASSERT_EQ(3, ShownHair());
    const Engine::Material* shown = hair_[3]->SharedMaterial(0);
    EXPECT_NE(hairMaterial.get(), shown) << "the player's own copy";
    EXPECT_EQ(hair->GetColor(Data::HairColors::Blue), shown->GetColor(PlayerGraphic::HAIR_COLOR_MATERIAL_PROPERTY));
    // The side's kit and the shared hair stay as they were for the other players.
    EXPECT_NE(boots->GetColor(Data::BootColor::Red), kit_->GetColor(PlayerGraphic::BOOT_COLOR_MATERIAL_PROPERTY));
    EXPECT_NE(hair->GetColor(Data::HairColors::Blue), hairMaterial->GetColor(PlayerGraphic::HAIR_COLOR_MATERIAL_PROPERTY));
}

TEST_F(PlayerGraphicTest, SkinTonesComeFromTheTableAndWithoutItTheModelKeepsItsSkin) {
    const Engine::Color modelSkin{0.1f, 0.2f, 0.3f, 1.0f};
    // Set before the body is dressed, because the player's skin copy starts from this material's
    // values.
    skin_->SetColor(PlayerGraphic::SKIN_COLOR_MATERIAL_PROPERTY, modelSkin);
    Graphics::SkinColors::ForgetCurrentForTests();
    const auto lightest = PlayerGraphic::SkinColorOf(Data::SkinColor::SuperBright);
    const auto darkest = PlayerGraphic::SkinColorOf(Data::SkinColor::SuperDark);
    ASSERT_TRUE(lightest && darkest);
    // Brightness is compared as the sum of three channels, which can reach 3 in total. A gap of
    // more than 1 means that the two ends are clearly apart, not just in the right order.
    EXPECT_GT(lightest->r + lightest->g + lightest->b, darkest->r + darkest->g + darkest->b + 1.0f);

    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "halvex-no-skin-table";
    std::filesystem::create_directories(empty);
    Engine::ResourceStore::SetRoot(empty);
    // The tones read above came from the shipped table, so it must be dropped for the empty root
    // to take effect.
    Graphics::SkinColors::ForgetCurrentForTests();
    PlayerGraphic& graphic = MakeBody();
    graphic.SetNewPlayer(9, kit_, Entry(180, 80));
    // With no table the copy keeps the colour it was made with, and no default tone is written
    // over it.
    EXPECT_EQ(renderer_->SharedMaterial(1)->GetColor(PlayerGraphic::SKIN_COLOR_MATERIAL_PROPERTY), modelSkin);
}

TEST_F(PlayerGraphicTest, TexturesAndCopiesGoWithThePlayer) {
    PlayerGraphic& first = MakeBody();
    first.SetNewPlayer(4, kit_, Entry(180, 80));
    // Kept because the next MakeBody call points body_ at the second body.
    Engine::Object* firstBody = body_;
    PlayerGraphic& second = MakeBody();
    second.SetNewPlayer(5, kit_, Entry(180, 80));
    // Two players with a number and a name texture each make four. The materials also come to
    // four, a kit and a skin copy each; the hair renderers have no material here and add none.
    EXPECT_EQ(Engine::Owned<Engine::RenderTexture>::LiveCount(), baseTextures_ + 4);
    EXPECT_EQ(Engine::Owned<Engine::Material>::LiveCount(), baseMaterials_ + 4);

    // Dressing again replaces the textures instead of piling them up.
    second.SetNewPlayer(7, kit_, Entry(180, 80));
    EXPECT_EQ(Engine::Owned<Engine::RenderTexture>::LiveCount(), baseTextures_ + 4);
    EXPECT_EQ(Engine::Owned<Engine::Material>::LiveCount(), baseMaterials_ + 4);

    // Destroying one body gives back its two textures and two copies and leaves the other player's
    // alive. The counts are read without a Step in between, so the release has to happen at once.
    Engine::Destroy(firstBody);
    EXPECT_EQ(Engine::Owned<Engine::RenderTexture>::LiveCount(), baseTextures_ + 2);
    EXPECT_EQ(Engine::Owned<Engine::Material>::LiveCount(), baseMaterials_ + 2);
    Engine::Destroy(body_);
    EXPECT_EQ(Engine::Owned<Engine::RenderTexture>::LiveCount(), baseTextures_);
    EXPECT_EQ(Engine::Owned<Engine::Material>::LiveCount(), baseMaterials_);
}

TEST_F(PlayerGraphicTest, ARefereeGetsNoNumberOrName) {
    PlayerGraphic& graphic = MakeBody();
    // Number 0 is what marks a referee here; the rest of the call is the same as for a player.
    graphic.SetNewPlayer(0, kit_, Entry(180, 80));
    EXPECT_FALSE(graphic.NumberTexture().IsAlive());
    EXPECT_FALSE(graphic.NameTexture().IsAlive());
    // Checks the count as well as the handles, so a texture created and then left unattached would
    // be noticed.
    EXPECT_EQ(Engine::Owned<Engine::RenderTexture>::LiveCount(), baseTextures_);

    graphic.SetRefereeFlag(true);
    EXPECT_TRUE(flag_->IsActive());
    graphic.SetRefereeFlag(false);
    EXPECT_FALSE(flag_->IsActive());
}

TEST_F(PlayerGraphicTest, OneHairStyleOrNone) {
    struct Case {
        Data::HairStyles style;
        int hairRenderers;
        int shown;
    };
    const Case cases[] = {
        {Data::HairStyles::None, 6, -1},         {Data::HairStyles::ShortHair, 6, 0},
        {Data::HairStyles::Mohawk, 6, 3},        {Data::HairStyles::ShortItalian, 6, 5},
        {Data::HairStyles::ShortItalian, 3, -1}, // the model lacks the style: no hair, no crash
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        PlayerGraphic& graphic = MakeBody(c.hairRenderers);
        // Hair is switched on everywhere first, so an expected -1 proves that dressing turned the
        // renderers off and didn't just leave them as they were.
        for (Engine::Renderer* r : hair_) {
            r->SetEnabled(true);
        }
        graphic.SetNewPlayer(3, kit_, Entry(180, 80, c.style));
        EXPECT_EQ(ShownHair(), c.shown);
        // Each case needs a body with its own number of renderers, so the old one is removed
        // before the next is built.
        Engine::Destroy(body_);
    }
}

TEST_F(PlayerGraphicTest, BonesScaleByHeightAboveOneMetre) {
    struct Case {
        int height;
        int weight;
        Engine::Vector3 spine;
        Engine::Vector3 chest;
    };
    // effect = (height − 100) / 100 × 0.5; spine grows in x and z, chest twice as fast in y.
    const Case cases[] = {
        {170, 80, {1.35f, 1, 1.35f}, {0.9f, 1.7f, 1}},
        {200, 95, {1.5f, 1, 1.5f}, {0.9f, 2.0f, 1}},
        {100, 60, {1, 1, 1}, {0.9f, 1, 1}},
        {180, 0, {1.4f, 1, 1.4f}, {0.9f, 1.8f, 1}}, // no weight on record: still the height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        PlayerGraphic& graphic = MakeBody();
        graphic.SetNewPlayer(2, kit_, Entry(c.height, c.weight));
        // Local scales are compared because the chest hangs under the spine; a world scale would
        // mix in the parent's growth.
        const Engine::Vector3 spine = spine_->GetTransform().LocalScale();
        const Engine::Vector3 chest = chest_->GetTransform().LocalScale();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(spine[i], c.spine[i], 1e-5f);
            EXPECT_NEAR(chest[i], c.chest[i], 1e-5f);
        }
        // The target is the height above 100 and not the player's weight, whatever the component's
        // name suggests: 170 with a weight of 80 gives 70.
        EXPECT_EQ(weight_->Target(), static_cast<float>(c.height - 100));
        Engine::Destroy(body_);
    }
}

TEST_F(PlayerGraphicTest, ANonFiniteBuildLeavesTheBonesAlone) {
    MakeBody();
    // A valid build comes first, so there is a scale and a target to lose if the next value were
    // taken.
    weight_->SetWeight(70.0f);
    const Engine::Vector3 before = spine_->GetTransform().LocalScale();
    // NaN has to be turned away before anything is stored. Once in a scale it would spread through
    // later arithmetic, and it doesn't even compare equal to itself.
    weight_->SetWeight(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(spine_->GetTransform().LocalScale(), before);
    EXPECT_EQ(weight_->Target(), 70.0f);
}

TEST_F(PlayerGraphicTest, TheLiveSwitchReappliesTheBuildOnce) {
    MakeBody();
    weight_->SetWeight(70.0f);
    weight_->weightEffect = 1.0f;
    // The flag asks for the stored target of 70 to be applied again with the new effect, without
    // another SetWeight call. The step does the work and clears the flag, so it happens once.
    weight_->updateIt = true;
    Step();
    EXPECT_FALSE(weight_->updateIt);
    // 1 + 0.7 × 1.0 = 1.7, counted from the base scale. Growing the earlier 1.35 further would
    // give 2.05, so reapplying must not build on the current scale.
    EXPECT_NEAR(spine_->GetTransform().LocalScale().x, 1.7f, 1e-5f);
}

} // namespace
} // namespace Halvex::Tests
