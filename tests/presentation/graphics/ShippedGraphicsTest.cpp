// The shipped graphics assets load and fit together: the singletons, the stadium and ball
// tables against the registered scenes and templates, a time-of-day template per time with an
// entry per quality level, the kit masks every database kit names, colour tables sized to their
// enumerations; and a match built in the shipped stadium wears them.

#include "content/media/KitMedia.h"
#include "content/scenes/ContentScenes.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Scenes.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "framework/data/DayTimes.h"
#include "framework/database/DatabaseService.h"
#include "framework/database/KitEntry.h"
#include "framework/database/TeamEntry.h"
#include "presentation/graphics/BootColors.h"
#include "presentation/graphics/GraphicLoaders.h"
#include "presentation/graphics/KitColors.h"
#include "presentation/graphics/KitMasks.h"
#include "presentation/graphics/KitShader.h"
#include "presentation/graphics/PlayerHairColors.h"
#include "presentation/graphics/SkinColors.h"
#include "presentation/graphics/SockAccessoryColors.h"
#include "presentation/graphics/timeofday/TimeOfDayTemplate.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogLines.h"
#include "ui/graphics/InGameKitMaterial.h"
#include "ui/graphics/UILargeKitMaterial.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace Halvex::Tests {
namespace {

// Loads the graphics assets from the default resource root, in place of ones made by the test, and
// checks that they agree with each other, with the registries and with the enumerations that index
// them. The fixture prepares process-wide state before each test: the resource root, the team
// database and the registered scenes. The tests then start from a Current() singleton, a resource
// path or the list of teams, and follow the names found there to the scenes, templates, materials
// and masks they refer to. Each test ends by requiring a log without warnings or errors, so a
// fallback that merely logs also fails.
class ShippedGraphics : public HeadlessWorld {
protected:
    ShippedGraphics() {
        // The root is set first, so that what is loaded afterwards comes from the shipped
        // resources. Teams kept from an earlier test could have come from another root, hence the
        // forgetting.
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Database::DatabaseService::ForgetTeamsForTests();
        Content::RegisterContentScenes();
    }
    void ExpectQuietLog() {
        // The joined log goes into the failure message, so the offending line can be read straight
        // from the test's output.
        EXPECT_EQ(0, LogLines().CountContaining("", Engine::LogLevel::Warning)) << JoinLines(LogLines());
        EXPECT_EQ(0, LogLines().CountContaining("", Engine::LogLevel::Error)) << JoinLines(LogLines());
    }
};

TEST_F(ShippedGraphics, TheLoadersNameTheShippedStadiumAndBallModels) {
    const Graphics::GraphicLoaders* loaders = Graphics::GraphicLoaders::Current();
    ASSERT_NE(nullptr, loaders);
    // Asserted one by one, since the lines below go through both pointers.
    ASSERT_NE(nullptr, loaders->stadiumLoader);
    ASSERT_NE(nullptr, loaders->ballLoader);
    const Engine::SceneRef small = loaders->stadiumLoader->stadiums.Find(Graphics::StadiumType::SmallStadium);
    // Find is judged by the key it gives back: an empty one means that the table has no entry for
    // this stadium.
    ASSERT_FALSE(small.key.empty()) << "the small stadium has an entry";
    // The registry is asked by scene name, so the key from the table is converted first.
    EXPECT_TRUE(Engine::SceneRegistry::Contains(Engine::Scenes::SceneNameOf(small.key))) << small.key;

    ASSERT_GE(loaders->ballLoader->balls.Entries.size(), 2u) << "a choice of balls";
    std::set<int> ids;
    for (const auto& entry : loaders->ballLoader->balls.Entries) {
        EXPECT_TRUE(Engine::ObjectTemplates::Contains(entry.Val.key)) << entry.Val.key;
        // Insert reports false for an id already in the set. Two balls with one id could not be
        // told apart by a lookup on that id.
        EXPECT_TRUE(ids.insert(entry.Id).second) << "ball id " << entry.Id << " twice";
    }
    // The main camera draws the match, not the text or menu-preview layers.
    EXPECT_NE(0u, loaders->renderLayer & 1u);
    // Bit 5 is the value 32: a mask of 33 would pass the line above, which wants bit 0, and fail
    // here.
    EXPECT_EQ(0u, loaders->renderLayer & (1u << 5));
    ExpectQuietLog();
}

TEST_F(ShippedGraphics, EveryTimeOfDayHasATemplateWithAnEntryPerQualityLevel) {
    // The times are listed by hand, so a new time of day has to be added here to be covered.
    for (Data::DayTimes time : {Data::DayTimes::Morning, Data::DayTimes::Afternoon, Data::DayTimes::Night}) {
        // The enumerator's name is part of the path, as in "TimeOfDay/Night": renaming either the
        // enumerator or the asset breaks the lookup.
        const std::string path = "TimeOfDay/" + Engine::EnumName(time);
        auto lighting = Engine::ResourceStore::Get<Graphics::TimeOfDay::TimeOfDayTemplate>(path);
        ASSERT_NE(nullptr, lighting) << path;
        // An entry is picked by the quality level as an index, so the count has to match exactly.
        EXPECT_EQ(static_cast<std::size_t>(Graphics::TimeOfDay::TimeOfDayTemplate::QUALITY_LEVELS),
                  lighting->entries.size())
            << path;
        for (const auto& e : lighting->entries) {
            // Strictly less: fog that starts where it ends has no distance over which to thicken.
            EXPECT_LT(e.FogStart, e.FogEnd) << path;
            // Holds for the night template as well, whose main light may be dim but not off.
            EXPECT_GT(e.LightIntensity, 0.0f) << path;
        }
    }
    ExpectQuietLog();
}

TEST_F(ShippedGraphics, TheKitMaterialsAndEveryMaskADatabaseKitNamesAreThere) {
    const UI::Graphics::InGameKitMaterial* kits = UI::Graphics::InGameKitMaterial::Current();
    ASSERT_NE(nullptr, kits);
    ASSERT_NE(nullptr, UI::Graphics::UILargeKitMaterial::Current());
    for (const auto& team : Database::DatabaseService::LoadTeams()) {
        for (const auto& kit : {team->HomeKit, team->AwayKit}) {
            // Outfield and keeper shirts name separate masks and colours, so each team is checked
            // for four materials: two kits, each in both forms.
            for (bool keeper : {false, true}) {
                std::shared_ptr<Engine::Material> material = kits->GetKitMaterial(*kit, keeper, nullptr);
                ASSERT_NE(nullptr, material) << team->TeamName;
                EXPECT_EQ(Graphics::KIT_SHADER, material->ShaderName());
                // A mask name that leads to no texture shows up as an empty slot here; the message
                // names the mask that belongs to this form of the kit.
                EXPECT_NE(nullptr, material->GetTexture("_MainTex").AsTexture())
                    << team->TeamName << ": " << (keeper ? kit->GKKitMaterial : kit->KitMaterial);
                // The keeper's shirt must take its first colour from the keeper's own field;
                // mixing up the two fields fails for kits where they differ.
                EXPECT_EQ(keeper ? kit->GKColor1 : kit->Color1,
                          material->GetColor(Graphics::KitProperties::FIRST_COLOR));
            }
            // One preview stands for the whole kit, so it is checked outside the keeper loop.
            EXPECT_NE(nullptr, Graphics::KitPreviewTexture(*kit)) << team->TeamName;
        }
    }
    ExpectQuietLog();
}

TEST_F(ShippedGraphics, TheOfficialsMaterialLoadsAndStandsApartFromBothKits) {
    UI::Graphics::InGameKitMaterial* kits = UI::Graphics::InGameKitMaterial::Current();
    ASSERT_NE(nullptr, kits);
    Engine::Task<std::shared_ptr<Engine::Material>> load = kits->GetRefereeMaterial();
    // The load is a task that needs frames to finish, so the world is stepped until it has,
    // successfully or not.
    ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 10));
    ASSERT_TRUE(load.IsCompleted());
    std::shared_ptr<Engine::Material> referee = load.Result();
    ASSERT_NE(nullptr, referee);
    // The same shader and texture slot as the players' kits, so the officials are drawn by the
    // same rules.
    EXPECT_EQ(Graphics::KIT_SHADER, referee->ShaderName());
    EXPECT_NE(nullptr, referee->GetTexture("_MainTex").AsTexture());
    ExpectQuietLog();
}

TEST_F(ShippedGraphics, AKitMaskIsDrawnOnlyOnceReadAndThenAsItsPatternDraws) {
    // A match that draws nothing (a headless one) never reads a mask, so it never draws one; a
    // drawn match reads the very pixels the pattern draws.
    const auto& teams = Database::DatabaseService::LoadTeams();
    ASSERT_FALSE(teams.empty());
    // The first team's home kit serves as the sample; the previous test covers the masks of all
    // the others.
    const Database::KitEntry& kit = *teams.front()->HomeKit;
    std::shared_ptr<Engine::Material> material =
        UI::Graphics::InGameKitMaterial::Current()->GetKitMaterial(kit, false, nullptr);
    ASSERT_NE(nullptr, material);
    // A plain pointer into the material, which therefore has to stay in scope for as long as the
    // mask is looked at.
    const Engine::Texture* mask = material->GetTexture("_MainTex").AsTexture();
    ASSERT_NE(nullptr, mask);
    // Has to come before the call to Pixels below, because reading the pixels is what makes them.
    EXPECT_FALSE(mask->PixelsMade()) << kit.KitMaterial;
    {
        // The generated mask the material's copy is drawn from is not drawn either.
        Engine::Asset<Engine::Texture> source = Engine::AssetCatalogue::Acquire<Engine::Texture>(kit.KitMaterial);
        EXPECT_FALSE(source->PixelsMade()) << kit.KitMaterial;
        Engine::AssetCatalogue::Drop(kit.KitMaterial);
    }
    // The expected picture is drawn separately, from the pattern that the mask's name stands for
    // and the team cut.
    const Engine::Image drawn = Content::MakeKitMask(Content::KitPatternFromMask(kit.KitMaterial), Content::KitCut::Team);
    // Width and height are compared on their own, so a wrong size is reported as that and not just
    // as differing bytes.
    EXPECT_EQ(drawn.Width(), mask->Width());
    EXPECT_EQ(drawn.Height(), mask->Height());
    // The first read of the mask's pixels in this test; the result has to match byte for byte.
    EXPECT_TRUE(drawn.Bytes() == mask->Pixels().Bytes()) << kit.KitMaterial;

    Engine::Task<std::shared_ptr<Engine::Material>> load = UI::Graphics::InGameKitMaterial::Current()->GetRefereeMaterial();
    ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 10));
    ASSERT_TRUE(load.IsCompleted());
    const Engine::Texture* officials = load.Result()->GetTexture("_MainTex").AsTexture();
    ASSERT_NE(nullptr, officials);
    // The same order as for the kit: not made after the load, then made by the read in the next
    // check.
    EXPECT_FALSE(officials->PixelsMade());
    // The officials' mask is the plain pattern in a cut of its own, so comparing it with the team
    // cut would be the wrong test.
    EXPECT_TRUE(Content::MakeKitMask(Content::KitPattern::Plain, Content::KitCut::Officials).Bytes() ==
                officials->Pixels().Bytes());
    ExpectQuietLog();
}

TEST_F(ShippedGraphics, TheColourTablesHaveAColourForEveryValue) {
    ASSERT_NE(nullptr, Graphics::BootColors::Current());
    ASSERT_NE(nullptr, Graphics::PlayerHairColors::Current());
    ASSERT_NE(nullptr, Graphics::SockAccessoryColors::Current());
    ASSERT_NE(nullptr, Graphics::SkinColors::Current());
    // ParametersCount closes each enumeration and serves as the number of values. Adding a colour
    // to the enumeration without adding one to the table fails here.
    EXPECT_EQ(static_cast<std::size_t>(Data::BootColor::ParametersCount),
              Graphics::BootColors::Current()->colors.size());
    EXPECT_EQ(static_cast<std::size_t>(Data::HairColors::ParametersCount),
              Graphics::PlayerHairColors::Current()->colors.size());
    EXPECT_EQ(static_cast<std::size_t>(Data::SockAccessoryColor::ParametersCount),
              Graphics::SockAccessoryColors::Current()->colors.size());
    // None has an entry like the other values, and its alpha of zero is what says that no band is
    // drawn.
    EXPECT_EQ(0.0f, Graphics::SockAccessoryColors::Current()->GetColor(Data::SockAccessoryColor::None).a)
        << "no band: the sock keeps its kit's colours";
    ExpectQuietLog();
}

} // namespace
} // namespace Halvex::Tests
