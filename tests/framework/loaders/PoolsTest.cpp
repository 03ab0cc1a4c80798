/*
 * Exercises two object pools. The static pool hands out free members in turn and matches a list of
 * values to them: it frees stale members, refreshes those whose value is still listed, fills free
 * or newly made ones and shows these at the end. Its tests use a row component that notes its
 * steps in a shared journal, so their order can be compared, and that can delay each value by a
 * frame. The plain pool makes a fixed number of copies up front and cycles through them.
 */
#include "engine/assets/ObjectTemplates.h"
#include "framework/loaders/Pool.h"
#include "framework/loaders/StaticPool.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using ::testing::ElementsAre;

/// A value with an identity (`id`) and a payload that changes between passes (`version`).
struct Row : Shared::IUnique<Row> {
    Row(int id, int version = 0) : id(id), version(version) {}
    // Identity is the id alone, so Row(2, 1) is the same as Row(2, 0) though its version differs.
    // A null is never the same.
    bool IsSame(const Row* other) const override { return other != nullptr && other->id == id; }
    int id;
    int version;
};
using RowPtr = std::shared_ptr<Row>;

/// A row of a list: shows one value; taking a value lasts a frame when `slow` is set, as a
/// row that loads a logo would.
class RowView : public Engine::Component, public Loaders::IStaticPoolMember<Row> {
public:
    bool IsActive() const override { return shown; }
    void MarkAsActive() override {
        shown = true;
        Note("show");
    }
    void MarkAsDeactive() override {
        shown = false;
        Note("hide");
    }
    // The value is passed by value, so the coroutine keeps it alive across the wait; `member`
    // changes only afterwards. A null value empties the row.
    Engine::Task<> SetMember(RowPtr value) override {
        if (slow) {
            co_await Engine::NextFrame();
        }
        member = std::move(value);
        Note(member ? "take " + std::to_string(member->id) : std::string("drop"));
    }
    RowPtr Member() const override { return member; }

    std::string label; // instances of a template all share its name
    bool shown = false;
    bool slow = false;
    RowPtr member;
    static inline std::vector<std::string>* journal = nullptr;

private:
    void Note(const std::string& what) {
        if (journal != nullptr) {
            journal->push_back(label + " " + what);
        }
    }
};

using RowPool = Loaders::StaticPool<RowView, Row>;

class StaticPools : public HeadlessWorld {
protected:
    StaticPools() {
        RowView::journal = &journal;
        // Rows the pool makes itself come from here, labelled made0, made1 and so on in order of
        // creation. Rows added through Member start hidden instead.
        Engine::ObjectTemplates::Register("Tests/PoolRow", [this]() -> Engine::Object& {
            Engine::Object& o = Engine::Object::Create("row");
            auto& view = o.AddComponent<RowView>();
            view.label = "made" + std::to_string(made++);
            view.shown = true; // authored visible
            view.slow = slowRows;
            return o;
        });
    }
    // The journal pointer is static while the journal goes away with this fixture, so it is reset
    // first and later notes are dropped.
    ~StaticPools() override { RowView::journal = nullptr; }

    RowView& Member(RowPool& pool, const std::string& name) {
        auto& view = Make(name, &list).AddComponent<RowView>();
        view.label = name;
        view.slow = slowRows;
        pool.Add(&view);
        return view;
    }
    void Run(RowPool& pool, std::vector<RowPtr> values) {
        Engine::Task<> task = pool.SetMembers(std::move(values));
        // A pass may take several frames when rows are slow; the limit of 20 makes a stuck pass
        // fail and not hang.
        ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, 20));
        ASSERT_TRUE(task.IsCompleted());
    }
    /// member name → id shown, for the members that are shown.
    static std::map<std::string, int> Shown(const RowPool& pool) {
        std::map<std::string, int> out;
        for (RowView* m : pool.Members()) {
            if (m->shown) {
                out[m->label] = m->member ? m->member->id : -1;
            }
        }
        return out;
    }

    std::vector<std::string> journal;
    Engine::Object& list = Make("list");
    int made = 0;
    bool slowRows = false;
};

// The search begins one place past the current step. With a, b, c at 0, 1, 2 the first Get gives b
// at 1, then c, then it wraps to a.
TEST_F(StaticPools, GetStartsAfterTheLastPositionHandedOutAndSkipsMembersInUse) {
    RowPool pool(Engine::TemplateRef("Tests/PoolRow"), &list, false);
    RowView& a = Member(pool, "a");
    RowView& b = Member(pool, "b");
    RowView& c = Member(pool, "c");
    std::vector<RowView*> order;
    for (int i = 0; i < 3; ++i) {
        RowView* got = pool.Get();
        ASSERT_NE(nullptr, got);
        got->shown = true;
        order.push_back(got);
    }
    EXPECT_THAT(order, ElementsAre(&b, &c, &a));
    EXPECT_EQ(nullptr, pool.Get()) << "a full round without a free member";

    b.shown = false;
    EXPECT_EQ(nullptr, pool.Get({&b})) << "the only free one is excepted";
    EXPECT_EQ(&b, pool.Get());
}

TEST_F(StaticPools, AStepLeftBeyondTheMembersByARemovalWrapsToTheFirst) {
    RowPool pool(Engine::TemplateRef("Tests/PoolRow"), &list, false);
    RowView& a = Member(pool, "a");
    Member(pool, "b").shown = true;
    RowView& c = Member(pool, "c");
    ASSERT_EQ(&c, pool.Get(std::vector<RowView*>{}));
    c.shown = true;
    ASSERT_EQ(2, pool.Step());
    // The step is 2 when a is removed, but b and c now sit at 0 and 1. The next Get has to wrap
    // back into range and still finds c, the only free one.
    pool.Remove(&a);
    c.shown = false;
    EXPECT_EQ(&c, pool.Get());
}

TEST_F(StaticPools, ReconcilesReusingFreeMembersGrowingByTemplateAndShowingNewValuesTogetherAtTheEnd) {
    slowRows = true;
    RowPool pool(Engine::TemplateRef("Tests/PoolRow"), &list, true);
    Member(pool, "a");
    Member(pool, "b");

    // Value 1 goes to b because the search starts past the first place, value 2 wraps to a, and 3
    // and 4 find no free member, so the template makes two more.
    Run(pool, {std::make_shared<Row>(1), std::make_shared<Row>(2), std::make_shared<Row>(3),
               std::make_shared<Row>(4)});
    EXPECT_EQ((std::map<std::string, int>{{"a", 2}, {"b", 1}, {"made0", 3}, {"made1", 4}}), Shown(pool));
    EXPECT_EQ(4u, pool.Members().size());
    EXPECT_EQ(&list, pool.Members()[2]->GetObject().Parent());
    // Every value is taken before the first member shows; a made member hides first.
    EXPECT_THAT(journal, ElementsAre("b take 1", "a take 2", "made0 hide", "made0 take 3", "made1 hide",
                                     "made1 take 4", "b show", "a show", "made0 show", "made1 show"));

    // Same identities, new value objects: nothing is hidden or shown again, each member takes
    // its new value. Stale ones are freed and hidden; a value listed twice shows once.
    journal.clear();
    auto newTwo = std::make_shared<Row>(2, 1);
    // Ids 1 and 3 are gone, which frees b and made0; 2 and 4 stay with a and made1. The first 5
    // goes to b and the repeat is dropped, so made0 stays hidden.
    Run(pool, {newTwo, std::make_shared<Row>(4, 1), std::make_shared<Row>(5), std::make_shared<Row>(5)});
    EXPECT_EQ((std::map<std::string, int>{{"a", 2}, {"b", 5}, {"made1", 4}}), Shown(pool));
    // Compares pointers, since the member has to hold the new object and not merely one with the
    // same id.
    EXPECT_EQ(newTwo, pool.Members()[0]->member);
    EXPECT_THAT(journal, ElementsAre("b drop", "b hide", "made0 drop", "made0 hide", "a take 2", "made1 take 4",
                                     "b take 5", "b show"));

    Run(pool, {});
    EXPECT_TRUE(Shown(pool).empty());
    for (RowView* m : pool.Members()) {
        EXPECT_EQ(nullptr, m->member);
    }
}

TEST_F(StaticPools, ANullValueIsLoggedAndIgnored) {
    RowPool pool(Engine::TemplateRef("Tests/PoolRow"), &list, false);
    Member(pool, "a");
    // The logged count of 2 includes the null, while only 7 is given to a member.
    Run(pool, {nullptr, std::make_shared<Row>(7)});
    EXPECT_EQ(1, LogLines().Count("SetMembers has null value in values."));
    EXPECT_EQ(1, LogLines().Count("[StaticPool] SetMembers with count of: 2"));
    EXPECT_EQ((std::map<std::string, int>{{"a", 7}}), Shown(pool));
}

TEST_F(StaticPools, OverlappingPassesRunOneAfterTheOtherSoTheLastSetIsShownOnce) {
    slowRows = true;
    RowPool pool(Engine::TemplateRef("Tests/PoolRow"), &list, false);
    // The user flips sides twice in a row on a list that grows.
    Engine::Task<> first = pool.SetMembers({std::make_shared<Row>(1), std::make_shared<Row>(2)});
    // Starts while the first pass is still waiting on a slow row. Run one after the other, the
    // second pass reuses the two members the first made; run together, they could make more than
    // two.
    Engine::Task<> second = pool.SetMembers({std::make_shared<Row>(3), std::make_shared<Row>(4)});
    ASSERT_TRUE(RunUntil([&] { return first.IsDone() && second.IsDone(); }, 40));
    std::multiset<int> shown;
    for (const auto& [label, id] : Shown(pool)) {
        shown.insert(id);
    }
    EXPECT_EQ((std::multiset<int>{3, 4}), shown);
    EXPECT_EQ(2u, pool.Members().size());
}

TEST_F(StaticPools, AMemberTemplateWithoutTheMemberComponentFailsThePassAndShowsNothing) {
    Engine::ObjectTemplates::Register("Tests/BareRow", []() -> Engine::Object& { return Engine::Object::Create("bare"); });
    RowPool pool(Engine::TemplateRef("Tests/BareRow"), &list, false);
    RowView& a = Member(pool, "a");
    // Row 1 goes to a; row 2 needs a member from the template and fails there. Showing comes at
    // the end of a pass, so a holds its value but stays hidden.
    Engine::Task<> task = pool.SetMembers({std::make_shared<Row>(1), std::make_shared<Row>(2)});
    ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, 20));
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_FALSE(a.shown);
    ASSERT_NE(nullptr, a.member) << "members handled before the failure keep their state";
    // The failed pass does not block the next one.
    Run(pool, {});
    EXPECT_EQ(nullptr, a.member);
}

class Pools : public HeadlessWorld {};

TEST_F(Pools, HandsOutCopiesInTurnAndResetStartsAgain) {
    auto& decal = Make("Decal");
    Make("mark", &decal);
    auto& holder = Make("holder");
    // The three copies are made in the constructor, before any Get, and take the child "mark"
    // along.
    Loaders::Pool<Engine::Transform> pool(decal.GetTransform(), &holder, 3);

    ASSERT_EQ(3, holder.ChildCount());
    std::vector<Engine::Transform*> got;
    for (int i = 0; i < 4; ++i) {
        got.push_back(pool.Get());
    }
    // Nothing is marked as in use in this pool: the fourth Get simply returns the first copy
    // again.
    EXPECT_THAT(got, ElementsAre(&holder.Child(0)->GetTransform(), &holder.Child(1)->GetTransform(),
                                 &holder.Child(2)->GetTransform(), &holder.Child(0)->GetTransform()));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ("Decal", holder.Child(i)->Name());
        EXPECT_EQ(1, holder.Child(i)->ChildCount());
    }
    pool.Reset();
    EXPECT_EQ(&holder.Child(0)->GetTransform(), pool.Get());
    EXPECT_EQ(3u, pool.Members().size());

    Loaders::Pool<Engine::Object> empty(decal, &holder, 0);
    EXPECT_EQ(nullptr, empty.Get());
}

} // namespace
} // namespace Halvex::Tests
