/*
 * Fills the engine's registries with the game's content in one pass. Scenes are stored as builder
 * functions under their names, and the later calls let the other content modules register their
 * own tool scenes, kit masks, templates, sounds and logos.
 */
#include "content/scenes/ContentScenes.h"

#include "content/media/KitMedia.h"
#include "content/media/LogoMedia.h"
#include "content/media/SoundMedia.h"
#include "content/scenes/DevToolScenes.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/ShowcaseScene.h"
#include "content/scenes/StadiumScene.h"
#include "content/templates/BallModelsBuilder.h"
#include "content/templates/InputMobileBuilder.h"
#include "content/templates/InputPointerBuilder.h"
#include "content/templates/MatchTemplateBuilder.h"
#include "content/templates/PlayerBodyBuilder.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/Scenes.h"
#include "engine/core/Scene.h"

namespace Halvex::Content {

void RegisterContentScenes() {
    Engine::SceneRegistry::Register(MENU_SCENE_NAME, &BuildMenuScene);
    // The bare name gives the afternoon version, beside the three scenes named by their time.
    Engine::SceneRegistry::Register("Showcase",
                                    [](Engine::Scene& s) { BuildShowcase(s, DayTime::Afternoon); });
    for (DayTime t : {DayTime::Morning, DayTime::Afternoon, DayTime::Night}) {
        // The time is captured by value, because the loop variable is gone by the time the builder
        // runs.
        Engine::SceneRegistry::Register(ShowcaseSceneName(t), [t](Engine::Scene& s) { BuildShowcase(s, t); });
    }
    Engine::SceneRegistry::Register("Stadium", [](Engine::Scene& s) { BuildStadiumScene(s, DayTime::Afternoon); });
    for (DayTime t : {DayTime::Morning, DayTime::Afternoon, DayTime::Night}) {
        Engine::SceneRegistry::Register(StadiumSceneName(t), [t](Engine::Scene& s) { BuildStadiumScene(s, t); });
    }
    // The key leads to the scene registered as "Stadium" above, so the two strings must stay
    // equal.
    Engine::Scenes::RegisterReference(SMALL_STADIUM_SCENE_KEY, "Stadium");
    RegisterDevToolScenes();
    RegisterKitMasks();
    RegisterBallModelTemplates();
    RegisterPlayerBodyTemplate();
    RegisterMatchTemplate();
    RegisterUITemplates();
    RegisterSounds();
    RegisterLogoMedia();
    RegisterInputPointerTemplate();
    RegisterInputMobileTemplate();
}

} // namespace Halvex::Content
