/*
 * Sets up the stadium's lighting and, when asked, lights it straight away. BuildTimeOfDay creates
 * the sun, registers a template reference per time of day and adds a dark spot light for each lamp
 * bank, while ApplyTimeOfDay runs that build first and then reads one template and applies it.
 * Both get the path from the same function, so the stored reference and the direct read name the
 * same resource.
 */
#include "content/media/TimeOfDay.h"

#include "engine/assets/Asset.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "framework/data/DayTimes.h"
#include "presentation/graphics/timeofday/TimeOfDaySystem.h"

#include <string>

namespace Halvex::Content {

namespace {

using Engine::Color;
using Engine::Vector3;
using Graphics::TimeOfDay::TimeOfDaySystem;
using Graphics::TimeOfDay::TimeOfDayTemplate;

constexpr DayTime DAY_TIMES[] = {DayTime::Morning, DayTime::Afternoon, DayTime::Night};

Data::DayTimes DataDayTime(DayTime time) {
    switch (time) {
    case DayTime::Morning:
        return Data::DayTimes::Morning;
    case DayTime::Afternoon:
        return Data::DayTimes::Afternoon;
    case DayTime::Night:
        return Data::DayTimes::Night;
    }
    // Only a value outside the three enumerators, such as a cast integer, gets here, and it counts
    // as afternoon.
    return Data::DayTimes::Afternoon;
}

} // namespace

std::string TimeOfDayTemplatePath(DayTime time) {
    // The name comes from the data enum and not from DayTime, so renaming one of its enumerators
    // changes the path that is looked up.
    return TIME_OF_DAY_FOLDER + Engine::EnumName(DataDayTime(time));
}

TimeOfDaySystem& BuildTimeOfDay(const Stadium& stadium, Engine::Object* parent) {
    Engine::Object& root = Engine::Object::Create("TimeOfDay", parent);
    Engine::Object& sun = Engine::Object::Create("MainLight", &root);
    auto& light = sun.AddComponent<Engine::Light>();
    light.SetType(Engine::LightType::Directional);
    light.SetShadows(Engine::LightShadows::Soft);

    auto& system = root.AddComponent<TimeOfDaySystem>();
    system.MainLight = Engine::Ref<Engine::Light>(&light);
    system.lampMaterial = stadium.lampMaterial;
    for (DayTime time : DAY_TIMES) {
        Utilities::AssetEntry<Data::DayTimes, TimeOfDayTemplate> entry;
        entry.Id = DataDayTime(time);
        entry.Val = Engine::AssetRef<TimeOfDayTemplate>(TimeOfDayTemplatePath(time));
        system.templates.Entries.push_back(std::move(entry));
    }

    // Each tower lights the quarter of the pitch nearest to it, so the pitch is bright and the
    // stands behind it fall off into the dark.
    int index = 0;
    for (Engine::Object* bank : stadium.lampBanks) {
        Vector3 from = bank->GetTransform().Position();
        // The factors scale the centre's own coordinates, which relies on the pitch starting at 0
        // on both axes. With the centre at (50, 30), a tower at negative x and z aims at (27.5,
        // 18) on the ground and the diagonally opposite one at (72.5, 42).
        Vector3 aim(
            from.x < stadium.pitchCentre.x ? stadium.pitchCentre.x * 0.55f : stadium.pitchCentre.x * 1.45f, 0,
            from.z < stadium.pitchCentre.z ? stadium.pitchCentre.z * 0.6f : stadium.pitchCentre.z * 1.4f);
        Engine::Object& spot = Engine::Object::Create("Spot" + std::to_string(index++), &root);
        spot.GetTransform().SetPosition(from);
        spot.GetTransform().SetRotation(Engine::LookRotation(aim - from));
        auto& l = spot.AddComponent<Engine::Light>();
        l.SetType(Engine::LightType::Spot);
        l.SetColor(Color{1.0f, 0.96f, 0.86f, 1});
        l.SetIntensity(0.0f);
        l.SetRange(170.0f);
        l.SetSpotAngle(46.0f);
        l.SetShadows(Engine::LightShadows::None);
        l.SetEnabled(false);
        // Spots are added in the order of lampBanks, so entry 0 is Spot0 and stands at the first
        // bank.
        system.SpotLight.emplace_back(&l);
    }
    return system;
}

TimeOfDaySystem& ApplyTimeOfDay(DayTime time, const Stadium& stadium, Engine::Object* parent) {
    TimeOfDaySystem& system = BuildTimeOfDay(stadium, parent);
    // Read by path (the resource store keeps it for the process), so the scene is lit from its
    // first frame; a match's loader may load another time by reference later.
    const std::string path = TimeOfDayTemplatePath(time);
    if (std::shared_ptr<TimeOfDayTemplate> lighting = Engine::ResourceStore::Get<TimeOfDayTemplate>(path)) {
        system.ApplyTemplate(Engine::Asset<TimeOfDayTemplate>(lighting));
    } else {
        Engine::Log::Error("[TimeOfDay] No time-of-day template {0}: the stadium stays unlit", path);
    }
    return system;
}

} // namespace Halvex::Content
