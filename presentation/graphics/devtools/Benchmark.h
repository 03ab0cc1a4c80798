#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Light.h"
#include "presentation/graphics/devtools/OptionDropdown.h"

#include <string>
#include <vector>

namespace Halvex::Graphics {

/// A lighting benchmark in a scene of its own: two choices switch the lights and their shadows
/// and the quality level, and a screenshot at twice the screen's size can be taken into the
/// data folder.
class Benchmark : public Engine::Component {
public:
    Engine::Ref<DevTools::OptionDropdown> benchmarkDropdown;
    Engine::Ref<DevTools::OptionDropdown> qualityDropdown;
    std::vector<Engine::Ref<Engine::Light>> pointLights;
    Engine::Ref<Engine::Light> directionalLight;
    /// Set to save a screenshot in the next frame (it clears itself).
    bool saveScreen = false;
    std::vector<std::string> options{"No point lights", "Point lights yes",
                                     "All ligts on but only dir shadows", "All lights & shadows on"};
    std::vector<std::string> qualityOptions{"No shadows, no aniso, 0.5 scale", "Yes aniso, 0.5 scale",
                                            "Directional shadows yes, aniso, 0.5",
                                            "Point shadows yes, aniso, 0.5"};

    static constexpr const char* SCREENSHOT_FILE = "/SCreen.png";

    /// Lighting choice 0..3 (see `options`).
    void SetLighting(int choice);
    /// Quality level `choice`.
    void SetQuality(int choice);

protected:
    void OnStart() override;
    void OnUpdate() override;
};

} // namespace Halvex::Graphics
