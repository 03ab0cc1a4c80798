#include "framework/input/InputMobile.h"

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenStick.h"
#include "engine/prefs/Prefs.h"
#include "framework/input/GameInput.h"
#include "match/MatchManager.h"

namespace Halvex::Input {

namespace {

Engine::Ref<InputMobile>& InstanceSlot() {
    static Engine::Ref<InputMobile> instance;
    return instance;
}

void Show(const Engine::Ref<Engine::Object>& object, bool shown) {
    if (Engine::Object* o = object.Get(); o != nullptr && o->IsActive() != shown) {
        o->SetActive(shown);
    }
}

} // namespace

std::function<bool()> InputMobile::AdLoadPanelIsOpened;

InputMobile* InputMobile::Instance() {
    return InstanceSlot().Get();
}

void InputMobile::OnCreate() {
    InstanceSlot() = Self<InputMobile>();
}

InputMobile* InputMobile::Init() {
    if (InputMobile* live = Instance()) {
        return live;
    }
    if (!Engine::ObjectTemplates::Contains(TEMPLATE_PATH)) {
        Engine::ObjectTemplates::Register(TEMPLATE_PATH, &InputMobile::BuildTemplate);
    }
    Engine::Object* root = Engine::Instantiate(TEMPLATE_PATH);
    if (root == nullptr) {
        return nullptr;
    }
    if (Engine::World* world = Engine::World::Active()) {
        world->MarkPersistent(*root);
    }
    return Instance();
}

void InputMobile::OnUpdate() {
    using MatchEngine::MatchManager;
    MatchManager* manager = MatchManager::Current();
    const bool matchMap = GameInput::ActiveMap() == MATCH_ENGINE_ACTION_MAP;
    const bool adPanelOpen = AdLoadPanelIsOpened && AdLoadPanelIsOpened();
    // Either key: a tutorial that ended before its first step was stored must not keep the
    // controls hidden for good.
    const bool tutorialBegun =
        Engine::Prefs::HasKey(FIRST_TUT_STEP_KEY) || Engine::Prefs::HasKey(TUT_FINISHED_KEY);
    const bool cancelShown = manager != nullptr && matchMap && !adPanelOpen;
    Show(canvas, cancelShown && manager->UserTeam.IsAlive() && tutorialBegun);
    Show(cancelButton, cancelShown);
}

Engine::Routine InputMobile::TurnbtnTutState(bool state) {
    const Engine::Ref<InputMobile> self = Self<InputMobile>();
    co_await Engine::WaitForSeconds{TUTORIAL_DELAY_SECONDS};
    Engine::Prefs::SetInt(FIRST_TUT_STEP_KEY, 1);
    InputMobile* mobile = self.Get();
    if (mobile == nullptr || Engine::Prefs::HasKey(TUT_FINISHED_KEY)) {
        co_return;
    }
    for (const auto& button : mobile->noninteractbtn) {
        if (Engine::OnScreenButton* b = button.Get()) {
            b->SetInteractable(state);
        }
    }
    if (!state) {
        Show(mobile->HandIcon, true);
    }
}

void InputMobile::TurnbtnTutStateON() {
    InputMobile* mobile = Instance();
    if (mobile == nullptr) {
        return;
    }
    for (const auto& button : mobile->noninteractbtn) {
        if (Engine::OnScreenButton* b = button.Get()) {
            b->SetInteractable(true);
        }
    }
    Show(mobile->HandIcon, false);
}

Engine::Object& InputMobile::BuildTemplate() {
    Engine::Object& root = Engine::Object::Create(TEMPLATE_PATH);
    InputMobile& mobile = root.AddComponent<InputMobile>();

    Engine::Object& canvasObject = Engine::Object::Create("Canvas", &root);
    canvasObject.SetActive(false);
    mobile.canvas = canvasObject.Self();

    Engine::Object& stick = Engine::Object::Create("Stick", &canvasObject);
    stick.AddComponent<Engine::OnScreenStick>().SetControlPath("<XInputController>/leftStick");

    struct ButtonLayout {
        const char* name;
        const char* path;
        bool locked;
    };
    for (const ButtonLayout& layout :
         {ButtonLayout{"ChangePlayer", "<Keyboard>/q", true}, ButtonLayout{"Pass", "<Keyboard>/s", false},
          ButtonLayout{"TackleCross", "<Keyboard>/a", true}, ButtonLayout{"Shoot", "<Keyboard>/d", true},
          ButtonLayout{"Pause", "<Keyboard>/escape", true}, ButtonLayout{"TacticHigh", "<Keyboard>/x", true},
          ButtonLayout{"TacticLow", "<Keyboard>/z", true},
          ButtonLayout{"ThroughtPass", "<Keyboard>/w", true}}) {
        Engine::Object& object = Engine::Object::Create(layout.name, &canvasObject);
        auto& button = object.AddComponent<Engine::OnScreenButton>();
        button.SetControlPath(layout.path);
        if (layout.locked) {
            mobile.noninteractbtn.push_back(Engine::Ref<Engine::OnScreenButton>(&button));
        }
    }

    Engine::Object& hand = Engine::Object::Create("HandIcon", &canvasObject);
    hand.SetActive(false);
    mobile.HandIcon = hand.Self();

    Engine::Object& cancel = Engine::Object::Create("CancelButton", &root);
    cancel.AddComponent<Engine::OnScreenButton>().SetControlPath("<Keyboard>/escape");
    cancel.SetActive(false);
    mobile.cancelButton = cancel.Self();
    return root;
}

} // namespace Halvex::Input
