/*
 * Instantiates the framework template and steps the world until the main menu panel is active,
 * with 300 as the limit of the wait.
 */
#include "tests/ui/panels/MainMenuShown.h"

#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/World.h"
#include "shell/MainManager.h"
#include "ui/panels/MainMenuPanel.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {

bool MainMenuShown() {
    // The manager is tested first because the wait may ask before it exists.
    return Shell::MainManager::instance() != nullptr && Shell::MainManager::instance()->mainMenuPanel->IsActive();
}

Shell::MainManager& BootToMainMenu(Engine::World& world, int settleFrames) {
    Engine::Instantiate(Content::FRAMEWORK_ROOT_TEMPLATE);
    EXPECT_TRUE(world.RunUntil(MainMenuShown, 300));
    world.StepFrames(settleFrames);
    return *Shell::MainManager::instance();
}

} // namespace Halvex::Tests
