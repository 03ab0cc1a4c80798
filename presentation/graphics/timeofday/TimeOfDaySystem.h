#pragma once

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/render/Light.h"
#include "framework/data/DayTimes.h"
#include "framework/utilities/SceneObjectSingleton.h"
#include "framework/utilities/SerializableAssetCollection.h"
#include "presentation/graphics/timeofday/TimeOfDayTemplate.h"

#include <memory>
#include <vector>

namespace Engine {
class Material;
}

namespace Halvex::Graphics::TimeOfDay {

/// Lights the stadium for a time of day: the render settings (fog, ambient light, sky), the
/// main light, the floodlights and the players' ground shadows, from the template of that
/// time at the current quality level. Lives on the stadium's time-of-day object; the
/// templates it loaded are released when it goes.
class TimeOfDaySystem : public Utilities::SceneObjectSingleton<TimeOfDaySystem> {
public:
    static constexpr const char* PLAYER_SHADOW_SHADER_PROPERTY = "_ConstantPower";

    Engine::Ref<Engine::Light> MainLight;
    std::vector<Engine::Ref<Engine::Light>> SpotLight;
    Utilities::SerializableAssetCollection<Data::DayTimes, TimeOfDayTemplate> templates;
    Engine::Asset<TimeOfDayTemplate> currentTemplate;
    /// The stadium's lamp material, lit when the template's lamps glow (may be empty).
    std::shared_ptr<Engine::Material> lampMaterial;

    /// Loads the template of `dayTime` and applies it. Fails (with std::runtime_error) when no
    /// template has that time of day.
    Engine::Task<void> LoadTemplate(Data::DayTimes dayTime);
    /// Applies `timeOfDayTemplate` at the current quality level and keeps it as the current
    /// one. An empty handle is refused with std::invalid_argument, and nothing changes.
    void ApplyTemplate(const Engine::Asset<TimeOfDayTemplate>& timeOfDayTemplate);
    /// Applies the current template again (after a quality change); nothing without one.
    void RefreshTemplate();
    /// Releases every template loaded.
    void Clear();

protected:
    void OnDestroy() override;

private:
    void ApplyEntry(const TimeOfDayTemplate& source, const TemplateEntry& entry);

    std::shared_ptr<Engine::Material> sky_;
};

} // namespace Halvex::Graphics::TimeOfDay
