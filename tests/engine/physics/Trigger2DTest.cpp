// Planar triggers for UI-space objects (the spin wheel's pointer against its pegs): overlap
// in the world x-y plane after each step, enter on the first step, exit after; nothing at
// time scale 0.

#include "engine/physics/Trigger2D.h"

#include "engine/core/Math.h"
#include "engine/physics/Trigger2DListener.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace Halvex::Tests {
namespace {

using Engine::Vector2;
using Engine::Vector3;
using namespace Engine::Physics;

// Collects enter and exit calls as text in the order they arrive, so a test can compare the whole
// sequence and catch a repeated or missing call. The first test checks the overlap maths directly
// on shapes built by two helpers, with no step taken. The other two place trigger components in
// the world, move them through their transforms and let a step raise the calls. The recorder sits
// on one object of a pair, and the tag it notes is that of the other.
class Trigger2DRecorder : public Engine::Component, public Trigger2DListener {
public:
    std::vector<std::string> calls;
    void OnTriggerEnter2D(const Trigger2DEvent& t) override { calls.push_back("Enter:" + t.tag); }
    void OnTriggerExit2D(const Trigger2DEvent& t) override { calls.push_back("Exit:" + t.tag); }
};

class Trigger2DTest : public PhysicsTest {};

struct ShapeCase {
    const char* what;
    Shape2D a;
    Shape2D b;
    bool overlap;
};

// Leaves the circle flag at its default, which Box has to clear.
Shape2D Circle(Vector2 c, float r) {
    Shape2D s;
    s.center = c;
    s.radius = r;
    return s;
}

Shape2D Box(Vector2 c, Vector2 half, float degrees = 0.0f) {
    Shape2D s;
    s.circle = false;
    s.center = c;
    s.halfExtents = half;
    float a = degrees * 3.14159265f / 180.0f;
    s.axisX = Vector2(std::cos(a), std::sin(a));
    // The second axis is the first turned a quarter counter-clockwise, so it must be set after it:
    // at 45 degrees, (0.71, 0.71) gives (-0.71, 0.71).
    s.axisY = Vector2(-s.axisX.y, s.axisX.x);
    return s;
}

TEST_F(Trigger2DTest, ShapesOverlapInThePlane) {
    // Touching counts as overlap: centres 2 apart with radii 1 and 1. The last pair needs the
    // boxes' own axes: their upright bounds overlap, but across their short sides the centres are
    // 1.7 apart and the half widths add up to 0.4.
    const ShapeCase cases[] = {
        {"circles apart", Circle({0, 0}, 1), Circle({2.1f, 0}, 1), false},
        {"circles touching", Circle({0, 0}, 1), Circle({2, 0}, 1), true},
        {"circle beside a box", Circle({0, 0}, 1), Box({2.5f, 0}, {1, 1}), false},
        {"circle on a box edge", Circle({0, 0}, 1), Box({1.9f, 0}, {1, 1}), true},
        {"circle off a box corner", Circle({0, 0}, 1), Box({1.8f, 1.8f}, {1, 1}), false},
        {"circle near a turned box's corner", Circle({0, 0}, 1), Box({2.3f, 0}, {1, 1}, 45.0f), true},
        {"boxes apart", Box({0, 0}, {1, 1}), Box({2.1f, 0}, {1, 1}), false},
        {"turned box corner into a box", Box({0, 0}, {1, 1}), Box({2.3f, 0}, {1, 1}, 45.0f), true},
        {"turned boxes clear diagonally", Box({0, 0}, {1, 0.2f}, 45.0f), Box({1.2f, -1.2f}, {1, 0.2f}, 45.0f),
         false},
    };
    for (const ShapeCase& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap) << c.what;
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap) << c.what << " (swapped)";
    }
}

TEST_F(Trigger2DTest, WheelPointerRaisesEnterOnEachPegItPasses) {
    // A pointer circle on a turning wheel; pegs tagged "SpinSound" every 90°.
    Engine::Object& wheel = Make("Wheel");
    wheel.GetTransform().SetPosition({100.0f, 50.0f, 0.0f});
    for (int i = 0; i < 4; ++i) {
        Engine::Object& peg = Make("Peg", &wheel);
        peg.SetTag("SpinSound");
        float a = i * 3.14159265f / 2.0f;
        peg.GetTransform().SetLocalPosition({40.0f * std::cos(a), 40.0f * std::sin(a), 0.0f});
        peg.AddComponent<BoxTrigger2D>().SetSize({4.0f, 4.0f});
    }
    Engine::Object& pointer = Make("Pointer");
    pointer.SetTag("Pointer");
    pointer.GetTransform().SetPosition({140.0f, 50.0f, 0.0f});
    pointer.AddComponent<CircleTrigger2D>().SetRadius(3.0f);
    auto& calls = pointer.AddComponent<Trigger2DRecorder>();

    Step();
    EXPECT_EQ(calls.calls, std::vector<std::string>{"Enter:SpinSound"}) << "starts on the first peg";
    // A full turn in 4° steps: three more pegs pass under the pointer, then the first again.
    for (int i = 1; i <= 90; ++i) {
        // The angle is absolute, not added to the last one. A step carries a peg about 2.8 units,
        // less than the pointer's radius of 3, so no peg can slip past between two steps.
        wheel.GetTransform().SetRotation(Engine::AngleAxis(4.0f * i, {0.0f, 0.0f, 1.0f}));
        Step();
    }
    int enters = 0;
    int exits = 0;
    for (const std::string& c : calls.calls) {
        enters += c == "Enter:SpinSound" ? 1 : 0;
        exits += c == "Exit:SpinSound" ? 1 : 0;
    }
    // One enter at the start and four during the turn; the first peg is still under the pointer at
    // 360 degrees, so its second exit never comes.
    EXPECT_EQ(enters, 5);
    EXPECT_EQ(exits, 4);
}

TEST_F(Trigger2DTest, NothingIsEvaluatedAtTimeScaleZero) {
    Engine::Object& a = Make("A");
    a.AddComponent<CircleTrigger2D>();
    auto& calls = a.AddComponent<Trigger2DRecorder>();
    Engine::Object& b = Make("B");
    b.SetTag("Peg");
    b.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    b.AddComponent<CircleTrigger2D>();
    Step();
    World().GetClock().SetTimeScale(0.0f);
    b.GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    Step(10);
    EXPECT_TRUE(calls.calls.empty());
    World().GetClock().SetTimeScale(1.0f);
    Step(2);
    // The overlap made while time stood still is found once time runs, and the second step adds no
    // further enter.
    EXPECT_EQ(calls.calls, std::vector<std::string>{"Enter:Peg"});
    // Switching an object off ends its overlap, and the exit arrives with the next step.
    b.SetActive(false);
    Step();
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"Enter:Peg", "Exit:Peg"}));
}

} // namespace
} // namespace Halvex::Tests
