// Contacts: enter on the first touching step, stay on every later one with that step's
// impulse, exit after parting; which pairs report; ignore pairs; and changes made inside
// callbacks (kinematic switch, destroy), which later callbacks of the same step see at once.

#include "engine/core/Math.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <stdexcept>

namespace Halvex::Tests {
namespace {

using Engine::Vector3;
using namespace Engine::Physics;
using Hooks = std::vector<std::string>;

/// Writes "Hook:Other" into a journal that outlives it.
class Journal : public Engine::Component, public ContactListener {
public:
    explicit Journal(Hooks& journal) : journal_(journal) {}

protected:
    void Write(const char* hook, const Engine::Object* other) {
        journal_.push_back(std::string(hook) + ":" + (other ? other->Name() : ""));
    }
    Hooks& journal_;
};

class JournalListener : public Journal {
public:
    using Journal::Journal;
    void OnCollisionEnter(const Collision& c) override { Write("CollisionEnter", c.object.Get()); }
    void OnCollisionStay(const Collision& c) override { Write("CollisionStay", c.object.Get()); }
    void OnCollisionExit(const Collision& c) override { Write("CollisionExit", c.object.Get()); }
    void OnTriggerEnter(const TriggerEvent& t) override { Write("TriggerEnter", t.object.Get()); }
    void OnTriggerStay(const TriggerEvent& t) override { Write("TriggerStay", t.object.Get()); }
};

/// Overrides the two enter hooks only.
class EnterListener : public Journal {
public:
    using Journal::Journal;
    void OnCollisionEnter(const Collision& c) override { Write("CollisionEnter", c.object.Get()); }
    void OnTriggerEnter(const TriggerEvent& t) override { Write("TriggerEnter", t.object.Get()); }
};

/// Adds the exits to what it inherits.
class EnterExitListener : public EnterListener {
public:
    using EnterListener::EnterListener;
    void OnCollisionExit(const Collision& c) override { Write("CollisionExit", c.object.Get()); }
    void OnTriggerExit(const TriggerEvent& t) override { Write("TriggerExit", t.object.Get()); }
};

/// Overrides the stays only.
class StayListener : public Engine::Component, public ContactListener {
public:
    int contactStays = 0;
    int triggerStays = 0;
    void OnCollisionStay(const Collision&) override { ++contactStays; }
    void OnTriggerStay(const TriggerEvent&) override { ++triggerStays; }
};

class ContactTest : public PhysicsTest {
protected:
    /// A goal post: a static vertical capsule of radius 6 cm at (x, 0, 0), tagged "Woodwork".
    Engine::Object& MakePost(float x) {
        Engine::Object& post = Make("Post");
        post.SetTag("Woodwork");
        post.GetTransform().SetPosition({x, 1.22f, 0.0f});
        auto& capsule = post.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.06f);
        capsule.SetHeight(2.44f);
        return post;
    }

    /// A static wall, the plane x = `x` its face towards -x.
    Engine::Object& MakeWall(float x) {
        Engine::Object& wall = Make("Wall");
        wall.GetTransform().SetPosition({x + 0.5f, 1.0f, 0.0f});
        wall.AddComponent<BoxCollider>().SetSize({1.0f, 4.0f, 4.0f});
        return wall;
    }
};

struct KickCase {
    float speed;
    CollisionDetection detection;
};

TEST_F(ContactTest, KickIntoThePostReportsItsTagAndTheImpulseOfTheBounce) {
    // A ball of mass m hitting a fixed post head-on at v with restitution e takes the impulse
    // m (1 + e) v and leaves at e v. Fast kicks need the continuous path: at 35 m/s the ball
    // moves 0.7 m per step, more than ball and post are thick together.
    const KickCase cases[] = {{8.0f, CollisionDetection::Discrete},
                              {20.0f, CollisionDetection::Continuous},
                              {35.0f, CollisionDetection::ContinuousSpeculative}};
    const float e = 0.5f;
    for (const KickCase& c : cases) {
        SCOPED_TRACE(c.speed);
        Engine::Object& post = MakePost(3.0f);
        Engine::Object& ball = MakeBall({0.0f, 1.0f, 0.0f}, e);
        auto& body = *ball.GetComponent<RigidBody>();
        body.SetUseGravity(false);
        body.SetDetection(c.detection);
        body.SetVelocity({c.speed, 0.0f, 0.0f});
        auto& calls = ball.AddComponent<PhysicsRecorder>();
        Step(30);

        ASSERT_EQ(calls.Count("CollisionEnter"), 1);
        const PhysicsCall& hit = calls.calls.front();
        EXPECT_EQ(hit.other, "Post");
        EXPECT_EQ(hit.tag, "Woodwork");
        const float expected = BALL_MASS * (1.0f + e) * c.speed;
        EXPECT_GT(hit.impulse, 0.9f * expected);
        EXPECT_LT(hit.impulse, 1.1f * expected);
        EXPECT_NEAR(hit.normal.x, -1.0f, 0.05f) << "normal points from the post to the ball";
        EXPECT_NEAR(body.Velocity().x, -e * c.speed, 0.1f * e * c.speed);
        EXPECT_LT(ball.GetTransform().Position().x, 3.0f) << "the ball went through the post";
        Engine::Destroy(&ball);
        Engine::Destroy(&post);
        Step();
    }
}

TEST_F(ContactTest, RestingBallReportsStayEveryStepWithTheImpulseOfItsWeight) {
    MakeGround();
    Engine::Object& ball = MakeBall({0.0f, BALL_RADIUS, 0.0f});
    auto& calls = ball.AddComponent<PhysicsRecorder>();
    Step(60);
    ASSERT_EQ(calls.Count("CollisionEnter"), 1);
    EXPECT_EQ(calls.Count("CollisionStay"), 59);
    const float weightPerStep = BALL_MASS * 9.81f * 0.02f;
    for (const PhysicsCall& c : calls.calls) {
        if (c.hook == "CollisionStay" && c.step > 10) {
            EXPECT_NEAR(c.impulse, weightPerStep, 0.1f * weightPerStep) << c.step;
            EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);
        }
    }

    // Lifted clear: an exit in the next step, then silence.
    ball.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    int lifted = StepNumber();
    Step(2);
    EXPECT_EQ(calls.AtStep(lifted + 1), Hooks{"CollisionExit:Ground"});
    EXPECT_TRUE(calls.AtStep(lifted + 2).empty());
}

TEST_F(ContactTest, EachListenerGetsTheHooksItOverridesVisitAfterVisit) {
    // The physics stops reporting a hook to a type once it has seen the type without an
    // override of it; the hooks a type does override keep coming, on the second visit too,
    // and a subclass that adds hooks gets them although its base was found without them.
    MakeGround();
    Engine::Object& zone = Make("Zone");
    zone.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize({2.0f, 2.0f, 2.0f});
    box.SetTrigger(true);
    Engine::Object& ball = MakeBall({0.0f, BALL_RADIUS, 0.0f});
    Hooks enters;
    Hooks both;
    ball.AddComponent<EnterListener>(enters);
    auto& stays = ball.AddComponent<StayListener>();
    ball.AddComponent<EnterExitListener>(both);
    auto& all = ball.AddComponent<PhysicsRecorder>();

    for (int visit = 0; visit < 2; ++visit) {
        ball.GetTransform().SetPosition({0.0f, BALL_RADIUS, 0.0f});
        Step(5);
        // Lifted clear of the ground and the zone.
        ball.GetTransform().SetPosition({10.0f, 5.0f, 0.0f});
        ball.GetComponent<RigidBody>()->SetVelocity(Vector3(0.0f));
        Step(2);
    }
    const Hooks enter{"CollisionEnter:Ground", "TriggerEnter:Zone"};
    EXPECT_EQ(enters, (Hooks{enter[0], enter[1], enter[0], enter[1]}));
    EXPECT_EQ(both, (Hooks{enter[0], enter[1], "CollisionExit:Ground", "TriggerExit:Zone", enter[0], enter[1],
                           "CollisionExit:Ground", "TriggerExit:Zone"}));
    EXPECT_EQ(stays.contactStays, all.Count("CollisionStay"));
    EXPECT_EQ(stays.triggerStays, all.Count("TriggerStay"));
    EXPECT_EQ(stays.contactStays, 2 * 4);
    EXPECT_EQ(stays.triggerStays, 2 * 5);
}

struct PairCase {
    const char* name;
    bool ballKinematic;
    bool otherHasBody;
    bool otherKinematic;
    bool reports;
};

struct SettleCase {
    const char* what;
    CapsuleDirection direction;
    float tiltDegrees; // about z
    float startCentreY;
    float restCentreY; // radius 0.2, height 1.0
};

TEST_F(ContactTest, CapsuleSettlesOnABoxStandingOrLying) {
    // Capsule against box has its own contact path; it must hold a capsule on the ground in
    // every orientation, topple a tilted one onto its side and push a sunken one out.
    const SettleCase cases[] = {
        {"standing", CapsuleDirection::Y, 0.0f, 1.0f, 0.5f},
        {"lying along x", CapsuleDirection::X, 0.0f, 1.0f, 0.2f},
        {"lying along z", CapsuleDirection::Z, 0.0f, 1.0f, 0.2f},
        {"tilted, topples", CapsuleDirection::Y, 30.0f, 1.0f, 0.2f},
        {"sunk into the ground", CapsuleDirection::X, 0.0f, 0.05f, 0.2f},
    };
    Engine::Object& ground = MakeGround();
    auto& groundCalls = ground.AddComponent<PhysicsRecorder>();
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(c.what);
        groundCalls.calls.clear();
        Engine::Object& o = Make("Capsule");
        o.GetTransform().SetPosition({0.0f, c.startCentreY, 0.0f});
        o.GetTransform().SetRotation(Engine::AngleAxis(c.tiltDegrees, {0.0f, 0.0f, 1.0f}));
        auto& body = o.AddComponent<RigidBody>();
        body.SetMass(2.0f);
        body.SetAngularDrag(0.5f);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.SetDirection(c.direction);
        capsule.SetRadius(0.2f);
        capsule.SetHeight(1.0f);
        Step(250);
        EXPECT_NEAR(o.GetTransform().Position().y, c.restCentreY, 0.01f);
        EXPECT_NEAR(Engine::Magnitude(body.Velocity()), 0.0f, 0.05f);
        ASSERT_FALSE(groundCalls.calls.empty());
        const PhysicsCall& last = groundCalls.calls.back();
        EXPECT_EQ(last.hook, "CollisionStay");
        EXPECT_NEAR(last.impulse, 2.0f * 9.81f * 0.02f, 0.1f * 2.0f * 9.81f * 0.02f)
            << "the weight of one step";
        EXPECT_NEAR(last.normal.y, -1.0f, 1e-3f) << "towards the ground, as the ground sees it";
        Engine::Destroy(&o);
        Step();
    }
}

TEST_F(ContactTest, OnlyPairsWithADynamicSideReport) {
    const PairCase cases[] = {
        {"dynamic-static", false, false, false, true},    {"dynamic-kinematic", false, true, true, true},
        {"dynamic-dynamic", false, true, false, true},    {"kinematic-static", true, false, false, false},
        {"kinematic-kinematic", true, true, true, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Object& other = Make("Other");
        other.AddComponent<BoxCollider>().SetSize({2.0f, 2.0f, 2.0f});
        if (c.otherHasBody) {
            auto& body = other.AddComponent<RigidBody>();
            body.SetUseGravity(false);
            body.SetKinematic(c.otherKinematic);
        }
        Engine::Object& ball = MakeBall({0.0f, 1.0f + BALL_RADIUS - 0.01f, 0.0f});
        ball.GetComponent<RigidBody>()->SetUseGravity(false);
        ball.GetComponent<RigidBody>()->SetKinematic(c.ballKinematic);
        auto& calls = ball.AddComponent<PhysicsRecorder>();
        auto& otherCalls = other.AddComponent<PhysicsRecorder>();
        Step(2);
        EXPECT_EQ(calls.Count("CollisionEnter"), c.reports ? 1 : 0);
        EXPECT_EQ(otherCalls.Count("CollisionEnter"), c.reports ? 1 : 0) << "both sides are told";
        Engine::Destroy(&ball);
        Engine::Destroy(&other);
        Step();
    }
}

TEST_F(ContactTest, IgnoredPairPassesThroughAndCollidesAgainOnceTheIgnoreIsUndone) {
    Engine::Object& wall = MakeWall(2.0f);
    Engine::Object& ball = MakeBall({0.0f, 1.0f, 0.0f});
    auto& body = *ball.GetComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetDetection(CollisionDetection::Continuous);
    auto& calls = ball.AddComponent<PhysicsRecorder>();
    Collider& ballCollider = *ball.GetComponent<Collider>();
    Collider& wallCollider = *wall.GetComponent<Collider>();

    Physics().SetPairIgnored(ballCollider, wallCollider, true);
    EXPECT_TRUE(Physics().IsPairIgnored(wallCollider, ballCollider));
    body.SetVelocity({10.0f, 0.0f, 0.0f});
    Step(60); // 12 m: through the 1 m wall and out
    EXPECT_GT(ball.GetTransform().Position().x, 3.0f + BALL_RADIUS);
    EXPECT_TRUE(calls.calls.empty());

    // Undone while the two overlap: the broad phase never sees them start to overlap again,
    // yet they collide at once and the ball is pushed out.
    ball.GetTransform().SetPosition({2.05f, 1.0f, 0.0f});
    body.SetVelocity({0.0f, 0.0f, 0.0f});
    Step();
    EXPECT_TRUE(calls.calls.empty());
    Physics().SetPairIgnored(ballCollider, wallCollider, false);
    EXPECT_FALSE(Physics().IsPairIgnored(ballCollider, wallCollider));
    int undone = StepNumber();
    Step(10);
    EXPECT_EQ(calls.AtStep(undone + 1), Hooks{"CollisionEnter:Wall"});

    // And from outside: thrown at the wall, it stops at it.
    ball.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    body.SetVelocity({10.0f, 0.0f, 0.0f});
    Step(60);
    EXPECT_LT(ball.GetTransform().Position().x, 2.0f);
    EXPECT_GE(calls.Count("CollisionEnter"), 2);
}

TEST_F(ContactTest, BallMadeKinematicInsideAContactCallbackGetsNoFurtherContactsThatStep) {
    // The ball rests on the ground against a wall: two contacts each step. Made kinematic in
    // the first callback, its other pair no longer has a dynamic side and is skipped at once.
    MakeGround();
    MakeWall(BALL_RADIUS);
    Engine::Object& ball = MakeBall({0.0f, BALL_RADIUS, 0.0f});
    auto& body = *ball.GetComponent<RigidBody>();
    auto& calls = ball.AddComponent<PhysicsRecorder>();
    Step(5);
    ASSERT_EQ(calls.AtStep(StepNumber()), (Hooks{"CollisionStay:Ground", "CollisionStay:Wall"}));

    body.SetVelocity({0.0f, 0.0f, 0.5f});
    calls.onCollisionStay = [&](const Collision&) {
        body.SetKinematic(true);
        calls.onCollisionStay = nullptr;
    };
    int switched = StepNumber() + 1;
    Vector3 at = ball.GetTransform().Position();
    Step(10);
    EXPECT_EQ(calls.AtStep(switched), Hooks{"CollisionStay:Ground"});
    EXPECT_EQ(calls.AtStep(switched + 1), (Hooks{"CollisionExit:Ground", "CollisionExit:Wall"}));
    EXPECT_TRUE(calls.AtStep(switched + 2).empty());
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(body.Velocity(), Vector3(0.0f));
    EXPECT_NEAR(Engine::Distance(ball.GetTransform().Position(), at), 0.0f, 0.02f);

    // Dynamic again: it starts at rest and touches again.
    body.SetKinematic(false);
    EXPECT_EQ(body.Velocity(), Vector3(0.0f));
    int back = StepNumber();
    Step();
    EXPECT_EQ(calls.AtStep(back + 1), (Hooks{"CollisionEnter:Ground", "CollisionEnter:Wall"}));
}

TEST_F(ContactTest, DestroyingTheOtherSideInsideACallbackIsSafe) {
    // The ground's recorder is older, so it is told first; it destroys the ball. The ball's own
    // recorder and trigger callbacks of that step are skipped, and the exit reaches the ground
    // with an empty other side.
    Engine::Object& ground = MakeGround();
    auto& groundCalls = ground.AddComponent<PhysicsRecorder>();
    Engine::Object& zone = Make("Zone");
    auto& zoneBox = zone.AddComponent<BoxCollider>();
    zoneBox.SetTrigger(true);
    zoneBox.SetSize({4.0f, 4.0f, 4.0f});
    auto& zoneCalls = zone.AddComponent<PhysicsRecorder>();
    Engine::Object& ball = MakeBall({0.0f, BALL_RADIUS, 0.0f});
    Hooks ballJournal; // outlives the ball's listener
    ball.AddComponent<JournalListener>(ballJournal);
    Engine::Ref<Engine::Object> ballRef = ball.Self();
    groundCalls.onCollisionEnter = [&](const Collision& c) {
        if (Engine::Object* o = c.object.Get()) {
            Engine::Destroy(o);
        }
    };
    Step();
    EXPECT_FALSE(ballRef);
    EXPECT_EQ(groundCalls.calls.size(), 1u);
    EXPECT_TRUE(ballJournal.empty());
    EXPECT_TRUE(zoneCalls.calls.empty());
    Step(3);
    ASSERT_EQ(groundCalls.calls.size(), 2u);
    EXPECT_EQ(groundCalls.calls[1].hook, "CollisionExit");
    EXPECT_EQ(groundCalls.calls[1].other, "");
    EXPECT_EQ(Physics().BodyCount(), 0);
}

/// Destroys itself on its first call.
class SelfDestroyingListener : public JournalListener {
public:
    using JournalListener::JournalListener;
    void OnCollisionEnter(const Collision& c) override {
        Write("CollisionEnter", c.object.Get());
        Engine::Destroy(this);
    }
};

TEST_F(ContactTest, ReceiverDestroyingItselfGetsNothingMoreThatStepOrAfter) {
    // The ball starts touching the ground and the wall, inside a volume: three callbacks are
    // due in its first step; the first destroys the receiver.
    MakeGround();
    MakeWall(BALL_RADIUS);
    Engine::Object& zone = Make("Zone");
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({4.0f, 4.0f, 4.0f});
    Engine::Object& ball = MakeBall({0.0f, BALL_RADIUS, 0.0f});
    Hooks journal;
    ball.AddComponent<SelfDestroyingListener>(journal);
    auto& sibling = ball.AddComponent<PhysicsRecorder>();
    Step(3);
    EXPECT_EQ(journal, Hooks{"CollisionEnter:Ground"});
    EXPECT_EQ(ball.GetComponent<SelfDestroyingListener>(), nullptr);
    // A sibling listener on the same object goes on hearing everything.
    EXPECT_EQ(sibling.AtStep(1), (Hooks{"CollisionEnter:Ground", "CollisionEnter:Wall", "TriggerEnter:Zone",
                                        "TriggerStay:Zone"}));
}

TEST_F(ContactTest, ChildColliderReportsToItsObjectAndToTheBodyAbove) {
    // A body whose two colliders sit on children: each child hears about its own contacts,
    // the body's object about both, and the other side can look up the body from either.
    Engine::Object& ground = MakeGround();
    Engine::Object& root = Make("Player");
    root.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    root.AddComponent<RigidBody>();
    auto& rootCalls = root.AddComponent<PhysicsRecorder>();
    Engine::Object& left = Make("Left", &root);
    left.GetTransform().SetLocalPosition({-0.5f, -0.3f, 0.0f});
    left.AddComponent<SphereCollider>().SetRadius(0.2f);
    auto& leftCalls = left.AddComponent<PhysicsRecorder>();
    Engine::Object& right = Make("Right", &root);
    right.GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    right.AddComponent<SphereCollider>().SetRadius(0.2f);
    auto& rightCalls = right.AddComponent<PhysicsRecorder>();
    RigidBody* seenBody = nullptr;
    auto& groundCalls = ground.AddComponent<PhysicsRecorder>();
    groundCalls.onCollisionEnter = [&](const Collision& c) {
        if (c.object && c.object->Name() == "Left") {
            seenBody = c.OwnerComponent<RigidBody>();
        }
    };
    Step();
    // The left sphere touches at once (its bottom at y = 0), the right one is still 0.5 m up.
    EXPECT_EQ(leftCalls.AtStep(1), Hooks{"CollisionEnter:Ground"});
    EXPECT_TRUE(rightCalls.calls.empty());
    EXPECT_EQ(rootCalls.AtStep(1), Hooks{"CollisionEnter:Ground"});
    EXPECT_EQ(groundCalls.AtStep(1), Hooks{"CollisionEnter:Left"});
    EXPECT_EQ(seenBody, root.GetComponent<RigidBody>());
    Step(100);
    EXPECT_GE(rightCalls.Count("CollisionEnter"), 1) << "the body tipped over onto its right sphere";
    EXPECT_GE(rootCalls.Count("CollisionEnter"), 2);
}

/// Throws from its contact hook.
class ThrowingListener : public Engine::Component, public ContactListener {
public:
    void OnCollisionEnter(const Collision&) override { throw std::runtime_error("bad contact"); }
};

TEST_F(ContactTest, ExceptionFromACallbackIsLoggedAndTheOthersStillRun) {
    MakeGround();
    Engine::Object& ball = MakeBall({0.0f, BALL_RADIUS, 0.0f});
    ball.AddComponent<ThrowingListener>();
    auto& calls = ball.AddComponent<PhysicsRecorder>();
    Step(2);
    EXPECT_EQ(
        LogLines().CountContaining("OnCollisionEnter on Ball threw: bad contact", Engine::LogLevel::Error),
        1);
    EXPECT_EQ(calls.AtStep(1), Hooks{"CollisionEnter:Ground"});
    EXPECT_EQ(calls.AtStep(2), Hooks{"CollisionStay:Ground"});
}

TEST_F(ContactTest, ChangingALayerRefiltersThePairAtTheNextStep) {
    // The ball rests on the ground; moved to a layer that does not collide with the ground's,
    // it leaves with an exit and falls through; moved back, it is stopped again.
    const int ball = LayerIndex("Ball");
    const int preview = LayerIndex("MenuPreview");
    SetLayersCollide(preview, LayerIndex("Default"), false);
    MakeGround();
    Engine::Object& b = MakeBall({0.0f, BALL_RADIUS, 0.0f});
    b.SetLayer(ball);
    auto& calls = b.AddComponent<PhysicsRecorder>();
    Step(3);
    b.SetLayer(preview);
    int moved = StepNumber();
    Step(10);
    EXPECT_EQ(calls.AtStep(moved + 1), Hooks{"CollisionExit:Ground"});
    EXPECT_LT(b.GetTransform().Position().y, 0.0f);
    b.SetLayer(ball);
    b.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    Step(50);
    EXPECT_NEAR(b.GetTransform().Position().y, BALL_RADIUS, 0.01f);
    SetLayersCollide(preview, LayerIndex("Default"), true);
}

} // namespace
} // namespace Halvex::Tests
