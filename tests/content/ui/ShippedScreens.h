#pragma once
/// The shipped start-up in a headless world: the framework root with its focus system, the
/// general interface it loads, the game's input on the scripted devices (player 0 on the "UI"
/// map), the pointer's event system, the null mixer and an in-memory preference store that a
/// test may fill before start-up.

#include "content/scenes/ContentScenes.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "tests/framework/input/GameInputWorld.h"
#include "tests/support/FindObject.h"
#include "ui/InteractiveUIElement.h"
#include "ui/UILoader.h"
#include "ui/gamepadinput/SnapManager.h"

#include <functional>
#include <memory>
#include <string>

namespace Halvex::Tests {

class ShippedScreens : public GameInputWorld {
protected:
    ShippedScreens() {
        auto store = std::make_unique<Engine::MemoryPreferenceStore>();
        store_ = store.get();
        Engine::Prefs::Install(std::move(store));
        Engine::Graphics::Quality().Set(Engine::QualitySettings::DEFAULT_LEVEL);
        audio = Engine::Audio::AudioSystem::Create(World(), {Engine::Audio::AudioBackendKind::Null, true});
        events_ = std::make_unique<Engine::Gui::EventSystem>(World(), &System());
        UI::GamepadInput::SnapManager::Clear();
        Player().SwitchMap("UI");
        Content::RegisterContentScenes();
    }
    void TearDown() override {
        events_.reset();
        audio.reset();
        GameInputWorld::TearDown();
        Engine::Prefs::Install(nullptr);
        Engine::Graphics::Quality().Set(Engine::QualitySettings::DEFAULT_LEVEL);
    }

    /// Starts the game's framework root and waits for the general interface; false if it never
    /// came.
    bool StartUp() {
        if (Engine::Instantiate(Content::FRAMEWORK_ROOT_TEMPLATE) == nullptr) {
            return false;
        }
        return RunUntil([] { return General() != nullptr; }, 240);
    }
    static Engine::Object* General() {
        UI::UILoader* loader = UI::UILoader::Current();
        return loader != nullptr ? loader->GeneralUILoader.CurrentInstantiated() : nullptr;
    }
    static UI::GamepadInput::SnapManager* Focus() { return UI::GamepadInput::SnapManager::Current(); }

    /// The object named `name` under `root`, inactive ones included; null if none.
    static Engine::Object* Find(Engine::Object& root, const std::string& name) { return FindObject(root, name); }
    /// The screen point of an element's centre.
    static Engine::Vector2 ScreenOf(const Engine::Object& o) {
        const Engine::Vector3 p = o.GetComponent<Engine::Gui::RectTransform>()->WorldPosition();
        return Engine::Vector2(p.x, p.y);
    }
    bool Focused(const std::string& name) const {
        UI::GamepadInput::ISnappable* s = Focus() != nullptr ? Focus()->CurrentPointed() : nullptr;
        return s != nullptr && s->gObject() != nullptr && s->gObject()->Name() == name;
    }
    std::string FocusName() const {
        UI::GamepadInput::ISnappable* s = Focus() != nullptr ? Focus()->CurrentPointed() : nullptr;
        return s != nullptr && s->gObject() != nullptr ? s->gObject()->Name() : "none";
    }
    void Tap(const char* path) {
        Keys().Press(path);
        Step(2);
        Keys().Release(path);
        Step(2);
    }
    /// Holds a key until `name` has the focus, then lets go.
    bool HoldKeyUntil(const char* path, const std::string& name) {
        Keys().Press(path);
        const bool reached = RunUntil([&] { return Focused(name); }, 600);
        Keys().Release(path);
        Step(2);
        return reached;
    }
    /// Makes the pad the current scheme.
    void UsePad() {
        Keys().Set("<Gamepad>/leftStick", Engine::Vector2(0.1f, 0.0f));
        Step();
        Keys().Set("<Gamepad>/leftStick", Engine::Vector2(0.0f, 0.0f));
        Step();
    }
    /// Holds the left stick until `name` has the focus, then lets go.
    bool StickUntil(Engine::Vector2 push, const std::string& name) {
        Keys().Set("<Gamepad>/leftStick", push);
        const bool reached = RunUntil([&] { return Focused(name); }, 600);
        Keys().Set("<Gamepad>/leftStick", Engine::Vector2(0.0f));
        Step(2);
        return reached;
    }
    float Param(const char* name) const {
        float db = 123.0f;
        EXPECT_TRUE(audio->GetParameter(name, db)) << name;
        return db;
    }
    static int Pref(const char* key) { return Engine::Prefs::GetInt(key, -99); }

    std::unique_ptr<Engine::Audio::AudioSystem> audio;
    Engine::MemoryPreferenceStore* store_ = nullptr;

private:
    std::unique_ptr<Engine::Gui::EventSystem> events_;
};

} // namespace Halvex::Tests
