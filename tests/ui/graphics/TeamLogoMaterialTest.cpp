/*
 * Checks the two ways the shared logo asset makes materials: a direct call that tints a database
 * logo's crest, and an awaited call that builds the scoreboard bar. The fixture registers the logo
 * media, then fetches the asset that the tests share. Each test asks that asset for materials and
 * judges them by shader, keywords and colours sampled from the finished texture, not by the inputs
 * it passed in. Because the asset outlives a single call, the tests also look at what a call
 * leaves behind: the base material, the log and the reference count.
 */
#include "content/media/LogoMedia.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "framework/database/DatabaseService.h"
#include "framework/database/LogoEntry.h"
#include "framework/database/TeamEntry.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/graphics/TeamLogoMaterial.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using UI::Graphics::TeamLogoMaterial;

class TeamLogos : public HeadlessWorld {
protected:
    // The media is registered before the asset is fetched, and a null asset stops the test here,
    // before a body dereferences it.
    void SetUp() override {
        Content::RegisterLogoMedia();
        asset_ = TeamLogoMaterial::Current();
        ASSERT_NE(nullptr, asset_) << "Singletons/TeamLogoMaterial did not load";
    }

    // Takes u and v as fractions of the size and truncates to a pixel: in a texture 64 wide, u =
    // 0.75 reads column 48. Keep both below 1, since 1.0 would give an index one past the last
    // pixel.
    static Engine::Color At(const Engine::Texture& t, float u, float v) {
        const Engine::Image& p = t.Pixels();
        return p.At(static_cast<int>(u * static_cast<float>(p.Width())), static_cast<int>(v * static_cast<float>(p.Height())))
            .ToColor();
    }
    // The tolerance of 0.02 is about five steps of an 8-bit channel. Alpha is compared with 1, not
    // with want.a, so the drawn pixel has to be opaque whatever alpha the wanted colour carries.
    static void ExpectNear(const Engine::Color& want, const Engine::Color& got, const char* where) {
        EXPECT_NEAR(want.r, got.r, 0.02f) << where;
        EXPECT_NEAR(want.g, got.g, 0.02f) << where;
        EXPECT_NEAR(want.b, got.b, 0.02f) << where;
        EXPECT_NEAR(1.0f, got.a, 0.02f) << where;
    }

    TeamLogoMaterial* asset_ = nullptr;
};

TEST_F(TeamLogos, EveryDatabaseLogoGetsANewEmissiveCopyOfTheLogoMaterialInItsOwnColours) {
    const auto teams = Database::DatabaseService::LoadTeams();
    ASSERT_FALSE(teams.empty());
    for (const auto& team : teams) {
        SCOPED_TRACE(team->TeamName);
        ASSERT_NE(nullptr, team->TeamLogo);
        const Database::LogoEntry& logo = *team->TeamLogo;
        // Cleared for each team, so that the warning count below covers this team's two calls
        // alone.
        LogLines().Clear();
        auto a = asset_->GetColoredMaterial(logo);
        auto b = asset_->GetColoredMaterial(logo);
        ASSERT_NE(nullptr, a);
        EXPECT_NE(a, b) << "each call makes a material of its own";
        EXPECT_EQ(TeamLogoMaterial::LOGO_SHADER, a->ShaderName());
        EXPECT_TRUE(a->IsKeywordEnabled("_EMISSION"));
        EXPECT_EQ((Engine::Color{1, 1, 1, 1}), a->GetColor("_EmissionColor"));
        const Engine::Texture* texture = a->GetTexture("_BaseMap").AsTexture();
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(texture, a->GetTexture("_EmissionMap").AsTexture());
        EXPECT_EQ(texture, a->MainTexture().AsTexture()) << "the interface draws the logo as the main texture";
        EXPECT_GT(texture->Width(), 1) << "the crest shape " << logo.TeamLogoMaterial << " was found";
        EXPECT_EQ(0, LogLines().CountContaining("", Engine::LogLevel::Warning));
        // The crest's field (above the band) in the first colour, its rim in the second.
        ExpectNear(logo.TeamLogoColor1, At(*texture, 0.5f, 0.3f), "field");
        ExpectNear(logo.TeamLogoColor2, At(*texture, 0.75f, 0.5f), "band");
    }
    // The shared base material is left as it was.
    EXPECT_TRUE(asset_->mainMaterial->GetMaterial()->GetTexture("_BaseMap").IsEmpty());
    // Checked after the loop, so a keyword switched on in the base by one of the calls would show
    // here.
    EXPECT_FALSE(asset_->mainMaterial->GetMaterial()->IsKeywordEnabled("_EMISSION"));
}

TEST_F(TeamLogos, AMissingCrestShapeGivesAPlainLogoInTheFirstColourWithAWarning) {
    Database::LogoEntry logo;
    logo.TeamLogoMaterial = "Logos/NoSuchShape";
    // Three different channel values, so a mix-up of red, green and blue cannot pass.
    logo.TeamLogoColor1 = Engine::Color{0.2f, 0.4f, 0.8f, 1.0f};
    auto material = asset_->GetColoredMaterial(logo);
    const Engine::Texture* texture = material->GetTexture("_BaseMap").AsTexture();
    ASSERT_NE(nullptr, texture);
    ExpectNear(logo.TeamLogoColor1, At(*texture, 0.5f, 0.5f), "plain");
    // The log is not cleared first, so a warning left in it by the set-up would count too.
    EXPECT_EQ(1, LogLines().CountContaining("", Engine::LogLevel::Warning));
}

TEST_F(TeamLogos, TheScoreboardMaterialIsAnAwaitedCopyWithBothColoursAndItsAssetStaysLoaded) {
    const std::string key = asset_->ScoreboardMaterial.key;
    const int before = Engine::AssetCatalogue::ReferenceCount(key);
    const Engine::Color first{0.9f, 0.1f, 0.1f, 1.0f};
    const Engine::Color second{1.0f, 1.0f, 1.0f, 1.0f};
    auto task = asset_->GetScoreboardMaterial(first, second);
    // Started before the first task is awaited and with the colours swapped, so a material shared
    // by the two requests would show the wrong colours in the checks below.
    auto other = asset_->GetScoreboardMaterial(second, first);
    ASSERT_TRUE(RunUntil([&] { return task.IsDone() && other.IsDone(); }, 10));
    std::shared_ptr<Engine::Material> material = task.Result();
    ASSERT_NE(nullptr, material);
    EXPECT_NE(material, other.Result());
    EXPECT_EQ(TeamLogoMaterial::SCOREBOARD_SHADER, material->ShaderName());
    EXPECT_EQ(first, material->GetColor("_FirstColor"));
    EXPECT_EQ(second, material->GetColor("_SecondColor"));
    // What the interface draws: the first colour on top, the second below.
    const Engine::Texture* bar = material->MainTexture().AsTexture();
    ASSERT_NE(nullptr, bar);
    ExpectNear(first, At(*bar, 0.5f, 0.25f), "top");
    ExpectNear(second, At(*bar, 0.5f, 0.75f), "bottom");
    // Two requests were made, so the count has to stand exactly two above the value read before
    // them.
    EXPECT_EQ(before + 2, Engine::AssetCatalogue::ReferenceCount(key)) << "the loaded asset is not released";
}

} // namespace
} // namespace Halvex::Tests
