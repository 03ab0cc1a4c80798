/*
 * Builds and runs the on-screen touch controls for a match. Init registers the template once,
 * instantiates it and returns the instance that OnCreate stored in a shared slot. OnUpdate then
 * decides each frame whether the controls and the back button show, from the match manager, the
 * action map, the ad hook and the stored tutorial keys. The two tutorial methods lock or unlock
 * the buttons listed in `noninteractbtn` and show or hide the hand.
 */
#include "framework/input/InputMobile.h"

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/Image.h"
#include "engine/gui/OnScreenControlInput.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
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
    // Acts only on a change, so calling it every frame does not repeat SetActive; a null object is
    // skipped.
    if (Engine::Object* o = object.Get(); o != nullptr && o->IsActive() != shown) {
        o->SetActive(shown);
    }
}

} // namespace

// Optional hook: OnUpdate tests it before the call, since calling an empty std::function throws.
// Unset counts as no panel open.
std::function<bool()> InputMobile::AdLoadPanelIsOpened;

InputMobile* InputMobile::Instance() {
    return InstanceSlot().Get();
}

void InputMobile::OnCreate() {
    // The newest instance takes the slot, replacing whatever was there.
    InstanceSlot() = Self<InputMobile>();
}

InputMobile* InputMobile::Init() {
    if (InputMobile* live = Instance()) {
        return live;
    }
    // Init can run again once an earlier instance is gone, while the template is still registered.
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
    // Read back from the slot, so this depends on OnCreate having run during Instantiate.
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
    // The shared condition for both parts. The controls also need a living user team and a begun
    // tutorial, so the back button can show without them.
    const bool cancelShown = manager != nullptr && matchMap && !adPanelOpen;
    // `cancelShown` must come first: it is false for a null manager, which keeps `UserTeam` from
    // being read through null.
    Show(canvas, cancelShown && manager->UserTeam.IsAlive() && tutorialBegun);
    Show(cancelButton, cancelShown);
}

Engine::Routine InputMobile::TurnbtnTutState(bool state) {
    // Taken before the wait because the object may be destroyed meanwhile; after it, members are
    // reached only through this reference.
    const Engine::Ref<InputMobile> self = Self<InputMobile>();
    co_await Engine::WaitForSeconds{TUTORIAL_DELAY_SECONDS};
    // Stored even if the object is gone by now. It also makes `tutorialBegun` true, so the next
    // OnUpdate may show the controls.
    Engine::Prefs::SetInt(FIRST_TUT_STEP_KEY, 1);
    InputMobile* mobile = self.Get();
    // A tutorial finished during the wait must not have its buttons locked again.
    if (mobile == nullptr || Engine::Prefs::HasKey(TUT_FINISHED_KEY)) {
        co_return;
    }
    for (const auto& button : mobile->noninteractbtn) {
        if (Engine::OnScreenButton* b = button.Get()) {
            b->SetInteractable(state);
        }
    }
    // The hand belongs to the locked state; passing true enables the buttons but leaves the hand
    // as it is.
    if (!state) {
        Show(mobile->HandIcon, true);
    }
}

// Ends the locked state at once: every listed button becomes usable and the hand goes away.
// Without an instance it does nothing.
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

namespace {

/// The look of the controls: the secondary button colour, white labels.
constexpr Engine::Color CONTROL_COLOR{0x2B / 255.0f, 0x4A / 255.0f, 0x66 / 255.0f, 0.85f};
// Each channel is a byte divided by 255: 0xF2 is 242, which gives about 0.95.
constexpr Engine::Color KNOB_COLOR{0xF2 / 255.0f, 0xC2 / 255.0f, 0x30 / 255.0f, 1.0f};
/// Above the match's other canvases: the controls must take the touches.
constexpr int CONTROLS_SORT_ORDER = 100;

// Both anchors sit on one point, so the size delta is the real size, and the centred pivot makes
// `position` the middle of the control. The pass button, 190 wide at x -152, ends 57 units from
// the right edge.
Engine::Gui::RectTransform& Place(Engine::Object& object, Engine::Vector2 anchor, Engine::Vector2 position,
                                  float size) {
    auto* rect = object.GetComponent<Engine::Gui::RectTransform>();
    if (rect == nullptr) {
        rect = &object.AddComponent<Engine::Gui::RectTransform>();
    }
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(Engine::Vector2(0.5f));
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(Engine::Vector2(size));
    return *rect;
}

/// Share of a control's width its label may take: the rest keeps the word clear of the edge.
constexpr float LABEL_WIDTH_SHARE = 0.86f;

/// A label on one line: a word too long for its control is drawn smaller rather than broken.
void Label(Engine::Object& parent, const char* text, float size) {
    // The parent must already have been through Place, because its size delta is read as its
    // width. Font style, wrapping and size are set before the text is measured.
    Engine::Object& label = Engine::Object::Create("Label", &parent);
    label.AddComponent<Engine::Gui::RectTransform>().Stretch();
    auto& t = label.AddComponent<Engine::Gui::Text>();
    t.SetText(text);
    t.SetFontStyle(Engine::FontStyle::SansBold);
    t.SetWrap(false);
    t.SetFontSize(size);
    if (const auto* rect = parent.GetComponent<Engine::Gui::RectTransform>()) {
        const float room = rect->SizeDelta().x * LABEL_WIDTH_SHARE;
        // A 150-wide button leaves 129 units for its word. A word measuring 160 at size 36 is
        // drawn at 36 * 129 / 160, about 29. The test on `room` keeps a parent without width from
        // giving size zero.
        if (const float width = t.PreferredWidth(); width > room && room > 0.0f) {
            t.SetFontSize(size * room / width);
        }
    }
    t.SetAlignment(Engine::Gui::TextAnchor::MiddleCenter);
    // Lets a touch on the word reach the control's image beneath it.
    t.SetRaycastTarget(false);
}

/// A control: an image that takes the pointer, faded while idle.
Engine::Object& Control(const char* name, Engine::Object& parent, Engine::Vector2 anchor, Engine::Vector2 position,
                        float size) {
    Engine::Object& object = Engine::Object::Create(name, &parent);
    Place(object, anchor, position, size);
    object.AddComponent<Engine::Gui::Image>().SetColor(CONTROL_COLOR);
    auto& input = object.AddComponent<Engine::Gui::OnScreenControlInput>();
    // The input component gets the group it fades; the group sits on the control itself, so the
    // label fades with the image.
    input.fade = Engine::Ref<Engine::Gui::CanvasGroup>(&object.AddComponent<Engine::Gui::CanvasGroup>());
    return object;
}

} // namespace

Engine::Object& InputMobile::BuildTemplate() {
    Engine::Object& root = Engine::Object::Create(TEMPLATE_PATH);
    InputMobile& mobile = root.AddComponent<InputMobile>();
    root.AddComponent<Engine::Gui::Canvas>().SetSortOrder(CONTROLS_SORT_ORDER);

    Engine::Object& canvasObject = Engine::Object::Create("Canvas", &root);
    canvasObject.AddComponent<Engine::Gui::RectTransform>().Stretch();
    // Starts hidden; OnUpdate shows it once its conditions hold.
    canvasObject.SetActive(false);
    mobile.canvas = canvasObject.Self();

    // Stick at the bottom-left corner, buttons at the bottom-right (reference units), every
    // control at least the safe margin (48) from the screen's edges. The columns leave room
    // between the shoot column and the pass button for the tutorial's hand, so it points at
    // pass without covering another label.
    const Engine::Vector2 bottomLeft(0.0f, 0.0f);
    const Engine::Vector2 bottomRight(1.0f, 0.0f);
    const Engine::Vector2 topRight(1.0f, 1.0f);
    // Centred at 260 with size 320, so it spans 100 to 420 units from both the left and the bottom
    // edge.
    Engine::Object& stick = Control("Stick", canvasObject, bottomLeft, Engine::Vector2(260.0f, 260.0f), 320.0f);
    stick.AddComponent<Engine::OnScreenStick>().SetControlPath("<XInputController>/leftStick");
    Engine::Object& knob = Engine::Object::Create("Knob", &stick);
    Engine::Gui::RectTransform& knobRect = Place(knob, Engine::Vector2(0.5f), Engine::Vector2(0.0f), 130.0f);
    auto& knobImage = knob.AddComponent<Engine::Gui::Image>();
    knobImage.SetColor(KNOB_COLOR);
    // The knob lies over the stick and must leave the touches to the stick's image.
    knobImage.SetRaycastTarget(false);
    stick.GetComponent<Engine::Gui::OnScreenControlInput>()->knob = Engine::Ref<Engine::Gui::RectTransform>(&knobRect);

    struct ButtonLayout {
        const char* name;
        const char* path;
        // Whether the tutorial may disable the button. Pass is the one entry with false, so it
        // stays usable while the others are locked.
        bool locked;
        const char* label;
        Engine::Vector2 anchor;
        Engine::Vector2 position;
        float size;
    };
    for (const ButtonLayout& layout : {
             ButtonLayout{"ChangePlayer", "<Keyboard>/q", true, "SWITCH", bottomRight, {-632.0f, 120.0f}, 140.0f},
             ButtonLayout{"Pass", "<Keyboard>/s", false, "PASS", bottomRight, {-152.0f, 170.0f}, 190.0f},
             ButtonLayout{"TackleCross", "<Keyboard>/a", true, "TACKLE", bottomRight, {-432.0f, 308.0f}, 150.0f},
             ButtonLayout{"Shoot", "<Keyboard>/d", true, "SHOOT", bottomRight, {-432.0f, 128.0f}, 150.0f},
             ButtonLayout{"Pause", "<Keyboard>/escape", true, "II", topRight, {-104.0f, -104.0f}, 110.0f},
             ButtonLayout{"TacticHigh", "<Keyboard>/x", true, "T+", bottomRight, {-104.0f, 560.0f}, 110.0f},
             ButtonLayout{"TacticLow", "<Keyboard>/z", true, "T-", bottomRight, {-238.0f, 560.0f}, 110.0f},
             ButtonLayout{"ThroughtPass", "<Keyboard>/w", true, "THROUGH", bottomRight, {-152.0f, 400.0f}, 150.0f}}) {
        Engine::Object& object = Control(layout.name, canvasObject, layout.anchor, layout.position, layout.size);
        auto& button = object.AddComponent<Engine::OnScreenButton>();
        button.SetControlPath(layout.path);
        Label(object, layout.label, 36.0f);
        if (layout.locked) {
            // This list is what both tutorial methods walk; a button left out of it is never
            // locked or unlocked by them.
            mobile.noninteractbtn.push_back(Engine::Ref<Engine::OnScreenButton>(&button));
        }
    }

    // The tutorial's hand points at the pass button from its left, level with its middle; it
    // takes no touches itself.
    Engine::Object& hand = Engine::Object::Create("HandIcon", &canvasObject);
    // Spans -350 to -254. The shoot column ends at -357 and the pass button begins at -247, which
    // leaves 7 units on each side; moving or resizing any of the three uses up that gap.
    Place(hand, bottomRight, Engine::Vector2(-302.0f, 170.0f), 96.0f);
    auto& handImage = hand.AddComponent<Engine::Gui::Image>();
    handImage.SetColor(KNOB_COLOR);
    handImage.SetRaycastTarget(false);
    Label(hand, "\u261E", 72.0f);
    // Hidden until TurnbtnTutState locks the buttons.
    hand.SetActive(false);
    mobile.HandIcon = hand.Self();

    // A child of the root, not of the canvas object: hiding the controls would otherwise hide the
    // back button too, and OnUpdate switches the two separately.
    Engine::Object& cancel = Control("CancelButton", root, Engine::Vector2(0.0f, 1.0f), Engine::Vector2(90.0f, -90.0f), 110.0f);
    cancel.AddComponent<Engine::OnScreenButton>().SetControlPath("<Keyboard>/escape");
    Label(cancel, "BACK", 30.0f);
    cancel.SetActive(false);
    mobile.cancelButton = cancel.Self();
    return root;
}

} // namespace Halvex::Input
