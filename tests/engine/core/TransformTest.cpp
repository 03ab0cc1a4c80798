// A transform's world pose as worked out after a run of writes and reads equals, to the bit, the
// pose of a transform that saw the same writes and is read only once: what a transform keeps
// from one read to the next follows every change that makes it stale.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessWorld.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Halvex::Tests {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

class TransformTest : public HeadlessWorld {};

/// A parent and a child under it, a grandchild under that, and a second parent elsewhere.
struct Chain {
    Engine::Object* root;
    Engine::Object* mid;
    Engine::Object* leaf;
    Engine::Object* other;
};

// Stricter than ==: memcmp tells 0.0 from -0.0, and no tolerance hides a small difference. It
// compares raw bytes, so T must be a plain value type without padding.
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// One live chain takes each change in turn and is read after each one. For each change a new chain
// replays all the writes up to that point and is read only then, so a stale value kept by the live
// chain shows as a difference in bits.
TEST_F(TransformTest, AWorldPoseReadBetweenChangesEqualsOneReadOnlyAfterThem) {
    using Step = std::function<void(Chain&)>;
    struct Case {
        const char* what;
        Step change;
    };
    // Some steps capture this by reference and are copied into done, so it has to outlive both.
    const Vector3 up(0, 1, 0);
    const Case cases[] = {
        {"placed",
         [&](Chain& c) {
             c.root->GetTransform().SetPosition(Vector3(3.0f, 0.0f, -2.0f));
             c.root->GetTransform().SetRotation(Engine::AngleAxis(31.0f, up));
             c.mid->GetTransform().SetLocalPosition(Vector3(0.1f, 0.9f, 0.05f));
             c.mid->GetTransform().SetLocalRotation(Engine::AngleAxis(12.0f, Vector3(1, 0, 0)));
             c.leaf->GetTransform().SetLocalPosition(Vector3(0.0f, 0.3f, 0.2f));
             // The second parent is placed now but is no ancestor of mid and leaf until mid moves
             // under it.
             c.other->GetTransform().SetPosition(Vector3(-4.0f, 1.0f, 6.0f));
             c.other->GetTransform().SetRotation(Engine::AngleAxis(-70.0f, up));
         }},
        {"parent moved", [](Chain& c) { c.root->GetTransform().SetPosition(Vector3(3.4f, 0.0f, -1.7f)); }},
        {"parent moved again", [](Chain& c) { c.root->GetTransform().SetPosition(Vector3(3.9f, 0.0f, -1.2f)); }},
        {"parent turned", [&](Chain& c) { c.root->GetTransform().SetRotation(Engine::AngleAxis(44.0f, up)); }},
        {"parent turned back", [&](Chain& c) { c.root->GetTransform().SetRotation(Engine::AngleAxis(31.0f, up)); }},
        {"parent grown", [](Chain& c) { c.root->GetTransform().SetLocalScale(Vector3(1.2f, 1.1f, 0.9f)); }},
        {"child moved", [](Chain& c) { c.mid->GetTransform().SetLocalPosition(Vector3(0.2f, 1.0f, 0.0f)); }},
        {"child turned",
         [](Chain& c) { c.mid->GetTransform().SetLocalRotation(Engine::AngleAxis(-20.0f, Vector3(0, 0, 1))); }},
        {"child grown", [](Chain& c) { c.mid->GetTransform().SetLocalScale(Vector3(0.8f)); }},
        {"grandchild moved", [](Chain& c) { c.leaf->GetTransform().SetLocalPosition(Vector3(0.1f, 0.25f, 0.3f)); }},
        {"child under the other parent", [](Chain& c) { c.mid->SetParent(c.other, false); }},
        {"other parent moved only", [](Chain& c) { c.other->GetTransform().SetPosition(Vector3(-3.0f, 1.0f, 6.5f)); }},
        {"child back under a parent turned the same", [&](Chain& c) {
             // Root is given the other parent's turn of -70 degrees before mid returns, so the
             // change of parent brings no change in the parent's rotation. Mid's pose must follow
             // the new parent's position all the same.
             c.root->GetTransform().SetRotation(Engine::AngleAxis(-70.0f, up));
             c.root->GetTransform().SetLocalScale(Vector3(1.0f));
             c.mid->SetParent(c.root, false);
         }},
    };
    int made = 0;
    // The counter gives each chain's objects their own names. Parents are made before children
    // because Make takes the parent as an argument.
    const auto makeChain = [&] {
        const std::string n = std::to_string(made++);
        Chain c{};
        c.root = &Make("Root" + n);
        c.mid = &Make("Mid" + n, c.root);
        c.leaf = &Make("Leaf" + n, c.mid);
        c.other = &Make("Other" + n);
        return c;
    };
    // Made once, outside the loop, so whatever it keeps from one read is still there at the next
    // change.
    Chain live = makeChain();
    std::vector<Step> done;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change(live);
        // Added before the replay, so the fresh chain gets the current change too: at the third
        // case it runs three steps.
        done.push_back(k.change);
        // The same writes on a chain never read before.
        Chain fresh = makeChain();
        for (const Step& s : done) {
            s(fresh);
        }
        // Only the objects with a parent are compared, since their world pose also depends on
        // writes to other objects. The live one comes first in each pair.
        const std::pair<Engine::Object*, Engine::Object*> pairs[] = {{live.mid, fresh.mid}, {live.leaf, fresh.leaf}};
        for (const auto& [a, b] : pairs) {
            SCOPED_TRACE(a->Name());
            const Engine::Transform& x = a->GetTransform();
            const Engine::Transform& y = b->GetTransform();
            EXPECT_TRUE(SameBits(y.Position(), x.Position()));
            EXPECT_TRUE(SameBits(y.Rotation(), x.Rotation()));
            EXPECT_TRUE(SameBits(y.LossyScale(), x.LossyScale()));
        }
    }
}

} // namespace
} // namespace Halvex::Tests
