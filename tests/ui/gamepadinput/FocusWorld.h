#pragma once
/// A headless world with the game's input (player 0 on the scripted devices, the "UI" map
/// current), a UI camera, and the focus manager; plus a plain focusable element at a chosen
/// screen point that records what the focus system did to it.

#include "content/ui/FocusBuilder.h"
#include "engine/core/Object.h"
#include "tests/framework/input/GameInputWorld.h"
#include "ui/gamepadinput/ISnappable.h"
#include "ui/gamepadinput/SnapManager.h"

#include <string>
#include <vector>

namespace Halvex::Tests {

class Dot : public Engine::Component, public UI::GamepadInput::ISnappable {
public:
    bool snappable = true;
    bool blockHorizontal = false;
    std::vector<std::string>* journal = nullptr;
    int snaps = 0;
    int lefts = 0;
    int clicks = 0;

    Engine::Vector3 position() const override { return GetTransform().Position(); }
    bool blockHorizontalNavigation() const override { return blockHorizontal; }
    bool isSnappable() const override { return snappable && !IsDestroyed() && IsEnabledInTree(); }
    Engine::Object* gObject() const override { return IsDestroyed() ? nullptr : &GetObject(); }
    Engine::Gui::ScrollView* OnSnap() override {
        ++snaps;
        Note("snap ");
        return nullptr;
    }
    void OnSnapLeft() override {
        ++lefts;
        Note("left ");
    }
    void OnClick() override {
        ++clicks;
        Note("click ");
    }

private:
    void Note(const char* what) {
        if (journal != nullptr) {
            journal->push_back(what + Name());
        }
    }
};

class FocusWorld : public GameInputWorld {
protected:
    using Ref = UI::GamepadInput::SnapManager::SnappableRef;

    FocusWorld() {
        UI::GamepadInput::SnapManager::Clear();
        Player().SwitchMap("UI");
        Content::BuildUICamera(nullptr);
        manager = Content::BuildFocusSystem(nullptr).GetComponent<UI::GamepadInput::SnapManager>();
    }

    /// A focusable dot at screen pixel (x, y).
    Dot& MakeDot(const std::string& name, float x, float y, Engine::Object* parent = nullptr) {
        Engine::Object& o = Make(name, parent);
        o.GetTransform().SetPosition(Engine::Vector3(x, y, 0.0f));
        Dot& d = o.AddComponent<Dot>();
        d.journal = &journal;
        return d;
    }
    /// Registers and lets the automatic focus run.
    void Register(const std::vector<Ref>& dots, int layer, const std::vector<Ref>& first = {}) {
        UI::GamepadInput::SnapManager::Register(dots, layer, first);
        Step();
    }
    /// Makes the pad the current scheme (the manager runs from the next frame).
    void UsePad() {
        Keys().Set("<Gamepad>/leftStick", Engine::Vector2(0.1f, 0.0f));
        Step();
        Keys().Set("<Gamepad>/leftStick", Engine::Vector2(0.0f, 0.0f));
        Step();
    }
    void Push(Engine::Vector2 stick) {
        Keys().Set("<Gamepad>/leftStick", stick);
        Step();
    }

    UI::GamepadInput::SnapManager* manager = nullptr;
    std::vector<std::string> journal;
};

} // namespace Halvex::Tests
