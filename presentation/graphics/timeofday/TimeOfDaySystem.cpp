/*
 * Applies a time-of-day template to the render settings, the lights and two materials. Loading
 * finds the template and hands it to ApplyTemplate, which remembers it, picks the entry for the
 * current quality level and passes both to ApplyEntry. A refresh runs the remembered template
 * through the same path, so a new quality level takes effect without another load. Sky and lamp
 * colours come from the template itself, the other values from the entry.
 */
#include "presentation/graphics/timeofday/TimeOfDaySystem.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

#include <stdexcept>
#include <string>

namespace Halvex::Graphics::TimeOfDay {

Engine::Task<void> TimeOfDaySystem::LoadTemplate(Data::DayTimes dayTime) {
    Engine::Asset<TimeOfDayTemplate> found = co_await templates.FindAsync(dayTime);
    if (!found) {
        // Thrown inside the coroutine, so it reaches whoever awaits the task; the lighting in
        // place stays as it was.
        throw std::runtime_error("[TimeOfDaySystem] No time-of-day template for " +
                                 Engine::EnumName(dayTime));
    }
    ApplyTemplate(found);
}

void TimeOfDaySystem::ApplyTemplate(const Engine::Asset<TimeOfDayTemplate>& timeOfDayTemplate) {
    const TimeOfDayTemplate* source = timeOfDayTemplate.Get();
    if (source == nullptr) {
        throw std::invalid_argument("[TimeOfDaySystem] No time-of-day template to apply");
    }
    // Stored before the entry is looked up, so a template without entries still becomes the
    // current one although the lighting does not change.
    currentTemplate = timeOfDayTemplate;
    const TemplateEntry* entry = source->EntryFor(Engine::Graphics::Quality().Current());
    if (entry == nullptr) {
        Engine::Log::Error("[TimeOfDaySystem] The time-of-day template {0} has no entries", source->Name());
        return;
    }
    ApplyEntry(*source, *entry);
}

void TimeOfDaySystem::RefreshTemplate() {
    if (currentTemplate) {
        ApplyTemplate(currentTemplate);
    }
}

void TimeOfDaySystem::Clear() {
    templates.ReleaseAll();
    // Dropped together with the loaded templates, so a later refresh does nothing until another
    // template is applied. The lights and render settings keep their last values.
    currentTemplate = {};
}

void TimeOfDaySystem::OnDestroy() {
    Clear();
}

void TimeOfDaySystem::ApplyEntry(const TimeOfDayTemplate& source, const TemplateEntry& entry) {
    Engine::RenderSettings& settings = Engine::Graphics::Settings();
    settings.fog = true;
    settings.fogColor = entry.FogColor;
    settings.fogStart = entry.FogStart;
    settings.fogEnd = entry.FogEnd;
    settings.ambientColor = entry.AmbientColor;

    // Created on first use and then reused; later templates only recolour the same material.
    if (!sky_) {
        sky_ = Engine::Material::Create(Engine::BuiltinShaders::SKY, "Sky");
    }
    sky_->SetColor("_SkyColor", source.sky.SkyColor);
    sky_->SetColor("_HorizonColor", source.sky.HorizonColor);
    sky_->SetColor("_GroundColor", source.sky.GroundColor);
    sky_->SetColor("_SunColor", source.sky.SunColor);
    settings.skyMaterial = sky_;

    // Lights and lamp material are optional: whatever is not set is skipped and the rest is still
    // applied.
    if (Engine::Light* light = MainLight.Get()) {
        light->SetIntensity(entry.LightIntensity);
        light->SetShadowStrength(entry.ShadowStrength);
        light->SetColor(entry.LightColor);
        light->GetObject().GetTransform().SetEulerAngles(entry.LightRotation);
    }
    // The floodlights follow the template too; switched off where it gives them nothing, so
    // a day match does not pay for lights that add no light.
    for (const Engine::Ref<Engine::Light>& ref : SpotLight) {
        if (Engine::Light* spot = ref.Get()) {
            spot->SetIntensity(entry.SpotLightIntensity);
            spot->SetEnabled(entry.SpotLightIntensity > 0.0f);
        }
    }
    if (lampMaterial) {
        const Engine::Color& glow = source.sky.LampEmission;
        // One channel above 0 is enough to light the lamps. Alpha does not count, so the default
        // black with alpha 1 leaves them unlit.
        if (glow.r > 0.0f || glow.g > 0.0f || glow.b > 0.0f) {
            lampMaterial->EnableKeyword("_EMISSION");
            lampMaterial->SetColor("_EmissionColor", glow);
        } else {
            lampMaterial->DisableKeyword("_EMISSION");
        }
    }
    // Set as a shader global, so no player material has to be touched here.
    Engine::Graphics::Globals().SetFloat(PLAYER_SHADOW_SHADER_PROPERTY, entry.PlayerFakeShadowPower);
}

} // namespace Halvex::Graphics::TimeOfDay
