#include "content/scenes/ContentScenes.h"

#include "content/scenes/ShowcaseScene.h"
#include "content/templates/PlayerBodyBuilder.h"
#include "engine/core/Scene.h"

namespace Halvex::Content {

void RegisterContentScenes() {
    Engine::SceneRegistry::Register("Showcase",
                                    [](Engine::Scene& s) { BuildShowcase(s, DayTime::Afternoon); });
    for (DayTime t : {DayTime::Morning, DayTime::Afternoon, DayTime::Night}) {
        Engine::SceneRegistry::Register(ShowcaseSceneName(t), [t](Engine::Scene& s) { BuildShowcase(s, t); });
    }
    RegisterPlayerBodyTemplate();
}

} // namespace Halvex::Content
