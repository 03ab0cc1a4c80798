#include "content/scenes/MenuScene.h"

#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Log.h"
#include "ui/UILoader.h"

namespace Halvex::Content {

void BuildMenuScene(Engine::Scene& /*scene*/) {
    // The root survives scene loads: coming back to the menu scene finds it up already.
    if (UI::UILoader::Current() != nullptr) {
        return;
    }
    if (Engine::Instantiate(FRAMEWORK_ROOT_TEMPLATE) == nullptr) {
        Engine::Log::Error("[MenuScene] The framework root could not be built.");
    }
}

} // namespace Halvex::Content
