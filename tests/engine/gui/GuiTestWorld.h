#pragma once
/// A headless world with the game's input asset on the scripted devices, the UI event system
/// reading its pointer module, and helpers that build screen-space canvases in pixel units
/// (the virtual 1280 × 720 screen), so a test can say "a click at (150, 150) hits this box".

#include "engine/assets/ResourceStore.h"
#include "engine/core/Object.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/EventHandlers.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/PointerEvent.h"
#include "engine/gui/RectTransform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/HeadlessWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {

using Engine::Vector2;

/// Writes every notification it gets into a journal as "<object> <kind>".
class EventRecorder : public Engine::Component,
                      public Engine::Gui::IPointerEnterHandler,
                      public Engine::Gui::IPointerExitHandler,
                      public Engine::Gui::IPointerDownHandler,
                      public Engine::Gui::IPointerUpHandler,
                      public Engine::Gui::IPointerClickHandler {
public:
    explicit EventRecorder(std::vector<std::string>& journal) : journal_(journal) {}
    void OnPointerEnter(Engine::Gui::PointerEvent&) override { Write("enter"); }
    void OnPointerExit(Engine::Gui::PointerEvent&) override { Write("exit"); }
    void OnPointerDown(Engine::Gui::PointerEvent&) override { Write("down"); }
    void OnPointerUp(Engine::Gui::PointerEvent&) override { Write("up"); }
    void OnPointerClick(Engine::Gui::PointerEvent&) override { Write("click"); }

protected:
    void Write(const std::string& kind) { journal_.push_back(GetObject().Name() + " " + kind); }

private:
    std::vector<std::string>& journal_;
};

/// The drag and scroll notifications, as a scroll view's watcher would take them.
class DragRecorder : public Engine::Component,
                     public Engine::Gui::IBeginDragHandler,
                     public Engine::Gui::IEndDragHandler,
                     public Engine::Gui::IScrollHandler {
public:
    explicit DragRecorder(std::vector<std::string>& journal) : journal_(journal) {}
    void OnBeginDrag(Engine::Gui::PointerEvent&) override { journal_.push_back(GetObject().Name() + " begin drag"); }
    void OnEndDrag(Engine::Gui::PointerEvent&) override { journal_.push_back(GetObject().Name() + " end drag"); }
    void OnScroll(Engine::Gui::PointerEvent&) override { journal_.push_back(GetObject().Name() + " scroll"); }

private:
    std::vector<std::string>& journal_;
};

/// A drag handler with every drag notification.
class Draggable : public DragRecorder, public Engine::Gui::IDragHandler {
public:
    using DragRecorder::DragRecorder;
    void OnDrag(Engine::Gui::PointerEvent& e) override { positions.push_back(e.position); }
    std::vector<Vector2> positions;
};

class GuiTestWorld : public HeadlessWorld {
protected:
    GuiTestWorld() {
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        input_ = std::make_unique<Engine::InputSystem>(World());
        keys_ = std::make_unique<Engine::ScriptedInput>(*input_);
        events_ = std::make_unique<Engine::Gui::EventSystem>(World(), input_.get());
    }

    void TearDown() override {
        events_.reset();
        keys_.reset();
        input_.reset();
        HeadlessWorld::TearDown();
    }

    Engine::InputSystem& Input() { return *input_; }
    Engine::ScriptedInput& Keys() { return *keys_; }
    Engine::PlayerInput& Player() { return *input_->Player(0); }
    Engine::Gui::EventSystem& Events() { return *events_; }

    /// A screen-space overlay canvas whose units are pixels.
    Engine::Gui::Canvas& MakeCanvas(const std::string& name, int sortOrder = 0) {
        Engine::Object& o = Make(name);
        auto& canvas = o.AddComponent<Engine::Gui::Canvas>();
        canvas.SetScaleWithScreenHeight(false);
        canvas.SetSortOrder(sortOrder);
        return canvas;
    }
    /// An object with a rect at pixels (x, y, width, height) from its parent's bottom-left corner.
    Engine::Object& MakeRect(const std::string& name, Engine::Object& parent, float x, float y, float w, float h) {
        Engine::Object& o = Make(name, &parent);
        auto& rect = o.AddComponent<Engine::Gui::RectTransform>();
        rect.SetAnchors(Vector2(0.0f), Vector2(0.0f));
        rect.SetPivot(Vector2(0.0f));
        rect.SetAnchoredPosition(Vector2(x, y));
        rect.SetSizeDelta(Vector2(w, h));
        return o;
    }
    /// The same with an image that pointer rays hit.
    Engine::Object& MakeBox(const std::string& name, Engine::Object& parent, float x, float y, float w, float h) {
        Engine::Object& o = MakeRect(name, parent, x, y, w, h);
        o.AddComponent<Engine::Gui::Image>();
        return o;
    }
    /// The name of the topmost object under a pixel, or "" for none.
    std::string HitAt(Vector2 p) {
        Engine::Gui::RaycastResult hit = Events().Raycast(p);
        return hit.IsValid() ? hit.object->Name() : std::string();
    }

    /// Presses the mouse at `at` now and releases it at `to` after `frames` frames of moving.
    void MouseDrag(Vector2 at, Vector2 to, int frames = 1) { Keys().Drag(at, to, frames); }

    std::vector<std::string> journal;

private:
    std::unique_ptr<Engine::InputSystem> input_;
    std::unique_ptr<Engine::ScriptedInput> keys_;
    std::unique_ptr<Engine::Gui::EventSystem> events_;
};

} // namespace Halvex::Tests
