/*
 * Clones small object trees in a headless world and checks what the copy shares with its source
 * and what it gets of its own. Linked carries plain values, references and an optional journal:
 * CloneComponent first makes a raw copy whose references still point where the original's do, and
 * OnCloned then passes them through the clone map, which swaps in the copied targets. The journal
 * is copied as a pointer, so source and copy write to one list and the order of the hooks can be
 * read from it. Unclonable supplies no copy and drives the failure path.
 */
#include "engine/core/Clone.h"
#include "engine/core/Math.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

/// A component with authored values and references of every kind, and a record of its hooks.
class Linked : public Engine::Component {
public:
    int number = 0;
    std::string label;
    Engine::Ref<Engine::Object> target;
    Engine::Ref<Linked> peer;
    // Null means nothing is recorded. The vector belongs to the test and must outlive the hooks
    // that write to it.
    std::vector<std::string>* journal = nullptr;
    int runtimeCounter = 0; // run-time state: a clone starts afresh

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    // The copy starts from a default-built Linked, so a new authored field has to be added here or
    // the clone silently keeps its default. That is how runtimeCounter returns to 0.
    std::unique_ptr<Component> CloneComponent() const override {
        auto copy = std::make_unique<Linked>();
        copy->number = number;
        copy->label = label;
        copy->target = target;
        copy->peer = peer;
        copy->journal = journal;
        return copy;
    }
    // Map gives the copy for a target inside the cloned tree and hands back the same reference for
    // one outside it. Without these two calls a clone would still lead into the source tree.
    void OnCloned(const Component& /*original*/, const Engine::CloneMap& map) override {
        target = map.Map(target);
        peer = map.Map(peer);
        Note("cloned");
    }

private:
    void Note(const char* what) {
        if (journal != nullptr) {
            journal->push_back(GetObject().Name() + "." + label + ":" + what);
        }
    }
};

// Does not override CloneComponent, which is enough to make a clone of its whole tree fail.
class Unclonable : public Engine::Component {};

bool Near(const Engine::Vector3& expected, const Engine::Vector3& actual) {
    return Engine::Distance(expected, actual) < 1e-4f;
}

class CloneOfLiveObject : public HeadlessWorld {};

TEST_F(CloneOfLiveObject, InternalReferencesPointAtTheCopyAndOutsideOnesAreKept) {
    auto& outside = Make("outside");
    auto& outsideLink = outside.AddComponent<Linked>();
    auto& root = Make("root");
    root.SetTag("GoalNet");
    root.SetLayer(3);
    root.GetTransform().SetLocalPosition({1, 2, 3});
    auto& child = Make("child", &root);
    child.GetTransform().SetLocalPosition({0, 5, 0});
    auto& grandchild = Make("grandchild", &child);
    grandchild.SetActive(false);

    auto& a = root.AddComponent<Linked>();
    a.number = 7;
    a.label = "a";
    a.target = Engine::Ref<Engine::Object>(&grandchild); // inside
    a.peer = Engine::Ref<Linked>(&outsideLink);            // outside
    auto& b = child.AddComponent<Linked>();
    b.label = "b";
    b.target = Engine::Ref<Engine::Object>(&outside); // outside
    b.peer = Engine::Ref<Linked>(&a);                  // inside, on another object
    b.SetEnabled(false);
    // Set on the source only to show that the copy reads 0 and not 99.
    a.runtimeCounter = 99;

    auto& holder = Make("holder");
    holder.GetTransform().SetPosition({10, 0, 0});
    // By default the local position is kept under the new parent: (1, 2, 3) under (10, 0, 0) gives
    // (11, 2, 3) in the world, and the child's (0, 5, 0) on top of that gives (11, 7, 3).
    Engine::Object* copy = Engine::Clone(root, &holder);
    ASSERT_NE(nullptr, copy);

    EXPECT_NE(&root, copy);
    EXPECT_EQ("root", copy->Name());
    EXPECT_EQ("GoalNet", copy->Tag());
    EXPECT_EQ(3, copy->Layer());
    EXPECT_EQ(&holder, copy->Parent());
    EXPECT_TRUE(Near(Engine::Vector3(11, 2, 3), copy->GetTransform().Position()));
    ASSERT_EQ(1, copy->ChildCount());
    Engine::Object* childCopy = copy->Child(0);
    ASSERT_EQ(1, childCopy->ChildCount());
    Engine::Object* grandchildCopy = childCopy->Child(0);
    EXPECT_FALSE(grandchildCopy->IsActive());
    EXPECT_TRUE(Near(Engine::Vector3(11, 7, 3), childCopy->GetTransform().Position()));

    auto* aCopy = copy->GetComponent<Linked>();
    auto* bCopy = childCopy->GetComponent<Linked>();
    ASSERT_NE(nullptr, aCopy);
    ASSERT_NE(nullptr, bCopy);
    EXPECT_NE(&a, aCopy);
    EXPECT_EQ(7, aCopy->number);
    EXPECT_EQ(0, aCopy->runtimeCounter);
    EXPECT_EQ(grandchildCopy, aCopy->target.Get()) << "inside the tree: the copy";
    EXPECT_EQ(&outsideLink, aCopy->peer.Get()) << "outside the tree: kept";
    EXPECT_EQ(&outside, bCopy->target.Get());
    EXPECT_EQ(aCopy, bCopy->peer.Get());
    EXPECT_FALSE(bCopy->IsEnabled());
    // The original is untouched.
    EXPECT_EQ(&grandchild, a.target.Get());
    EXPECT_EQ(&a, b.peer.Get());
}

TEST_F(CloneOfLiveObject, HooksRunOnlyAfterEveryCopyIsRemappedInHierarchyOrder) {
    std::vector<std::string> journal;
    auto& root = Make("root");
    auto& child = Make("child", &root);
    auto& a = root.AddComponent<Linked>();
    a.label = "a";
    auto& b = child.AddComponent<Linked>();
    b.label = "b";
    // Attached after AddComponent, so the create and enable hooks of the originals leave no entry
    // and the list holds those of the clone alone.
    a.journal = &journal;
    b.journal = &journal;

    ASSERT_NE(nullptr, Engine::Clone(root));

    // Both cloned entries come before the first create. A create hook may follow a reference to
    // another copy, and would find it still pointing into the source if remapping and creation
    // were interleaved.
    EXPECT_THAT(journal, ::testing::ElementsAre("root.a:cloned", "child.b:cloned", "root.a:create",
                                                "root.a:enable", "child.b:create", "child.b:enable"));
}

TEST_F(CloneOfLiveObject, AComponentTypeWithoutACopyFailsTheWholeCloneAndBuildsNothing) {
    auto& root = Make("root");
    root.AddComponent<Linked>();
    auto& child = Make("child", &root);
    child.AddComponent<Unclonable>();
    // Counted once both originals exist, so the same count after the failure shows that no copy of
    // root's Linked stayed behind either.
    int before = World().LiveComponentCount();

    EXPECT_EQ(nullptr, Engine::Clone(root));

    EXPECT_EQ(before, World().LiveComponentCount());
    EXPECT_EQ(1, LogLines().CountContaining("Unclonable", Engine::LogLevel::Error));
}

TEST_F(CloneOfLiveObject, KeepWorldPosePlacesTheCopyWhereTheSourceIs) {
    auto& root = Make("root");
    root.GetTransform().SetPosition({4, 0, 0});
    auto& holder = Make("holder");
    holder.GetTransform().SetPosition({10, 0, 0});

    // With true the world position wins over the local one: the copy stays at x = 4 under a holder
    // at x = 10, where keeping the local value would put it at 14.
    Engine::Object* kept = Engine::Clone(root, &holder, true);
    ASSERT_NE(nullptr, kept);
    EXPECT_TRUE(Near(Engine::Vector3(4, 0, 0), kept->GetTransform().Position()));
}

} // namespace
} // namespace Halvex::Tests
