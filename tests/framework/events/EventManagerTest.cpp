/*
 * Exercises the static event bus, which keeps its subscribers per record type and calls them in
 * the order they subscribed. Most tests subscribe components that write their names into one
 * journal, raise a record, and compare the journal with the expected call order. The bus outlives
 * each test, so the tests keep apart by using separate record types, and a test that runs several
 * cases on one type must empty its list between them. The harder cases change the subscriber list
 * while a trigger is walking it: removals count at once, additions from the next trigger on.
 */
#include "framework/events/EventManager.h"

#include "framework/events/MatchEvents.h"
#include "tests/support/HeadlessWorld.h"

#include <functional>
#include <gmock/gmock.h>
#include <memory>
#include <utility>

namespace Halvex::Tests {
namespace {

using Halvex::Events::EventManager;
using ::testing::ElementsAre;
namespace Ev = Halvex::MatchEngine::Events;

// Each test uses its own record types: the bus lives for the whole process.
struct NeverSubscribed : Halvex::Events::IBaseEvent {};
struct OrderEvent : Halvex::Events::IBaseEvent {};
struct TwiceEvent : Halvex::Events::IBaseEvent {};
struct SnapshotEvent : Halvex::Events::IBaseEvent {};
struct EmptyEvent : Halvex::Events::IBaseEvent {};
struct FailEvent : Halvex::Events::IBaseEvent {};
struct NestEvent : Halvex::Events::IBaseEvent {};
struct DeadEvent : Halvex::Events::IBaseEvent {};
struct GrowEvent : Halvex::Events::IBaseEvent {};
struct RemoveEvent : Halvex::Events::IBaseEvent {};
// Marked as a value record, so a subscriber is expected to get its own copy and a write to it must
// not reach the next subscriber or the raiser.
struct ValueEvent : Halvex::Events::IBaseEvent {
    static constexpr bool IS_VALUE_RECORD = true;
    int value = 0;
};

/// A subscriber with identity: a component, so its callbacks die with it.
class Listener : public Engine::Component {
public:
    // Listeners of one test share the fixture's journal by reference, which is what makes the
    // order of calls across several listeners visible.
    Listener(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void OnOrder(const OrderEvent*) { journal_.push_back(name_); }
    void OnTwice(const TwiceEvent*) { journal_.push_back(name_); }
    // A trigger without a record hands over a null pointer, so a handler for such a type has to
    // test it before reading.
    void OnEmpty(const EmptyEvent* e) {
        journal_.push_back(e == nullptr ? name_ + ":empty" : name_ + ":record");
    }
    void OnDead(const DeadEvent*) { journal_.push_back(name_); }
    void OnGrow(const GrowEvent*) { journal_.push_back(name_); }
    void OnValue(const ValueEvent* e) {
        journal_.push_back(name_ + std::to_string(e->value));
        // With one shared record the second listener would log 99 instead of the raised value.
        const_cast<ValueEvent*>(e)->value = 99; // a handler that changes its copy
    }
    // These two handlers take a derived type and its base. The suffix shows which of the two
    // subscriptions was reached, as both sit on the same listener.
    void OnPass(const Ev::PlayerPassEvent*) { journal_.push_back(name_ + ":pass"); }
    void OnPlayer(const Ev::AbstractPlayerEvent*) { journal_.push_back(name_ + ":player"); }

private:
    std::vector<std::string>& journal_;
    std::string name_;
};

class Bus : public HeadlessWorld {
protected:
    std::vector<std::string> journal;
    // Hides the base class's `Make`, so tests that need another component type call
    // `HeadlessWorld::Make` by its full name. The object and its listener get the same name.
    Listener& Make(const std::string& name) {
        return HeadlessWorld::Make(name).AddComponent<Listener>(journal, name);
    }
};

TEST_F(Bus, NeverSubscribedTypeLogsItsFullNameEachTime) {
    EventManager::TriggerEmpty<NeverSubscribed>();
    EventManager::Trigger(NeverSubscribed{});
    EventManager::UnSubscribe<NeverSubscribed>(EventManager::Handler<NeverSubscribed>());
    // Three calls but two lines: the two triggers report the missing callbacks, while removing an
    // empty handler from a type without subscribers adds none.
    EXPECT_EQ(2, LogLines().Count("No callbacks found for typeof "
                                  "Halvex.Tests.(anonymous namespace).NeverSubscribed"));
    // A real record type logs its namespace-qualified name.
    EventManager::Trigger(Ev::ShootWentOutEvent(3.0f));
    EXPECT_EQ(1,
              LogLines().Count("No callbacks found for typeof Halvex.MatchEngine.Events.ShootWentOutEvent"));
}

TEST_F(Bus, SubscribersRunInOrderAndTwiceSubscribedRunsTwiceUntilRemovedOneByOne) {
    auto& a = Make("A");
    auto& b = Make("B");
    auto& c = Make("C");
    EventManager::Subscribe(&a, &Listener::OnOrder);
    EventManager::Subscribe(&b, &Listener::OnOrder);
    EventManager::Subscribe(&c, &Listener::OnOrder);
    // The type was subscribed in the order A, B, C, and the walk must keep that order.
    EventManager::Trigger(OrderEvent{});
    EXPECT_THAT(journal, ElementsAre("A", "B", "C"));

    journal.clear();
    EventManager::Subscribe(&a, &Listener::OnTwice);
    EventManager::Subscribe(&a, &Listener::OnTwice);
    EventManager::Subscribe(&b, &Listener::OnTwice);
    EventManager::Trigger(TwiceEvent{});
    // Takes out one of A's two entries, not both. The three triggers therefore give A A B, then A
    // B, then B.
    EventManager::UnSubscribe(&a, &Listener::OnTwice);
    EventManager::Trigger(TwiceEvent{});
    EventManager::UnSubscribe(&a, &Listener::OnTwice);
    EventManager::Trigger(TwiceEvent{});
    // Same function on another target is untouched by A's removals.
    EXPECT_THAT(journal, ElementsAre("A", "A", "B", "A", "B", "B"));
    // B stayed subscribed throughout, so none of these triggers may report a type without
    // callbacks.
    EXPECT_EQ(0, LogLines().CountContaining("No callbacks", Engine::LogLevel::Info));
}

TEST_F(Bus, TriggerCallsTheSubscribersOfItsStartLessThoseRemovedMeanwhile) {
    // Unsubscribing the next entry during a trigger: not called any more, this time included
    // (a subscriber that is not a component may be gone with its subscription, and calling it
    // would reach freed memory). Subscribing during a trigger: first called by the next trigger.
    struct Unsub : Engine::Component {
        std::vector<std::string>* journal;
        // Held as a handler value, so this component can remove another's subscription without
        // knowing its type.
        Engine::Callback<void(const SnapshotEvent*)> nextHandler;
        void OnSnap(const SnapshotEvent*) {
            journal->push_back("unsub");
            EventManager::UnSubscribe<SnapshotEvent>(nextHandler);
        }
    };
    struct Next : Engine::Component {
        std::vector<std::string>* journal;
        void OnSnap(const SnapshotEvent*) { journal->push_back("next"); }
    };
    struct Adder : Engine::Component {
        std::vector<std::string>* journal;
        Next* added;
        bool done = false;
        void OnSnap(const SnapshotEvent*) {
            journal->push_back("adder");
            if (!done) {
                // Set before subscribing and never cleared, so later triggers do not add a further
                // entry for the same target.
                done = true;
                EventManager::Subscribe(added, &Next::OnSnap);
            }
        }
    };
    auto& unsub = HeadlessWorld::Make("u").AddComponent<Unsub>();
    auto& nextC = HeadlessWorld::Make("n").AddComponent<Next>();
    auto& added = HeadlessWorld::Make("x").AddComponent<Next>();
    auto& adder = HeadlessWorld::Make("a").AddComponent<Adder>();
    // The journal pointers have no initializer and the handlers write through them, so they must
    // be set before the first trigger.
    unsub.journal = nextC.journal = added.journal = adder.journal = &journal;
    adder.added = &added;
    // Built separately from the handler that `Subscribe` makes below. The removal works because
    // handlers for the same target and function count as equal.
    unsub.nextHandler = EventManager::Handler<SnapshotEvent>(&nextC, &Next::OnSnap);

    EventManager::Subscribe(&unsub, &Unsub::OnSnap);
    EventManager::Subscribe(&nextC, &Next::OnSnap);
    EventManager::Subscribe(&adder, &Adder::OnSnap);
    // The walk starts with unsub, nextC and adder. The first removes nextC before its turn, and
    // the last adds `added`, which has to wait for the next trigger.
    EventManager::Trigger(SnapshotEvent{});
    EXPECT_THAT(journal, ElementsAre("unsub", "adder"));
    journal.clear();
    EventManager::Trigger(SnapshotEvent{});
    // This "next" comes from `added`, which now stands last. nextC stays removed, and
    // unsubscribing it a second time changes nothing.
    EXPECT_THAT(journal, ElementsAre("unsub", "adder", "next"));
}

/// A subscriber that is not a component, as a match scene is: its going shows only as its
/// unsubscribing. Its callable counts into memory that outlives it, so a call made after it
/// went is seen, not undefined.
struct PlainSubscriber {
    using Handler = EventManager::Handler<RemoveEvent>;
    // Kept for the whole life of the subscriber, because the destructor must pass the bus the same
    // handler that was subscribed.
    Handler handler;
    explicit PlainSubscriber(int& calls)
        : handler(Handler::FromCallable([&calls](const RemoveEvent*) { ++calls; })) {
        EventManager::Subscribe<RemoveEvent>(handler);
    }
    // Also runs after a case has already unsubscribed the handler, so removing an absent handler
    // must do nothing.
    ~PlainSubscriber() { EventManager::UnSubscribe<RemoveEvent>(handler); }
    // A copy would carry the same handler, and its destructor would end the original's
    // subscription.
    PlainSubscriber(const PlainSubscriber&) = delete;
    PlainSubscriber& operator=(const PlainSubscriber&) = delete;
};

TEST_F(Bus, ASubscriberRemovedByAnEarlierOneIsNotCalledInThatTrigger) {
    // The component counterpart of the plain subscriber. It counts into a variable of the test, so
    // the count can still be read once the component is gone.
    struct Counted : Engine::Component {
        int* calls = nullptr;
        void OnRemove(const RemoveEvent*) { ++*calls; }
    };
    // One way of removing a later subscriber from inside the first one, with the number of calls
    // that the plain subscriber and the component should have received when the trigger returns.
    struct Case {
        const char* name;
        // Run by the first subscriber, before the others are reached.
        std::function<void(std::unique_ptr<PlainSubscriber>& plain, Engine::Object& component)> remove;
        int plainCalls;     // before it went
        int componentCalls; // the component stays subscribed unless destroyed
    };
    const Case cases[] = {
        {"a plain subscriber unsubscribed",
         [](std::unique_ptr<PlainSubscriber>& plain, Engine::Object&) {
             // Ends the subscription but leaves the object alive, so this case checks the bus's
             // own list and not the lifetime of the subscriber.
             EventManager::UnSubscribe<RemoveEvent>(plain->handler);
         },
         0, 1},
        {"a plain subscriber destroyed", [](std::unique_ptr<PlainSubscriber>& plain, Engine::Object&) { plain.reset(); },
         0, 1},
        {"a plain subscriber destroyed after a nested trigger",
         [](std::unique_ptr<PlainSubscriber>& plain, Engine::Object&) {
             // On this inner pass the first subscriber does nothing more, and the plain one and
             // the component are called once each. After the reset the outer walk skips the plain
             // one and calls the component again, which gives 1 and 2.
             EventManager::Trigger(RemoveEvent{}); // calls all three one level down
             plain.reset();
         },
         1, 2},
        {"a component's object destroyed",
         [](std::unique_ptr<PlainSubscriber>&, Engine::Object& component) { Engine::Destroy(&component); }, 1,
         0},
    };
    // The cases share one record type, so each must leave the bus without subscribers for it. The
    // list order is the same in each: first, plain, component.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int plainCalls = 0;
        int componentCalls = 0;
        int firstCalls = 0;
        std::unique_ptr<PlainSubscriber> plain;
        Engine::Object& object = HeadlessWorld::Make("counted");
        auto& counted = object.AddComponent<Counted>();
        counted.calls = &componentCalls;
        // Tells after the trigger whether the component still exists. The plain reference
        // `counted` cannot tell, and must not be used once the object is destroyed.
        const Engine::Ref<Counted> countedRef(&counted);
        const auto first = EventManager::Handler<RemoveEvent>::FromCallable([&](const RemoveEvent*) {
            // The removal runs on the first call only. Without this guard the case with the nested
            // trigger would call itself without end.
            if (++firstCalls == 1) {
                c.remove(plain, object);
            }
        });
        EventManager::Subscribe<RemoveEvent>(first);
        // Created after `first` is subscribed, so that `first` runs before it. The lambda captured
        // the still empty pointer by reference and sees the object put in here.
        plain = std::make_unique<PlainSubscriber>(plainCalls);
        EventManager::Subscribe(&counted, &Counted::OnRemove);

        EventManager::Trigger(RemoveEvent{});
        EXPECT_EQ(c.plainCalls, plainCalls) << "called after it went";
        EXPECT_EQ(c.componentCalls, componentCalls);

        // The handler refers to locals of this loop pass, so it must leave the bus before they go
        // out of scope.
        EventManager::UnSubscribe<RemoveEvent>(first);
        if (countedRef) {
            EventManager::UnSubscribe(&counted, &Counted::OnRemove);
        }
        // Does nothing in the cases that already destroyed the subscriber. In the others it ends
        // the subscription through the destructor.
        plain.reset();
        Step();
        // An entry left behind would be called in the next case and spoil its counts.
        EXPECT_EQ(0, EventManager::SubscriberCount<RemoveEvent>());
    }
}

TEST_F(Bus, SubscribingManyFromTheFirstHandlerLeavesTheWalkedSnapshotWhole) {
    // The first handler's subscriptions would outgrow the snapshot's room; the walk goes on
    // over the snapshot as it was taken.
    struct Grower : Engine::Component {
        std::vector<std::string>* journal;
        std::vector<Listener*> toAdd;
        void OnGrow(const GrowEvent*) {
            journal->push_back("grower");
            // The exchange empties `toAdd` before the loop starts, so the second trigger finds
            // nothing to add and each late listener is subscribed once.
            for (Listener* l : std::exchange(toAdd, {})) {
                EventManager::Subscribe(l, &Listener::OnGrow);
            }
        }
    };
    auto& grower = HeadlessWorld::Make("g").AddComponent<Grower>();
    grower.journal = &journal;
    EventManager::Subscribe(&grower, &Grower::OnGrow);
    EventManager::Subscribe(&Make("B"), &Listener::OnGrow);
    EventManager::Subscribe(&Make("C"), &Listener::OnGrow);
    // The listeners are created here, ahead of the trigger, so that the handler has nothing to do
    // but subscribe them.
    for (int i = 0; i < 40; ++i) {
        grower.toAdd.push_back(&Make("late"));
    }
    EventManager::Trigger(GrowEvent{});
    EXPECT_THAT(journal, ElementsAre("grower", "B", "C"));
    journal.clear();
    EventManager::Trigger(GrowEvent{});
    // The grower, B and C make 3, and the 40 late listeners bring the journal to 43 entries.
    EXPECT_EQ(43u, journal.size()) << "the late ones are called from the next event on";
}

TEST_F(Bus, EmptyRecordReachesEverySubscriberAsEmpty) {
    auto& a = Make("A");
    auto& b = Make("B");
    EventManager::Subscribe(&a, &Listener::OnEmpty);
    EventManager::Subscribe(&b, &Listener::OnEmpty);
    // Both listeners must be called although there is no record to hand over. The second trigger
    // passes a real record of the same type to tell the two cases apart.
    EventManager::TriggerEmpty<EmptyEvent>();
    EventManager::Trigger(EmptyEvent{});
    EXPECT_THAT(journal, ElementsAre("A:empty", "B:empty", "A:record", "B:record"));
}

TEST_F(Bus, FailingCallbackReachesTheRaiserAndSkipsTheRest) {
    struct Thrower : Engine::Component {
        void OnFail(const FailEvent*) { throw std::runtime_error("handler failed"); }
    };
    auto& t = HeadlessWorld::Make("t").AddComponent<Thrower>();
    struct After : Engine::Component {
        int calls = 0;
        void OnFail(const FailEvent*) { ++calls; }
    };
    auto& after = HeadlessWorld::Make("after").AddComponent<After>();
    // The throwing subscriber has to come first, since the test is about what happens to those
    // behind it.
    EventManager::Subscribe(&t, &Thrower::OnFail);
    EventManager::Subscribe(&after, &After::OnFail);
    // The bus does not swallow the exception: it passes through `Trigger` to the caller, and the
    // walk ends there, so `after` is not reached.
    EXPECT_THROW(EventManager::Trigger(FailEvent{}), std::runtime_error);
    EXPECT_EQ(0, after.calls);
    // The failed trigger left the bus usable: the next one reaches the remaining subscriber.
    EventManager::UnSubscribe(&t, &Thrower::OnFail);
    EventManager::Trigger(FailEvent{});
    EXPECT_EQ(1, after.calls);
}

TEST_F(Bus, TriggerFromInsideATriggerOfTheSameTypeKeepsTheOuterSnapshot) {
    // The first subscriber triggers the same type again once, and the nested trigger adds and
    // removes subscribers: the outer trigger still walks the list it started with, less the one
    // removed (neither trigger calls it after its removal), without the one added.
    struct Next : Engine::Component {
        std::vector<std::string>* journal;
        std::string name;
        void OnNest(const NestEvent*) { journal->push_back(name); }
    };
    struct Again : Engine::Component {
        std::vector<std::string>* journal;
        Next* removed;
        Next* added;
        // Set before the nested trigger, so the inner call takes the other branch. That ends the
        // recursion at depth two.
        bool nested = false;
        void OnNest(const NestEvent*) {
            journal->push_back("again");
            if (!nested) {
                nested = true;
                EventManager::Trigger(NestEvent{});
            } else {
                // Runs in the nested walk while the outer one is still at its first entry, so both
                // walks have `removed` ahead of them and both must skip it.
                EventManager::UnSubscribe(removed, &Next::OnNest);
                EventManager::Subscribe(added, &Next::OnNest);
            }
        }
    };
    auto& again = HeadlessWorld::Make("g").AddComponent<Again>();
    auto& one = HeadlessWorld::Make("1").AddComponent<Next>();
    auto& two = HeadlessWorld::Make("2").AddComponent<Next>();
    auto& three = HeadlessWorld::Make("3").AddComponent<Next>();
    again.journal = one.journal = two.journal = three.journal = &journal;
    one.name = "one";
    two.name = "two";
    three.name = "three";
    again.removed = &two;
    again.added = &three;
    EventManager::Subscribe(&again, &Again::OnNest);
    EventManager::Subscribe(&one, &Next::OnNest);
    EventManager::Subscribe(&two, &Next::OnNest);
    // The outer walk logs "again" and starts the nested one, which logs "again" and "one". Back
    // outside, the outer walk logs "one". "two" was removed before either walk reached it, and
    // "three" was added too late for both.
    EventManager::Trigger(NestEvent{});
    EXPECT_THAT(journal, ElementsAre("again", "again", "one", "one"));
    journal.clear();
    again.nested = true;
    // Without this the next trigger would run the removal and the subscribing once more. What is
    // left shows the list as the nested changes made it: one, then three.
    EventManager::UnSubscribe(&again, &Again::OnNest);
    EventManager::Trigger(NestEvent{});
    EXPECT_THAT(journal, ElementsAre("one", "three"));
}

TEST_F(Bus, ValueRecordReachesEachSubscriberAsItsOwnCopy) {
    auto& a = Make("A");
    auto& b = Make("B");
    EventManager::Subscribe(&a, &Listener::OnValue);
    EventManager::Subscribe(&b, &Listener::OnValue);
    ValueEvent e;
    e.value = 7;
    // A receives 7 and overwrites it with 99, yet B must still read 7 and the caller's record must
    // keep its value.
    EventManager::Trigger(e);
    EXPECT_THAT(journal, ElementsAre("A7", "B7"));
    EXPECT_EQ(7, e.value);
}

TEST_F(Bus, KeyIsTheStaticTypeNamedAtTheCall) {
    auto& a = Make("A");
    EventManager::Subscribe(&a, &Listener::OnPass);
    EventManager::Subscribe(&a, &Listener::OnPlayer);
    Ev::PlayerPassEvent pass(nullptr, 10.0f);
    // Naming the base type reaches the handler subscribed for the base and not the one for the
    // pass, although the object is a pass.
    EventManager::Trigger<Ev::AbstractPlayerEvent>(pass);
    // Here the type is deduced as `PlayerPassEvent`. The bus does not go on to the handlers of the
    // base class, so the raiser's choice of type decides who hears the event.
    EventManager::Trigger(pass);
    EXPECT_THAT(journal, ElementsAre("A:player", "A:pass"));
}

TEST_F(Bus, DestroyedSubscriberIsSkippedNotCalledThroughADanglingPointer) {
    auto& gone = Make("gone");
    auto& stays = Make("stays");
    EventManager::Subscribe(&gone, &Listener::OnDead);
    EventManager::Subscribe(&stays, &Listener::OnDead);
    // The listener is not unsubscribed by hand. Its entry is still on the list when its object
    // goes, and the bus has to notice that by itself.
    Engine::Destroy(&gone.GetObject());
    Step(); // the memory is reclaimed now; the entry must not be used
    EventManager::Trigger(DeadEvent{});
    EXPECT_THAT(journal, ElementsAre("stays"));
    // The entry of the destroyed listener no longer counts, so one subscriber is left of the two.
    EXPECT_EQ(1, EventManager::SubscriberCount<DeadEvent>());
}

} // namespace
} // namespace Halvex::Tests
