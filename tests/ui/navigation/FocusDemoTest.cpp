// A small demonstration screen driven end to end: two tab categories, a scroll view of twenty
// buttons, a slider, a toggle and a selector, played by the scripted gamepad, then the scripted
// keyboard, then the mouse and a touch. Under Xvfb it is drawn by OpenGL and a screenshot
// shows the focus ring (HALVEX_SCREENSHOT_DIR keeps it); without a display it runs on the
// null renderer.

#include "content/ui/UIBuilders.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/Mask.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollView.h"
#include "engine/gui/Scrollbar.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Text.h"
#include "engine/gui/Toggle.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "tests/support/OffscreenGl.h"
#include "tests/ui/gamepadinput/FocusWorld.h"
#include "ui/InteractiveUIElement.h"
#include "ui/Panel.h"
#include "ui/Selector.h"
#include "ui/gamepadinput/SnapLayer.h"
#include "ui/navigation/NavigationCategory.h"
#include "ui/navigation/NavigationGamepadInput.h"
#include "ui/navigation/NavigationManager.h"
#include "ui/navigation/NavigationMember.h"
#include "ui/utilities/InteractiveSlider.h"
#include "ui/utilities/InteractiveToggle.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using namespace Content::UIBuild;
using Engine::Object;
using Engine::Vector2;
using UI::InteractiveUIElement;

// Builds a two-tab screen in code and plays it through in a single test, where each input device
// takes over the focus, slider value and selected tab that the one before it left behind. SetUp
// opens the renderer if there is one, then the event system, then the screen. The test pushes
// scripted input, steps the world, and reads the outcome from the focus manager's current element,
// the widgets' values and the list of clicked names. The steps between input and check matter,
// because focus, scrolling and panels need frames to catch up.
constexpr Engine::Color BUTTON{0.169f, 0.290f, 0.400f, 1.0f}; // #2B4A66

// Owns only the renderer and the event system; the raw pointers refer to components of the world's
// objects and are filled in by Build.
class FocusDemo : public FocusWorld {
protected:
    void SetUp() override {
        std::string error;
        render_ = Tests::OpenOffscreenGl(World(), 1280, 720, &error);
        // Without a display render_ stays null; the camera is then left out, and the test skips
        // its pixel check.
        if (render_) {
            Object& cam = Make("Background");
            auto& c = cam.AddComponent<Engine::Camera>();
            c.SetClearMode(Engine::CameraClear::SolidColor);
            c.SetBackgroundColor(BACKGROUND);
        }
        events_ = std::make_unique<Engine::Gui::EventSystem>(World(), &System());
        Build();
    }
    void TearDown() override {
        // Both were made from World(), so they go before the base class takes the world down.
        events_.reset();
        render_.reset();
        FocusWorld::TearDown();
    }

    // The name serves as object name, label and click entry, so Focused and clicks can be compared
    // with the same string. Names of focusable elements must therefore differ.
    InteractiveUIElement& Button(const std::string& name, Object& parent, Vector2 size, Vector2 offset) {
        Object& o = Centred(name, parent, size, offset);
        Fill(o, BUTTON);
        Object& label = Stretched("Label", o);
        Label(label, name, 36.0f, TEXT);
        auto& e = o.AddComponent<InteractiveUIElement>();
        // The name is captured by value because the parameter is gone by the time a click comes.
        // Callers may add further listeners to the returned element, as Back and Next do.
        e.onClick.AddListener([this, name] { clicks.push_back(name); });
        return e;
    }
    // Contents belong under the returned panel's canvasGroup object, not under the host, as Build
    // does for both tabs.
    UI::Panel& SubPanel(const std::string& name, Object& parent) {
        Object& host = Stretched(name, parent);
        auto& p = host.AddComponent<UI::Panel>();
        PanelScreen(p);
        return p;
    }

    void Build() {
        Object& canvas = Canvas("Demo", 10);
        // Kept inactive until the last line of Build, so that no component on it runs with its
        // fields half set.
        canvas.SetActive(false);
        Object& host = Stretched("DemoScreen", canvas);
        screen = &host.AddComponent<UI::Panel>();
        Object& group = PanelScreen(*screen).GetObject();
        auto& layer = host.AddComponent<UI::GamepadInput::SnapLayer>();
        layer.targetPanel = screen;
        layer.layer = 1;

        UI::Panel& list = SubPanel("ListPanel", group);
        Object& listGroup = list.canvasGroup->GetObject();
        Object& view = Centred("List", listGroup, {800.0f, 600.0f}, {0.0f, -60.0f});
        Fill(view, SURFACE);
        view.AddComponent<Engine::Gui::Mask>();
        scroll = &view.AddComponent<Engine::Gui::ScrollView>();
        Object& contentObject = Object::Create("Content", &view);
        content = &contentObject.AddComponent<Engine::Gui::RectTransform>();
        // Anchored at the view's middle: the focus brings its element there.
        content->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
        content->SetPivot({0.5f, 1.0f});
        // Twenty buttons at a pitch of 110 make 2200.
        content->SetSizeDelta({0.0f, 2200.0f});
        // With the pivot at its top and the anchor at the view's middle, 300 up is half the view's
        // height of 600, so the list starts with its top at the view's top.
        content->SetAnchoredPosition({0.0f, 300.0f});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->SetMovement(Engine::Gui::ScrollView::MovementType::Clamped);
        for (int i = 0; i < 20; ++i) {
            // Offsets count from the content's centre: Button0 sits at 1100 - 55 = 1045 and
            // Button19 at 1045 - 2090 = -1045, which leaves 5 units free beyond the first and the
            // last 100-high button.
            buttons.push_back(&Button("Button" + std::to_string(i), contentObject, {700.0f, 100.0f},
                                      {0.0f, 1100.0f - 55.0f - 110.0f * i}));
        }
        // The view's right edge is at 400 and the bar's left edge at 410, so they do not overlap.
        Object& bar = Centred("Bar", listGroup, {20.0f, 600.0f}, {420.0f, -60.0f});
        Fill(bar, SECONDARY_TEXT);
        auto& scrollbar = bar.AddComponent<Engine::Gui::Scrollbar>();
        scrollbar.SetDirection(Engine::Gui::Scrollbar::Direction::BottomToTop);
        scroll->SetVerticalScrollbar(&scrollbar);

        UI::Panel& settings = SubPanel("SettingsPanel", group);
        Object& settingsGroup = settings.canvasGroup->GetObject();
        Object& sliderObject = Centred("Slider", settingsGroup, {600.0f, 40.0f}, {0.0f, 250.0f});
        Fill(sliderObject, BUTTON);
        Object& fill = Stretched("Fill", sliderObject);
        Fill(fill, ACCENT);
        slider = &sliderObject.AddComponent<Engine::Gui::Slider>();
        slider->fillRect = fill.GetComponent<Engine::Gui::RectTransform>();
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(10.0f);
        // Values move in whole steps from 5 within 0 to 10, which leaves the test room to raise
        // the slider with the gamepad and again with the keyboard.
        slider->SetWholeNumbers(true);
        slider->SetValue(5.0f);
        sliderObject.AddComponent<UI::Utilities::InteractiveSlider>().slider = slider;
        Object& toggleObject = Centred("Toggle", settingsGroup, {400.0f, 80.0f}, {0.0f, 100.0f});
        Fill(toggleObject, BUTTON);
        Object& check = Centred("Check", toggleObject, {60.0f, 60.0f}, {-150.0f, 0.0f});
        Fill(check, GOOD_COLOUR);
        toggle = &toggleObject.AddComponent<Engine::Gui::Toggle>();
        toggle->graphic = check.GetComponent<Engine::Gui::Image>();
        toggleObject.AddComponent<UI::Utilities::InteractiveToggle>().Toggle = toggle;
        Object& selectorObject = Centred("Selector", settingsGroup, {300.0f, 100.0f}, {300.0f, -50.0f});
        selector = &selectorObject.AddComponent<UI::Selector>();
        selector->Max = 3;
        auto& value = Label(selectorObject, "0", 48.0f, TEXT);
        // The reference stays good after Build returns, since it names the Text component on
        // selectorObject and not a local.
        selector->OnSelectionUpdate.AddListener([&value](int i) { value.SetText(std::to_string(i)); });
        Button("Back", settingsGroup, {160.0f, 100.0f}, {-250.0f, -50.0f}).onClick.AddListener([this] { selector->Back(); });
        // Next stands at x = 0, straight below the toggle, so pushing down from the toggle reaches
        // it and not Back at -250. A press runs both listeners: one logs the click, the other
        // moves the selector.
        Button("Next", settingsGroup, {160.0f, 100.0f}, {0.0f, -50.0f}).onClick.AddListener([this] { selector->Next(); });

        Object& tabs = Centred("Tabs", group, {1000.0f, 100.0f}, {0.0f, 440.0f});
        for (int i = 0; i < 2; ++i) {
            Object& tab = Centred(i == 0 ? "ListTab" : "SettingsTab", tabs, {480.0f, 100.0f}, {i == 0 ? -250.0f : 250.0f, 0.0f});
            Fill(tab, BUTTON);
            Object& label = Stretched("Label", tab);
            Label(label, i == 0 ? "LIST" : "SETTINGS", 36.0f, TEXT);
            tab.AddComponent<UI::Navigation::NavigationMember>();
        }
        tabGroup = &tabs.AddComponent<UI::Navigation::NavigationManager>();
        tabGroup->selectOnAwake = 0;
        tabGroup->snapOnSelection = true;
        tabs.AddComponent<UI::Navigation::NavigationGamepadInput>();
        auto& category = tabs.AddComponent<UI::Navigation::NavigationCategory>();
        category.navigationManager = tabGroup;
        // The order must match that of the tabs made above: index 0 is the list, index 1 the
        // settings.
        category.panels = {&list, &settings};
        listPanel = &list;
        settingsPanel = &settings;
        canvas.SetActive(true);
    }

    bool Focused(const std::string& name) const {
        // Nothing may be pointed at, or the pointed element may have no object; both count as not
        // focused.
        UI::GamepadInput::ISnappable* s = manager->CurrentPointed();
        return s != nullptr && s->gObject() != nullptr && s->gObject()->Name() == name;
    }
    std::string FocusName() const {
        UI::GamepadInput::ISnappable* s = manager->CurrentPointed();
        return s != nullptr && s->gObject() != nullptr ? s->gObject()->Name() : "none";
    }
    /// Holds `path` pushed (a stick value or a key) until `name` has the focus, then lets go.
    bool HoldUntil(const std::function<void(bool)>& hold, const std::string& name) {
        hold(true);
        // The result is taken while the input is still held, with at most 600 tries. The input is
        // let go even on failure, so it cannot leak into the next check.
        const bool reached = RunUntil([&] { return Focused(name); }, 600);
        hold(false);
        Step(2);
        return reached;
    }
    void Tap(const char* path) {
        Keys().Press(path);
        // Frames must run between press and release, or the key would be up again before anything
        // read it.
        Step(2);
        Keys().Release(path);
        Step(2);
    }
    // The value stays until it is set again, so a caller has to send zero to let go of the stick.
    void Stick(Vector2 v) {
        Keys().Set("<Gamepad>/leftStick", v);
        Step();
    }
    // World position is used directly as the pointer position, so the element must have stopped
    // scrolling before a click is aimed at it.
    Vector2 ScreenOf(const InteractiveUIElement& e) const {
        const Engine::Vector3 p = e.GetObject().GetComponent<Engine::Gui::RectTransform>()->WorldPosition();
        return Vector2(p.x, p.y);
    }
    bool InsideView(const InteractiveUIElement& e) const {
        const auto corners = scroll->GetObject().GetComponent<Engine::Gui::RectTransform>()->WorldCorners();
        const Vector2 p = ScreenOf(e);
        // Corner 0 is the bottom left and corner 1 the top left. Only the button's centre counts,
        // so a button cut by the view's edge is still inside if its middle is.
        return p.y > corners[0].y && p.y < corners[1].y;
    }

    static constexpr Engine::Color GOOD_COLOUR{0.235f, 0.796f, 0.498f, 1.0f};

    std::unique_ptr<Engine::RenderSystem> render_;
    std::unique_ptr<Engine::Gui::EventSystem> events_;
    UI::Panel* screen = nullptr;
    UI::Panel* listPanel = nullptr;
    UI::Panel* settingsPanel = nullptr;
    Engine::Gui::ScrollView* scroll = nullptr;
    Engine::Gui::RectTransform* content = nullptr;
    std::vector<InteractiveUIElement*> buttons;
    Engine::Gui::Slider* slider = nullptr;
    Engine::Gui::Toggle* toggle = nullptr;
    UI::Selector* selector = nullptr;
    UI::Navigation::NavigationManager* tabGroup = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(FocusDemo, DrivenByGamepadThenKeyboardThenMouseAndTouch) {
    UsePad();
    screen->Appear();
    Step(30);
    ASSERT_TRUE(manager->IsEnabled());
    ASSERT_TRUE(Focused("ListTab")) << FocusName();
    ASSERT_TRUE(listPanel->IsActive());

    // Gamepad: down the list to its last button; the scroll view follows.
    ASSERT_TRUE(HoldUntil([this](bool on) { Stick(on ? Vector2(0.0f, -1.0f) : Vector2(0.0f)); }, "Button19"))
        << FocusName();
    // The focus arrives before the scrolling is done; these frames let the list settle.
    Step(90);
    EXPECT_TRUE(InsideView(*buttons[19])) << "the last button scrolled into view";
    EXPECT_FALSE(InsideView(*buttons[0]));
    if (render_) {
        Step(2);
        Engine::Image shot = render_->CaptureScreen();
        if (const char* dir = std::getenv("HALVEX_SCREENSHOT_DIR")) {
            shot.SavePng(std::string(dir) + "/focus_demo.png");
        }
        // The ring's top edge, just above the focused button's middle.
        const auto corners = buttons[19]->GetObject().GetComponent<Engine::Gui::RectTransform>()->WorldCorners();
        const int x = static_cast<int>((corners[0].x + corners[2].x) * 0.5f);
        const int y = static_cast<int>(corners[2].y + 2.0f);
        // Interface y counts up from the bottom and image rows down from the top, so with a height
        // of 720 a y of 700 is row 19. The tolerance of 16 per channel leaves room for blending at
        // the ring's edge.
        const Engine::Color32 ring = shot.At(x, 719 - y);
        EXPECT_NEAR(242, ring.r, 16);
        EXPECT_NEAR(194, ring.g, 16);
        EXPECT_NEAR(48, ring.b, 16);
    }
    Tap("<Gamepad>/buttonSouth");
    // Comparing the whole list also shows that passing over the other buttons clicked none of
    // them.
    EXPECT_EQ((std::vector<std::string>{"Button19"}), clicks);

    // A shoulder button changes the tab; the settings take the focus down from it.
    Tap("<Gamepad>/rightShoulder");
    Step(20);
    EXPECT_EQ(1, tabGroup->CurrentIndex());
    EXPECT_TRUE(settingsPanel->IsActive());
    EXPECT_FALSE(listPanel->IsActive());
    ASSERT_TRUE(HoldUntil([this](bool on) { Stick(on ? Vector2(0.0f, -1.0f) : Vector2(0.0f)); }, "Slider"))
        << FocusName();
    Stick({1.0f, 0.0f});
    Step(20);
    Stick({0.0f, 0.0f});
    const float stepped = slider->Value();
    // From 5, at least two whole steps in twenty frames: a held stick repeats. Sideways input goes
    // to the slider and the focus stays on it, as checked below.
    EXPECT_GE(stepped, 7.0f);
    Step(30);
    EXPECT_EQ(stepped, slider->Value()) << "the slider stops on release";
    EXPECT_TRUE(Focused("Slider"));
    ASSERT_TRUE(HoldUntil([this](bool on) { Stick(on ? Vector2(0.0f, -1.0f) : Vector2(0.0f)); }, "Toggle"));
    const bool wasOn = toggle->IsOn();
    Tap("<Gamepad>/buttonSouth");
    // Compared with the state before the press, so the toggle's starting value does not matter.
    EXPECT_NE(wasOn, toggle->IsOn());
    ASSERT_TRUE(HoldUntil([this](bool on) { Stick(on ? Vector2(0.0f, -1.0f) : Vector2(0.0f)); }, "Next"));
    Tap("<Gamepad>/buttonSouth");
    EXPECT_EQ(1, selector->CurrentSelected());
    EXPECT_EQ((std::vector<std::string>{"Button19", "Next"}), clicks);
    // Emptied so that the counts below start with the keyboard.
    clicks.clear();

    // Keyboard: up through the settings (the slider steps with the arrow keys) to the list tab,
    // Enter selects it, and down again to the last button.
    auto key = [this](const char* path) {
        // Turns a key path into the hold function HoldUntil expects: true presses, false releases,
        // each followed by a frame.
        return [this, path](bool on) {
            if (on) {
                Keys().Press(path);
            } else {
                Keys().Release(path);
            }
            Step();
        };
    };
    ASSERT_TRUE(HoldUntil(key("<Keyboard>/upArrow"), "Toggle")) << FocusName();
    EXPECT_TRUE(manager->IsEnabled()) << "keyboard focuses";
    ASSERT_TRUE(HoldUntil(key("<Keyboard>/upArrow"), "Slider")) << FocusName();
    const float before = slider->Value();
    Keys().Press("<Keyboard>/rightArrow");
    Step(8);
    Keys().Release("<Keyboard>/rightArrow");
    Step(20);
    // This needs the gamepad part to have left the slider below its maximum of 10. Only a rise is
    // asked for, since the number of repeats in eight frames is not fixed here.
    EXPECT_GT(slider->Value(), before);
    const float held = slider->Value();
    Step(20);
    EXPECT_EQ(held, slider->Value());
    ASSERT_TRUE(HoldUntil(key("<Keyboard>/upArrow"), "ListTab")) << FocusName();
    // Reaching the tab only focuses it; the settings stay selected until this press.
    Tap("<Keyboard>/enter");
    Step(20);
    EXPECT_EQ(0, tabGroup->CurrentIndex());
    EXPECT_TRUE(listPanel->IsActive());
    ASSERT_TRUE(HoldUntil(key("<Keyboard>/downArrow"), "Button19")) << FocusName();
    Tap("<Keyboard>/enter");
    EXPECT_EQ((std::vector<std::string>{"Button19"}), clicks);

    // Mouse: the same button clicks by pointer; a touch turns the focus system off and still
    // presses; the mouse brings it back and picks the other tab.
    Step(90);
    Keys().Click(ScreenOf(*buttons[19]));
    Step(3);
    // One click from Enter and one from the mouse.
    EXPECT_EQ(2u, clicks.size());
    EXPECT_TRUE(manager->IsEnabled());
    // A different button from the mouse's, so that the last entry tells the touch's click from the
    // one before.
    const Vector2 at = ScreenOf(*buttons[18]);
    Keys().Touch(0, at);
    Step(2);
    Keys().ReleaseTouch(0);
    Step(2);
    EXPECT_FALSE(manager->IsEnabled());
    EXPECT_FALSE(manager->gamepadCursorPanel->IsActive());
    // Stops here if the touch did not click, since the next line reads the last entry.
    ASSERT_EQ(3u, clicks.size());
    EXPECT_EQ("Button18", clicks.back());
    auto* settingsTab = tabGroup->Members()[1].Get();
    // One click does both: it turns the focus system on again and selects the tab under it,
    // without a first click being lost on waking it.
    Keys().Click(ScreenOf(*settingsTab));
    Step(20);
    EXPECT_TRUE(manager->IsEnabled());
    EXPECT_EQ(1, tabGroup->CurrentIndex());
    EXPECT_TRUE(settingsPanel->IsActive());
}

} // namespace
} // namespace Halvex::Tests
