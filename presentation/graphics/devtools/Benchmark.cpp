/*
 * Connects two dropdowns to the scene's lights and to the engine's quality level. The start fills
 * each dropdown, adds a listener and then chooses entry 0, so the listener applies that first
 * choice at once. Later choices take the same path, while the update only watches the screenshot
 * flag.
 */
#include "presentation/graphics/devtools/Benchmark.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "presentation/graphics/devtools/DataFolder.h"

namespace Halvex::Graphics {

// Choice 0 leaves just the sun, with shadows; 1 adds the point lights and turns all these shadows
// off; 2 gives the sun its shadows back; 3 gives them to the point lights as well.
void Benchmark::SetLighting(int choice) {
    const bool points = choice != 0;
    const bool pointShadows = choice == 3;
    const bool directionalShadows = choice != 1;
    for (const Engine::Ref<Engine::Light>& ref : pointLights) {
        if (Engine::Light* light = ref.Get()) {
            light->SetEnabled(points);
            light->SetShadows(pointShadows ? Engine::LightShadows::Soft : Engine::LightShadows::None);
        }
    }
    if (Engine::Light* sun = directionalLight.Get()) {
        sun->SetEnabled(true);
        sun->SetShadows(directionalShadows ? Engine::LightShadows::Soft : Engine::LightShadows::None);
    }
}

void Benchmark::SetQuality(int choice) {
    Engine::Graphics::Quality().Set(choice);
}

void Benchmark::OnStart() {
    if (DevTools::OptionDropdown* lighting = benchmarkDropdown.Get()) {
        lighting->ClearOptions();
        lighting->AddOptions(options);
        lighting->onValueChanged.AddListener([self = Engine::Ref<Benchmark>(this)](int choice) {
            if (Benchmark* benchmark = self.Get()) {
                benchmark->SetLighting(choice);
            }
        });
        lighting->SetValue(0);
    }
    if (DevTools::OptionDropdown* quality = qualityDropdown.Get()) {
        quality->ClearOptions();
        quality->AddOptions(qualityOptions);
        quality->onValueChanged.AddListener([self = Engine::Ref<Benchmark>(this)](int choice) {
            if (Benchmark* benchmark = self.Get()) {
                benchmark->SetQuality(choice);
            }
        });
        quality->SetValue(0);
    }
}

void Benchmark::OnUpdate() {
    if (saveScreen) {
        // Cleared before saving, so a save that fails is not tried again every frame.
        saveScreen = false;
        DevTools::SaveScreenshot(SCREENSHOT_FILE, 2, &GetObject());
    }
}

} // namespace Halvex::Graphics
