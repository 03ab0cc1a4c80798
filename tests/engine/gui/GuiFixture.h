/*
 * Gives GUI tests a world that draws through a null backend, with short ways to put canvases and
 * rects into it. SetUp builds the render system over the world and TearDown drops it again, so
 * Render() and Null() may be used only between the two. MakeCanvas supplies the root object,
 * MakeRect hangs rects below it and Add puts further components on those.
 */
#pragma once
/// A headless world with the null renderer (so canvases are recorded) at 1280 × 720, and
/// helpers that make UI objects.

#include "engine/core/Object.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/RectTransform.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessWorld.h"

#include <memory>
#include <string>

namespace Halvex::Tests {

class GuiFixture : public HeadlessWorld {
protected:
    void SetUp() override {
        render_ = Engine::RenderSystem::Create(World(), Engine::RenderSystemOptions{});
    }
    void TearDown() override {
        // The render system was created from World(), so it goes first, while that world still
        // stands.
        render_.reset();
        HeadlessWorld::TearDown();
    }

    Engine::RenderSystem& Render() { return *render_; }
    // The cast is unchecked and relies on the default options in SetUp choosing the null backend.
    Engine::NullRenderBackend& Null() { return static_cast<Engine::NullRenderBackend&>(render_->Backend()); }

    /// A screen-space overlay canvas.
    Engine::Gui::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        Engine::Object& o = Make(name);
        auto& c = o.AddComponent<Engine::Gui::Canvas>();
        c.SetSortOrder(sortOrder);
        return c;
    }
    /// A UI object under `parent` with anchors, pivot, position and size set.
    Engine::Gui::RectTransform& MakeRect(const std::string& name, Engine::Object& parent,
                                         Engine::Vector2 anchorMin = {0.5f, 0.5f},
                                         Engine::Vector2 anchorMax = {0.5f, 0.5f},
                                         Engine::Vector2 position = {0, 0}, Engine::Vector2 size = {100, 100},
                                         Engine::Vector2 pivot = {0.5f, 0.5f}) {
        Engine::Object& o = Make(name, &parent);
        auto& rt = o.AddComponent<Engine::Gui::RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }
    // Returns the new component, so a test can set it up in the same expression.
    template <class T> T& Add(Engine::Gui::RectTransform& rt) { return rt.GetObject().AddComponent<T>(); }

private:
    std::unique_ptr<Engine::RenderSystem> render_;
};

} // namespace Halvex::Tests
