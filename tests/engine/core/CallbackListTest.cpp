/*
 * Tests callback lists, which hold authored bindings, found by object path, component and method
 * name, and listeners added from code. Target methods and lambdas append to one shared call log,
 * and the tests compare that log with the expected order after Invoke. The cases cover argument
 * passing, vanished targets, removal, changes made while the list runs, error reports, reading
 * bindings from JSON and the rules for resolving object paths.
 */
#include "engine/core/BindableMethods.h"
#include "engine/core/CallbackList.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace Halvex::Tests {
namespace {

using ::testing::ElementsAre;

// The log is a function-local static shared by all tests in the process, so the fixture clears it
// before each one. Tests that invoke a list twice clear it in between.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

/// Records every call of its bindable methods as "<object>.<method>(<argument>)".
class Target : public Engine::Component {
public:
    void Ping() { Calls().push_back(Name() + ".Ping()"); }
    void SetIndex(int i) { Calls().push_back(Name() + ".SetIndex(" + std::to_string(i) + ")"); }
    void SetLabel(const std::string& s) { Calls().push_back(Name() + ".SetLabel(" + s + ")"); }
    void Show(Engine::Object* o) { Calls().push_back(Name() + ".Show(" + (o ? o->Name() : "none") + ")"); }
    // Left out of the registered methods, so it can be reached only through a Callback built in
    // code, not by a binding.
    void Listen(int i) { Calls().push_back(Name() + ".Listen(" + std::to_string(i) + ")"); }
};

// Nothing is registered under this type, so a binding reaches its methods only if the lookup
// accepts a component derived from the registered one.
class DerivedTarget : public Target {};

class CallbackLists : public HeadlessWorld {
protected:
    CallbackLists() {
        Calls().clear();
        // The constructor runs for each test, so the same names are registered again and again
        // within one process; Register has to accept that.
        Engine::BindableMethods::Register<Target>("Ping", &Target::Ping);
        Engine::BindableMethods::Register<Target>("SetIndex", &Target::SetIndex);
        Engine::BindableMethods::Register<Target>("SetLabel", &Target::SetLabel);
        Engine::BindableMethods::Register<Target>("Show", &Target::Show);
    }

    // The component is fixed to "Target", and leaving out the argument produces a binding that
    // passes none.
    static Engine::CallbackBinding Bind(std::string path, std::string method,
                                        Engine::BindableArgument argument = {}) {
        Engine::CallbackBinding b;
        b.targetPath = std::move(path);
        b.component = "Target";
        b.method = std::move(method);
        b.argument = std::move(argument);
        return b;
    }
};

TEST_F(CallbackLists, AuthoredEntriesRunInOrderThenListenersInAdditionOrder) {
    auto& menu = Make("Menu");
    menu.AddComponent<Target>();
    auto& a = Make("A", &menu);
    a.AddComponent<Target>();
    Make("B", &menu).AddComponent<DerivedTarget>();
    Target& listener = Make("L").AddComponent<Target>();

    Engine::CallbackList<int> list;
    // Relative paths start at the owner: from A, "../B" goes up to Menu and down to B, an empty
    // path is A itself, and "/B" starts at the top of A's hierarchy, which is Menu.
    list.SetOwner(&a);
    // Added before the bindings on purpose: it must still run after all of them, and before the
    // lambda that is added later.
    list.AddListener(Engine::Callback<void(int)>(&listener, &Target::Listen));
    list.AddBinding(Bind("../B", "SetIndex", Engine::BindableArgument::Int(3)));
    list.AddBinding(Bind("", "SetLabel", Engine::BindableArgument::String("hi")));
    list.AddListener([](int v) { Calls().push_back("lambda(" + std::to_string(v) + ")"); });
    list.AddBinding(Bind("/B", "SetIndex", Engine::BindableArgument::Dynamic()));
    list.AddBinding(Bind("..", "Show", Engine::BindableArgument::ObjectAt("../B")));

    list.Invoke(7);

    // The method registered for the base type is found on the derived component; a dynamic
    // argument receives the invoked value; an object argument is resolved like the target.
    EXPECT_THAT(Calls(), ElementsAre("B.SetIndex(3)", "A.SetLabel(hi)", "B.SetIndex(7)", "Menu.Show(B)",
                                     "L.Listen(7)", "lambda(7)"));
}

TEST_F(CallbackLists, EntriesAndListenersWhoseTargetIsGoneAreSkipped) {
    auto& a = Make("A");
    a.AddComponent<Target>();
    auto& b = Make("B");
    b.AddComponent<Target>();
    Target& dying = Make("Dying").AddComponent<Target>();
    Target& alive = Make("Alive").AddComponent<Target>();

    // The list has no owner, so its paths are looked up from the top-level objects.
    Engine::CallbackList<> list;
    list.AddBinding(Bind("A", "Ping"));
    list.AddBinding(Bind("Nowhere", "Ping"));
    list.AddBinding(Bind("B", "Ping"));
    list.AddListener(Engine::Callback<void()>(&dying, &Target::Ping));
    list.AddListener(Engine::Callback<void()>(&alive, &Target::Ping));
    // The first invocation reaches both targets that are destroyed later, so their absence in the
    // second one is due to the destruction and not to a failed lookup.
    list.Invoke();
    EXPECT_THAT(Calls(), ElementsAre("A.Ping()", "B.Ping()", "Dying.Ping()", "Alive.Ping()"));
    EXPECT_EQ(1, LogLines().CountContaining("No object at \"Nowhere\"", Engine::LogLevel::Warning));

    Calls().clear();
    Engine::Destroy(&a);
    Engine::Destroy(&dying);
    // A new object with the old name is another target: the entry stays gone.
    Make("A").AddComponent<Target>();
    list.Invoke();
    EXPECT_THAT(Calls(), ElementsAre("B.Ping()", "Alive.Ping()"));
}

TEST_F(CallbackLists, ListenersAreRemovedByIdentityAndRemoveAllKeepsTheAuthoredEntries) {
    Make("A").AddComponent<Target>();
    Target& t = Make("T").AddComponent<Target>();
    Engine::CallbackList<> list;
    list.AddBinding(Bind("A", "Ping"));
    list.AddListener(Engine::Callback<void()>(&t, &Target::Ping));
    // A lambda cannot be compared with another one, so the returned handle is what identifies it
    // for removal.
    auto lambda = list.AddListener([] { Calls().push_back("lambda"); });
    list.AddListener([] { Calls().push_back("other"); });

    // A newly built callback with the same object and method counts as equal to the one added. The
    // second attempt returns false because the entry is already gone.
    EXPECT_TRUE(list.RemoveListener(Engine::Callback<void()>(&t, &Target::Ping)));
    EXPECT_FALSE(list.RemoveListener(Engine::Callback<void()>(&t, &Target::Ping)));
    EXPECT_TRUE(list.RemoveListener(lambda));
    list.Invoke();
    EXPECT_THAT(Calls(), ElementsAre("A.Ping()", "other"));

    Calls().clear();
    list.RemoveAllListeners();
    list.Invoke();
    EXPECT_THAT(Calls(), ElementsAre("A.Ping()"));
}

TEST_F(CallbackLists, ChangesDuringAnInvocationTakeEffectOnTheNextOne) {
    Engine::CallbackList<> list;
    // Declared ahead of the first listener, which captures it by reference, and filled in below
    // before the list is invoked.
    Engine::CallbackList<>::Listener second;
    list.AddListener([&] {
        Calls().push_back("first");
        list.RemoveListener(second);
        list.AddListener([] { Calls().push_back("added"); });
    });
    second = list.AddListener([] { Calls().push_back("second"); });
    list.AddListener([] { throw std::runtime_error("boom"); });
    list.AddListener([] { Calls().push_back("last"); });

    list.Invoke();
    // The removal already counts in the running pass, so "second" is skipped, while "added" has to
    // wait. The listener that throws is logged and does not keep "last" from running.
    EXPECT_THAT(Calls(), ElementsAre("first", "last"));
    EXPECT_EQ(1, LogLines().CountContaining("boom", Engine::LogLevel::Error));
    Calls().clear();
    list.Invoke();
    // The first listener adds another entry in this pass as well, but "added" appears once because
    // the new entry would run only in a third pass.
    EXPECT_THAT(Calls(), ElementsAre("first", "last", "added"));
}

TEST_F(CallbackLists, AnEntryNamingAMissingMethodOrTheWrongArgumentCallsNothingAndSaysWhy) {
    Make("A").AddComponent<Target>();
    Engine::CallbackList<> list;
    list.AddBinding(Bind("A", "SetIndex")); // takes an int, authored with none
    list.AddBinding(Bind("A", "Explode"));
    auto b = Bind("A", "SetActive", Engine::BindableArgument::Bool(false));
    // "Object" addresses the object itself instead of one of its components.
    b.component = "Object";
    list.AddBinding(b);
    // The two faulty entries come first, so the last one taking effect shows that a failed binding
    // does not stop those after it.
    list.Invoke();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(1, LogLines().CountContaining("Target.SetIndex(none) on A: the method takes another argument",
                                            Engine::LogLevel::Error));
    EXPECT_EQ(1, LogLines().CountContaining("Target.Explode(none) on A: no bindable method",
                                            Engine::LogLevel::Error));
    Engine::Object* a = Engine::ResolveObjectPath(nullptr, "A");
    ASSERT_NE(nullptr, a);
    EXPECT_FALSE(a->IsActive()) << "the object's own SetActive is always bindable";
}

TEST_F(CallbackLists, BindingsReadFromJson) {
    auto& a = Make("A");
    a.AddComponent<Target>();
    Engine::CallbackList<> list;
    list.SetOwner(&a);
    // The first entry has an empty target and the others have none; both forms mean the list's
    // owner.
    list.AddBindingsFromJson(nlohmann::json::parse(R"([
        {"target": "", "component": "Target", "method": "SetIndex", "int": 2},
        {"component": "Target", "method": "Ping"},
        {"component": "Target", "method": "SetLabel", "string": "x"}])"));
    list.Invoke();
    EXPECT_THAT(Calls(), ElementsAre("A.SetIndex(2)", "A.Ping()", "A.SetLabel(x)"));

    struct Bad {
        const char* json;
        const char* error;
    };
    // Each case breaks one rule: a missing method, two arguments at once, a fraction where an
    // integer belongs, and an unknown key. The expected text is only a part of the full message.
    for (const Bad& bad : {Bad{R"({"component": "Target"})", "[1].method: missing"},
                           Bad{R"({"component": "Target", "method": "M", "int": 1, "bool": true})",
                               "more than one argument"},
                           Bad{R"({"component": "Target", "method": "M", "int": 1.5})", "expected an integer"},
                           Bad{R"({"component": "Target", "method": "M", "methd": 1})", "methd"}}) {
        // A valid entry goes first so that the faulty one has index 1, which the "[1].method"
        // message must name.
        auto array = nlohmann::json::array({nlohmann::json::object({{"component", "Target"}, {"method", "Ping"}}),
                                            nlohmann::json::parse(bad.json)});
        try {
            list.AddBindingsFromJson(array, "");
            // Reached only if nothing was thrown, so input that is wrongly accepted fails the
            // test.
            ADD_FAILURE() << bad.json << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(bad.error)) << bad.json;
        }
    }
}

TEST_F(CallbackLists, ObjectPaths) {
    auto& root = Make("Root");
    auto& panel = Make("Panel", &root);
    auto& ok = Make("Ok", &panel);
    auto& other = Make("Other", &root);
    struct Case {
        Engine::Object* owner;
        const char* path;
        Engine::Object* expected;
    };
    // From Ok, "../../Other" climbs to Panel and Root, then goes down to Other, while "/" stops at
    // Root. Without an owner the first name is a top-level object, so "Root/Panel" works but a
    // leading slash has no hierarchy to start from and gives null. Climbing above Root also gives
    // null, and in "./Ok/" the dot and the trailing slash change nothing.
    for (const Case& c : {Case{&ok, "", &ok}, Case{&panel, "Ok", &ok}, Case{&ok, "../../Other", &other},
                          Case{&ok, "/Panel/Ok", &ok}, Case{&ok, "/", &root}, Case{nullptr, "Root/Panel", &panel},
                          Case{&ok, "Missing", nullptr}, Case{&root, "..", nullptr}, Case{nullptr, "/Root", nullptr},
                          Case{&panel, "./Ok/", &ok}}) {
        EXPECT_EQ(c.expected, Engine::ResolveObjectPath(c.owner, c.path)) << c.path;
    }
}

} // namespace
} // namespace Halvex::Tests
