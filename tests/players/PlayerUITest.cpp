// The name label: the list of enabled labels, the label animator's bools with the shipped
// label controller, and facing the main camera.

#include "players/playercontroller/PlayerUI.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/support/HeadlessWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Halvex::MatchEngine::Players::PlayerController::PlayerUI;

// Compares addresses only and never reads through the pointer, so it can be asked about a label
// that has been destroyed.
bool Listed(const PlayerUI* label) {
    const auto& members = PlayerUI::Members();
    return std::find(members.begin(), members.end(), label) != members.end();
}

class PlayerUITest : public HeadlessWorld {
protected:
    // The label controller is a shipped asset, so the root has to be the default one, even if an
    // earlier test pointed it at a temporary folder.
    PlayerUITest() { Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot()); }

    PlayerUI& MakeLabel(Engine::Object* parent = nullptr) {
        Engine::Object& label = Make("Label", parent);
        // Both children start hidden, so finding one active later means the label's animator
        // switched it on.
        Make("Name", &label).SetActive(false);
        Make("Offside", &label).SetActive(false);
        label.AddComponent<Engine::Animator>(
            Engine::ResourceStore::Get<Engine::AnimatorController>("Animation/PlayerLabelController"));
        return label.AddComponent<PlayerUI>();
    }

    // The child must exist, as the result of the search is dereferenced unchecked.
    static Engine::Object& Child(PlayerUI& label, const char* name) {
        return *label.GetObject().FindChild(name);
    }
};

TEST_F(PlayerUITest, TheListHoldsEnabledLabelsOnly) {
    Engine::Object& team = Make("Team");
    // One label sits under the team and the other stands alone, so switching or destroying the
    // team must affect the first and leave the second listed.
    PlayerUI& a = MakeLabel(&team);
    PlayerUI& b = MakeLabel();
    EXPECT_TRUE(Listed(&a));
    EXPECT_TRUE(Listed(&b));

    a.SetEnabled(false);
    EXPECT_FALSE(Listed(&a));
    // Enabled again first, so that the next absence from the list can only come from the inactive
    // parent.
    a.SetEnabled(true);
    team.SetActive(false);
    EXPECT_FALSE(Listed(&a));
    team.SetActive(true);
    EXPECT_TRUE(Listed(&a));

    // The child goes with its parent, and it must be off the list at once, before a step has run.
    Engine::Destroy(&team);
    EXPECT_FALSE(Listed(&a));
    EXPECT_TRUE(Listed(&b));
    Engine::Destroy(&b.GetObject());
    Step();
    EXPECT_FALSE(Listed(&b));
    EXPECT_TRUE(PlayerUI::Members().empty());
}

TEST_F(PlayerUITest, ALabelMadeInsideAnInactiveObjectIsNotListedUntilShown) {
    Engine::Object& hidden = Make("Hidden");
    // The parent is inactive before the label is built, which covers a component added without
    // ever having been enabled.
    hidden.SetActive(false);
    PlayerUI& label = MakeLabel(&hidden);
    EXPECT_FALSE(Listed(&label));
    hidden.SetActive(true);
    EXPECT_TRUE(Listed(&label));
}

TEST_F(PlayerUITest, NameAndOffsideShowThroughTheLabelAnimator) {
    PlayerUI& label = MakeLabel();
    Step();
    EXPECT_FALSE(Child(label, "Name").IsActive());

    label.ShowName(true);
    Step(2);
    EXPECT_TRUE(Child(label, "Name").IsActive());
    EXPECT_FALSE(Child(label, "Offside").IsActive());

    // Both bools change before the same steps, so one text has to give way to the other rather
    // than both staying up.
    label.ShowOffside(true);
    label.ShowName(false);
    Step(2);
    EXPECT_FALSE(Child(label, "Name").IsActive());
    EXPECT_TRUE(Child(label, "Offside").IsActive());
}

TEST_F(PlayerUITest, ADisabledLabelAnimatorIgnoresTheBools) {
    PlayerUI& label = MakeLabel();
    auto* animator = label.GetObject().GetComponent<Engine::Animator>();
    // The bool is read directly from the animator: a call made while it is disabled must leave no
    // value behind, so the call is repeated after enabling.
    animator->SetEnabled(false);
    label.ShowName(true);
    EXPECT_FALSE(animator->GetBool("ShowName"));
    animator->SetEnabled(true);
    label.ShowName(true);
    EXPECT_TRUE(animator->GetBool("ShowName"));
}

TEST_F(PlayerUITest, TheLabelFacesTheMainCameraWithoutRoll) {
    PlayerUI& label = MakeLabel();
    label.GetTransform().SetPosition(Engine::Vector3(4, 2, 3));
    // The rotation includes roll and does not face the camera, so a label left alone is easy to
    // tell from one that was turned.
    const Engine::Quaternion tilted = Engine::Euler(10, 20, 30);
    label.GetTransform().SetRotation(tilted);
    Step(); // no camera yet: the label stays as it is
    EXPECT_NEAR(Engine::AngleBetween(label.GetTransform().Rotation(), tilted), 0.0f, 1e-3f);

    Engine::Object& cameraObject = Make("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Engine::Camera>();
    cameraObject.GetTransform().SetPosition(Engine::Vector3(0, 12, -20));
    Step(); // nothing shown: nothing to turn
    EXPECT_NEAR(Engine::AngleBetween(label.GetTransform().Rotation(), tilted), 0.0f, 1e-3f);
    label.ShowOffside(true);
    Step();
    // Runs from the camera to the label, so the label's forward points away from the viewer. Here
    // (4, -10, 23) normalizes to about (0.157, -0.394, 0.906).
    const Engine::Vector3 view = Engine::Normalized(Engine::Vector3(4, 2, 3) - Engine::Vector3(0, 12, -20));
    const Engine::Vector3 forward = label.GetTransform().Forward();
    EXPECT_NEAR(Engine::Distance(forward, view), 0.0f, 1e-4f);
    // Forward alone would not reveal roll; a level right axis does.
    EXPECT_NEAR(label.GetTransform().Right().y, 0.0f, 1e-4f);

    // While nothing draws the frames the label is left as it is, and turns again once they are.
    label.GetTransform().SetRotation(tilted);
    World().SetFramesDrawn(false);
    Step();
    EXPECT_NEAR(Engine::AngleBetween(label.GetTransform().Rotation(), tilted), 0.0f, 1e-3f);
    World().SetFramesDrawn(true);
    Step();
    EXPECT_NEAR(Engine::Distance(label.GetTransform().Forward(), view), 0.0f, 1e-4f);

    // A camera that goes is replaced by the next main camera.
    Engine::Destroy(&cameraObject);
    // This step runs with no main camera at all, so the label must not hold on to the destroyed
    // one.
    Step();
    Engine::Object& next = Make("Camera2");
    next.SetTag("MainCamera");
    next.AddComponent<Engine::Camera>();
    // Level with the label and straight ahead in z, so the view is (0, 0, -27), which normalizes
    // to (0, 0, -1).
    next.GetTransform().SetPosition(Engine::Vector3(4, 2, 30));
    Step();
    EXPECT_NEAR(Engine::Distance(label.GetTransform().Forward(), Engine::Vector3(0, 0, -1)), 0.0f, 1e-4f);
}

} // namespace
} // namespace Halvex::Tests
