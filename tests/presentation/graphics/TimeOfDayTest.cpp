// The time-of-day system lights the stadium from the template's entry of the current quality
// level: render settings, main light, floodlights, the players' shadow power.

#include "engine/assets/AssetCatalogue.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "presentation/graphics/timeofday/TimeOfDaySystem.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Halvex::Tests {
namespace {

using Engine::Color;
using Graphics::TimeOfDay::TemplateEntry;
using Graphics::TimeOfDay::TimeOfDaySystem;
using Graphics::TimeOfDay::TimeOfDayTemplate;

/// Entry i of the test template: every value marked by its level.
TemplateEntry EntryOfLevel(int i) {
    // Level 3, for example, gives fog from 13 to 103, a light intensity of 0.8, a shadow strength
    // of 0.5, a floodlight intensity of 0.6 and a shadow power of 4. Neighbouring levels differ in
    // every one of these, so lighting by the wrong entry is noticed.
    const float f = static_cast<float>(i);
    TemplateEntry e;
    e.AmbientColor = Color{0.1f * f, 0.2f, 0.3f, 1};
    e.FogColor = Color{0.5f, 0.1f * f, 0.5f, 1};
    e.FogStart = 10.0f + f;
    e.FogEnd = 100.0f + f;
    e.LightIntensity = 0.5f + 0.1f * f;
    e.LightColor = Color{1, 1, 0.1f * f, 1};
    e.ShadowStrength = 0.2f + 0.1f * f;
    // Level 2 is the one with dark floodlights, which makes the check on the light's enabled state
    // see both answers.
    e.SpotLightIntensity = i == 2 ? 0.0f : 0.3f + 0.1f * f;
    e.LightRotation = Engine::Vector3(20.0f + 5.0f * f, 30.0f, 0.0f);
    e.PlayerFakeShadowPower = 1.0f + f;
    return e;
}

// Builds a small stadium rig: a root with the system on it, and below it a directional main light
// and one spot light. The system knows a template for Night alone, which leaves Morning as the
// time whose load must fail.
class TimeOfDay : public HeadlessWorld {
protected:
    TimeOfDay() {
        auto lighting = std::make_shared<TimeOfDayTemplate>();
        for (int i = 0; i < TimeOfDayTemplate::QUALITY_LEVELS; ++i) {
            lighting->entries[static_cast<std::size_t>(i)] = EntryOfLevel(i);
        }
        template_ = lighting;
        // The loader keeps its own pointer to the template, so the key can be loaded again and
        // again. The tests therefore judge release by the catalogue's reference count, not by the
        // template's lifetime.
        Engine::AssetCatalogue::Register<TimeOfDayTemplate>("Tests/TimeOfDay/Night",
                                                            [lighting] { return lighting; });

        Engine::Object& root = Make("TimeOfDay");
        Engine::Object& sun = Make("MainLight", &root);
        sun.AddComponent<Engine::Light>().SetType(Engine::LightType::Directional);
        Engine::Object& spot = Make("Spot", &root);
        spot.AddComponent<Engine::Light>().SetType(Engine::LightType::Spot);
        system_ = &root.AddComponent<TimeOfDaySystem>();
        // The system is given its lights by reference, as authored data would do it; the main
        // light and the floodlights are separate fields.
        system_->MainLight = Engine::Ref<Engine::Light>(sun.GetComponent<Engine::Light>());
        system_->SpotLight.emplace_back(spot.GetComponent<Engine::Light>());
        Utilities::AssetEntry<Data::DayTimes, TimeOfDayTemplate> entry;
        entry.Id = Data::DayTimes::Night;
        entry.Val = Engine::AssetRef<TimeOfDayTemplate>("Tests/TimeOfDay/Night");
        system_->templates.Entries.push_back(std::move(entry));
    }
    // The quality level is shared by the whole process, so it is put back for the tests that
    // follow.
    ~TimeOfDay() override { Engine::Graphics::Quality().Set(Engine::QualitySettings::DEFAULT_LEVEL); }

    void ExpectLitBy(const TemplateEntry& e, const std::string& what) {
        const Engine::RenderSettings& settings = Engine::Graphics::Settings();
        EXPECT_TRUE(settings.fog) << what;
        EXPECT_EQ(e.FogColor, settings.fogColor) << what;
        EXPECT_EQ(e.FogStart, settings.fogStart) << what;
        EXPECT_EQ(e.FogEnd, settings.fogEnd) << what;
        EXPECT_EQ(e.AmbientColor, settings.ambientColor) << what;
        const Engine::Light& sun = *system_->MainLight.Get();
        EXPECT_FLOAT_EQ(e.LightIntensity, sun.Intensity()) << what;
        EXPECT_FLOAT_EQ(e.ShadowStrength, sun.ShadowStrength()) << what;
        EXPECT_EQ(e.LightColor, sun.GetColor()) << what;
        const Engine::Vector3 forward = sun.GetObject().GetTransform().Forward();
        const Engine::Vector3 expected =
            Engine::Euler(e.LightRotation.x, e.LightRotation.y, e.LightRotation.z) * Engine::Vector3(0, 0, 1);
        // Directions are compared, not angles, because different Euler angles can describe one
        // rotation. A dot product above 0.9999 allows about 0.8 degrees, while the pitches of
        // neighbouring levels lie 5 degrees apart.
        EXPECT_GT(Engine::Dot(forward, expected), 0.9999f) << what;
        const Engine::Light& spot = *system_->SpotLight[0].Get();
        EXPECT_FLOAT_EQ(e.SpotLightIntensity, spot.Intensity()) << what;
        // An intensity of zero has to switch the floodlight off, not just leave it enabled and
        // black.
        EXPECT_EQ(e.SpotLightIntensity > 0.0f, spot.IsEnabled()) << what;
        // The shadow power belongs to no light: it is a global shader value, read back under the
        // system's own property name.
        EXPECT_FLOAT_EQ(e.PlayerFakeShadowPower,
                        Engine::Graphics::Globals().GetFloat(TimeOfDaySystem::PLAYER_SHADOW_SHADER_PROPERTY))
            << what;
    }

    std::shared_ptr<TimeOfDayTemplate> template_;
    TimeOfDaySystem* system_ = nullptr;
};

TEST_F(TimeOfDay, EachQualityLevelIsLitByItsEntryAndLevelsBeyondTheFiveByTheLast) {
    // Wrapped directly around the template, so this test applies entries without going through the
    // catalogue.
    const Engine::Asset<TimeOfDayTemplate> lighting(template_);
    for (int level = 0; level < Engine::Graphics::Quality().Count(); ++level) {
        // Asserted, because with the level not taken the next check would compare against the
        // wrong entry.
        ASSERT_TRUE(Engine::Graphics::Quality().Set(level));
        system_->ApplyTemplate(lighting);
        // Level 5 becomes min(5, 4) = 4, so it expects the last entry, with fog from 14 to 104.
        ExpectLitBy(EntryOfLevel(std::min(level, TimeOfDayTemplate::QUALITY_LEVELS - 1)),
                    "level " + std::to_string(level));
    }
    // Guards the loop above: with only five levels the clamp to the last entry would go untested.
    EXPECT_EQ(6, Engine::Graphics::Quality().Count()) << "level 5 is the one without an entry of its own";
}

TEST_F(TimeOfDay, ATemplateLoadedByTimeOfDayIsAppliedAndRefreshedAfterAQualityChange) {
    // Set before the load, since the entry is picked from the level in force when the template is
    // applied.
    Engine::Graphics::Quality().Set(1);
    Engine::Task<void> load = system_->LoadTemplate(Data::DayTimes::Night);
    ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 10));
    ASSERT_TRUE(load.IsCompleted());
    ExpectLitBy(EntryOfLevel(1), "loaded at level 1");
    // The system holds on to the template after applying it, which is what lets RefreshTemplate
    // work without another load.
    EXPECT_EQ(1, Engine::AssetCatalogue::ReferenceCount("Tests/TimeOfDay/Night"));

    Engine::Graphics::Quality().Set(3);
    // The fog still starts at 11, the value of level 1; it moves to 13 with the refresh.
    ExpectLitBy(EntryOfLevel(1), "a quality change alone does not relight");
    system_->RefreshTemplate();
    ExpectLitBy(EntryOfLevel(3), "refreshed at level 3");

    system_->Clear();
    EXPECT_EQ(0, Engine::AssetCatalogue::ReferenceCount("Tests/TimeOfDay/Night"));
}

TEST_F(TimeOfDay, ATimeWithoutATemplateFailsTheLoadAndChangesNothing) {
    // A value that no entry of the template has (they run from 10 to 14), so anything applied by
    // mistake would overwrite it visibly.
    Engine::Graphics::Settings().fogStart = 1234.0f;
    Engine::Task<void> load = system_->LoadTemplate(Data::DayTimes::Morning);
    ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 10));
    EXPECT_FALSE(load.IsCompleted());
    EXPECT_EQ(1234.0f, Engine::Graphics::Settings().fogStart);
    // With no template held after the failed load, a refresh must leave the settings as they are.
    system_->RefreshTemplate(); // nothing to refresh
    EXPECT_EQ(1234.0f, Engine::Graphics::Settings().fogStart);
}

TEST_F(TimeOfDay, TheTemplatesLoadedGoWithTheSystem) {
    Engine::Task<void> load = system_->LoadTemplate(Data::DayTimes::Night);
    ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 10));
    // Asserted first, so that the zero below shows a release and not a load that took no
    // reference.
    ASSERT_EQ(1, Engine::AssetCatalogue::ReferenceCount("Tests/TimeOfDay/Night"));
    // The system goes with its object, so system_ must not be used after this line. No frame is
    // stepped before the count is read: the release has to happen within the call.
    Engine::Destroy(&system_->GetObject());
    EXPECT_EQ(0, Engine::AssetCatalogue::ReferenceCount("Tests/TimeOfDay/Night"));
}

} // namespace
} // namespace Halvex::Tests
