// The shipped framework root carries the focus system: the focus manager with its ring cursor
// and the UI camera it projects through; the general template's loading panel forbids the
// focus while it shows.

#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/gui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "presentation/camera/UICamera.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/LoadingPanel.h"
#include "ui/UILoader.h"
#include "ui/gamepadinput/SnapManager.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Halvex::Events::EventManager;
using UI::GamepadInput::SnapManager;
namespace UIEvents = Halvex::UI::Events;

class ShippedFocus : public HeadlessWorld {
protected:
    ShippedFocus() { Content::RegisterUITemplates(); }
};

TEST_F(ShippedFocus, TheFrameworkRootCarriesTheFocusManagerAndTheUICamera) {
    Engine::Object* root = Engine::Instantiate(Content::FRAMEWORK_ROOT_TEMPLATE);
    ASSERT_NE(nullptr, root);
    SnapManager* manager = SnapManager::Current();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(&root->Root(), &manager->GetObject().Root()) << "it lives on the persistent root";
    ASSERT_NE(nullptr, MatchEngine::Cameras::UICamera::Current());
    EXPECT_NE(nullptr, SnapManager::UICameraOf());
    ASSERT_NE(nullptr, manager->gamepadCursorPanel.Get());
    ASSERT_NE(nullptr, manager->gamepadCursor.Get());
    EXPECT_FALSE(manager->gamepadCursorPanel->IsActive()) << "hidden until the system runs";
    EXPECT_EQ(32u, SnapManager::Layers().size());
    Step(2);
    EXPECT_FALSE(manager->gamepadCursor->GetObject().IsActive()) << "no ring while nothing has the focus";

    // The general template's loading panel switches the focus off while it shows.
    UI::UILoader* loader = UI::UILoader::Current();
    ASSERT_NE(nullptr, loader);
    ASSERT_TRUE(RunUntil([&] { return loader->GeneralUILoader.CurrentInstantiated() != nullptr; }, 120));
    auto* loading = loader->GeneralUILoader.CurrentInstantiated()->GetComponentInChildren<UI::LoadingPanel>();
    ASSERT_NE(nullptr, loading);
    EventManager::Trigger(UIEvents::LoadingEvent("PREPARING_MATCH"));
    EXPECT_FALSE(manager->IsAllowed());
    EventManager::Trigger<UIEvents::LoadingEvent>(nullptr);
    RunFor(0.5);
    EXPECT_TRUE(manager->IsAllowed());
}

} // namespace
} // namespace Halvex::Tests
