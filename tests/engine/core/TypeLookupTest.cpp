// Lookups by type keep a list per queried type between frames; these cases change the set of
// components in every way a match does (create, destroy an object, remove a component, reclaim)
// and check the lookups against what is alive.

#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Tag : Engine::Component {
    explicit Tag(std::string label) : label(std::move(label)) {}
    std::string label;
};
struct SpecialTag : Tag {
    using Tag::Tag;
};
/// An interface reached by a cross cast, as the game's loaders are found.
struct Probe {
    virtual ~Probe() = default;
};
struct ProbeTag : Tag, Probe {
    using Tag::Tag;
};

class TypeLookup : public HeadlessWorld {
protected:
    template <class T> std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (T* t : World().FindAll<T>()) {
            out.push_back(t->label);
        }
        return out;
    }
    template <class T> T& Add(const std::string& label) { return Make(label).AddComponent<T>(label); }
};

TEST_F(TypeLookup, FollowsCreationDestructionAndRemovalAcrossFrames) {
    EXPECT_THAT(Labels<Tag>(), IsEmpty());
    Tag& a = Add<Tag>("a");
    Add<SpecialTag>("b");
    EXPECT_THAT(Labels<Tag>(), ElementsAre("a", "b"));
    EXPECT_THAT(Labels<SpecialTag>(), ElementsAre("b"));
    Step();

    Engine::Destroy(&a);
    EXPECT_THAT(Labels<Tag>(), ElementsAre("b")) << "a removed component is gone before the frame ends";
    Step();
    Add<Tag>("c");
    EXPECT_THAT(Labels<Tag>(), ElementsAre("b", "c"));

    // SpecialTag's list is behind (c and d came after its last lookup) when this reclaim runs.
    Add<SpecialTag>("d");
    Engine::Destroy(&World().FindAll<SpecialTag>()[0]->GetObject());
    Add<SpecialTag>("e");
    Step();
    EXPECT_THAT(Labels<Tag>(), ElementsAre("c", "d", "e"));
    EXPECT_THAT(Labels<SpecialTag>(), ElementsAre("d", "e"));
    EXPECT_EQ("c", World().FindFirst<Tag>()->label);
    EXPECT_EQ("d", World().FindFirst<SpecialTag>()->label);
}

TEST_F(TypeLookup, SkipsInactiveObjectsUnlessAskedAndFindsInterfaces) {
    Tag& hidden = Add<Tag>("hidden");
    Add<ProbeTag>("probe");
    hidden.GetObject().SetActive(false);
    EXPECT_THAT(Labels<Tag>(), ElementsAre("probe"));
    EXPECT_EQ(2u, World().FindAll<Tag>(true).size());
    hidden.GetObject().SetActive(true);
    EXPECT_THAT(Labels<Tag>(), ElementsAre("hidden", "probe"));

    Probe* probe = World().FindFirst<Probe>();
    ASSERT_NE(nullptr, probe);
    EXPECT_EQ("probe", dynamic_cast<Tag*>(probe)->label);
    Engine::Destroy(&dynamic_cast<Tag*>(probe)->GetObject());
    Step();
    EXPECT_EQ(nullptr, World().FindFirst<Probe>());
}

TEST_F(TypeLookup, FindLastGivesTheLastFindableOneThePredicateAccepts) {
    Add<Tag>("a");
    Tag& b = Add<Tag>("b");
    Add<Tag>("skip");
    const auto notSkipped = [](Tag& t) { return t.label != "skip"; };
    const auto label = [](const Tag* t) { return t != nullptr ? t->label : std::string("none"); };
    EXPECT_EQ("b", label(World().FindLast<Tag>(notSkipped)));
    b.GetObject().SetActive(false);
    EXPECT_EQ("a", label(World().FindLast<Tag>(notSkipped))) << "an inactive one is passed over";
    EXPECT_EQ("b", label(World().FindLast<Tag>(notSkipped, true)));
    b.GetObject().SetActive(true);
    Engine::Destroy(&b.GetObject());
    EXPECT_EQ("a", label(World().FindLast<Tag>(notSkipped))) << "a destroyed one is gone at once";
    EXPECT_EQ("none", label(World().FindLast<Tag>([](Tag&) { return false; })));
}

TEST_F(TypeLookup, ListsBelongToTheirWorld) {
    Add<Tag>("outer");
    EXPECT_THAT(Labels<Tag>(), ElementsAre("outer"));
    {
        Engine::World inner;
        Engine::Object::Create("inner").AddComponent<Tag>("inner");
        ASSERT_EQ(1u, inner.FindAll<Tag>().size());
        EXPECT_EQ("inner", inner.FindAll<Tag>()[0]->label);
    }
    EXPECT_THAT(Labels<Tag>(), ElementsAre("outer"));
}

} // namespace
} // namespace Halvex::Tests
