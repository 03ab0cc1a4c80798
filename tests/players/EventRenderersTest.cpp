// The pooled event renderers: one pool per template when they start, copies handed out in
// turn under the holder, and the dirt renderer placing a mark and drawing its camera once.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "presentation/graphics/DirtRenderer.h"
#include "presentation/graphics/FootShadowRenderer.h"
#include "presentation/graphics/ShadowRenderer.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <memory>

namespace Halvex::Tests {
namespace {

using Engine::Object;
using Engine::Vector3;

// Fixture for the renderer tests; its one helper builds the source objects the pools copy from.
class EventRenderersTest : public HeadlessWorld {
protected:
    // Switched off at once, so a test that counts active children does not count the template
    // itself.
    Object& Template(const char* name, Object& parent) {
        Object& t = Make(name, &parent);
        t.SetActive(false);
        return t;
    }
};

TEST_F(EventRenderersTest, EachTemplateGetsAPoolWhoseCopiesComeInTurn) {
    Object& host = Make("Shadows");
    Object& holder = Make("Holder", &host);
    auto& shadows = host.AddComponent<Graphics::ShadowRenderer>();
    shadows.poolSize = 3;
    shadows.holder = Engine::Ref<Object>(&holder);
    shadows.templates.emplace_back(&Template("Blob", host));
    shadows.templates.emplace_back(&Template("Other", host));
    EXPECT_EQ(nullptr, shadows.Get()) << "no pool before the start";
    // Step runs the component's start, which is where the pools get built; that is why Get still
    // gave null one line above.
    Step();

    ASSERT_NE(nullptr, shadows.PoolOf(1));
    EXPECT_EQ(nullptr, shadows.PoolOf(2));
    // 2 templates times poolSize 3 makes 6. The templates hang under host, not holder, so they do
    // not add to the count.
    EXPECT_EQ(6, holder.ChildCount()) << "three copies of each template";
    Engine::Transform* first = shadows.Get();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("Blob", first->GetObject().Name());
    EXPECT_EQ(&holder, first->GetObject().Parent());
    Engine::Transform* second = shadows.Get();
    Engine::Transform* third = shadows.Get();
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    // With 3 copies the calls give copy 1, 2, 3 and then copy 1 again; a copy is handed out even
    // if an earlier caller still uses it.
    EXPECT_EQ(first, shadows.Get()) << "the fourth wraps to the first";
    // Get without a pool draws from the first template, so the second one has to be reached
    // through its index.
    EXPECT_EQ("Other", shadows.PoolOf(1)->Get()->GetObject().Name());
}

TEST_F(EventRenderersTest, AFootShadowRendererWithoutTemplatesHandsOutNothing) {
    auto& feet = Make("Feet").AddComponent<Graphics::FootShadowRenderer>();
    feet.poolSize = 4;
    feet.templates.emplace_back(); // a template that is gone
    // The start has to get past the empty entry; Get then returns null although poolSize is 4.
    Step();
    EXPECT_EQ(nullptr, feet.Get());
}

TEST_F(EventRenderersTest, ADirtMarkIsPlacedShownAndDrawnOnce) {
    auto render = Engine::RenderSystem::Create(World(), {});
    ASSERT_NE(nullptr, render);
    auto& backend = dynamic_cast<Engine::NullRenderBackend&>(render->Backend());
    Object& host = Make("Dirt");
    auto& dirt = host.AddComponent<Graphics::DirtRenderer>();
    Object& cameraObject = Make("DirtCamera", &host);
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetEnabled(false);
    dirt.camera = Engine::Ref<Engine::Camera>(&camera);
    dirt.poolSize = 2;
    dirt.holder = Engine::Ref<Object>(&host);
    dirt.templates.emplace_back(&Template("Mark", host));
    Step();
    // Drops the views recorded during the start-up step, so the count below covers SetPosition
    // alone.
    backend.ClearRecords();

    const Vector3 at(12.0f, 0.0f, 30.0f);
    const Engine::Quaternion turn = Engine::Euler(0.0f, 45.0f, 0.0f);
    dirt.SetPosition(0, at, turn);
    Object* mark = host.FindChild("Mark");
    ASSERT_NE(nullptr, mark);
    int shown = 0;
    // The template and its copies are all named Mark and share host as parent, so FindChild may
    // give either; the loop tells them apart by their active flag.
    for (int i = 0; i < host.ChildCount(); ++i) {
        Object& child = *host.Child(i);
        if (child.Name() == "Mark" && child.IsActive()) {
            ++shown;
            EXPECT_NEAR(0.0f, Engine::Distance(at, child.GetTransform().Position()), 1e-4f);
            EXPECT_NEAR(0.0f, Engine::AngleBetween(turn, child.GetTransform().Rotation()), 1e-2f);
        }
    }
    EXPECT_EQ(1, shown) << "one copy shown, the template kept hidden";
    int drawn = 0;
    for (const auto& view : backend.Views()) {
        drawn += view.camera == "DirtCamera" && view.onDemand ? 1 : 0;
    }
    EXPECT_EQ(1, drawn);

    // A template it does not have: nothing placed, nothing drawn.
    backend.ClearRecords();
    // Only index 0 exists here, so 3 is past the end of the templates.
    dirt.SetPosition(3, at, turn);
    EXPECT_TRUE(backend.Views().empty());
}

} // namespace
} // namespace Halvex::Tests
