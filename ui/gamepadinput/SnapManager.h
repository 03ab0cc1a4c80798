#pragma once
/// The gamepad and keyboard focus system: 32 priority layers of focusable elements, of which
/// only the highest that holds anything is navigable, and the per-frame movement of the focus.
///
/// Registration (`Register`, `UnRegister`, `AutoSnap`) works on the static layer store and on
/// the live instance. `Register` and `UnRegister` are fire-and-forget: they run synchronously
/// up to their first wait, so a registration made in a panel's appearing hook has its elements
/// in the layer before the hook returns, while the automatic focus may follow frames later.
///
/// Every continuation after a wait checks that the manager still lives and that the layer it
/// works on is still the active one, so a stale retry never focuses a covered screen. A retry
/// that gives up reports failure.
///
/// The per-frame half listens to "Navigate" and "Submit" of the "UI" map of player 0 and runs
/// only while allowed and while the player's control scheme can focus (keyboard and pads; not
/// touch). Directional moves pick the candidate with the best score of screen angle and
/// distance through the UI camera; each focus change holds off the next move by a time that
/// grows with the distance moved. Times are scaled game time, so in pause the cursor and the
/// scroll view stand still and each push moves once.

#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "framework/utilities/SceneObjectSingleton.h"
#include "ui/gamepadinput/ISnappable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Engine {
class Camera;
class InputCallbackContext;
class Object;
namespace Gui {
class RectTransform;
class ScrollView;
} // namespace Gui
} // namespace Engine

namespace Halvex::Input {
class InputListener;
}

namespace Halvex::UI::GamepadInput {

class SnapScrollViewExtension;

class SnapManager : public Halvex::Utilities::SceneObjectSingleton<SnapManager> {
public:
    SnapManager();
    ~SnapManager() override;
    using SnappableRef = Engine::Ref<ISnappable>;

    static constexpr int MAX_LAYERS = 32;
    static constexpr float SNAP_FOR_SECONDS = 2.0f;
    static constexpr float SNAP_SPEED = 10.0f;
    static constexpr float CURSOR_SNAP_SPEED = 10.0f;
    /// Rounds of the automatic focus's wait for a focusable element.
    static constexpr int AUTO_SNAP_TRIES = 1000;

    class LAYER {
    public:
        std::vector<SnappableRef> List;
        bool IsEnabled = false;
        int layer = 0;

        ISnappable* LastPointed() const { return m_LastPointed.Get(); }
        /// Logs "LastPointed on layer {0} assigned {1}".
        void SetLastPointed(ISnappable* snappable);
        bool Contains(const ISnappable* snappable) const;
        void ClearLastPointed() { m_LastPointed = SnappableRef(); }

    private:
        SnappableRef m_LastPointed;
    };

    // Editor fields -------------------------------------------------------------------------
    bool debugActiveLayer = false;
    bool debugger = false;
    /// Shown exactly while the system runs.
    Engine::Ref<Engine::Object> gamepadCursorPanel;
    /// The cursor graphic that follows the focused element.
    Engine::Ref<Engine::Gui::RectTransform> gamepadCursor;
    /// When above 0, the cursor takes the focused element's size plus this margin on each
    /// side (a ring around it); 0 keeps the cursor's own size.
    float cursorRingWidth = 0.0f;
    float snapFrequencyByDistance = 0.00015f;
    float minSnapFrequency = 0.1f;
    float maxSnapFrequency = 0.5f;
    float minInputMagnitude = 0.2f;
    float distanceOrAnglePower = 0.5f;
    float minSnapAngle = 60.0f;

    // Registration (static, on the live instance) -----------------------------------------
    /// Empties the store and makes the 32 layers again, all disabled; the live instance loses
    /// its focused element and its active layer goes back to 0.
    static void Clear();
    /// Allows or forbids the system on the live instance; nothing without one.
    static void Enable();
    static void Disable();
    /// Adds `snappables` to `layer` (once each), makes the layer navigable and tries the
    /// `snapRightAway` entries in order as the first focus. A key outside 0-31 is an error.
    static void Register(const std::vector<SnappableRef>& snappables, int layer,
                         const std::vector<SnappableRef>& snapRightAway);
    /// Removes `snappables` from `layer`; an emptied layer is disabled. With `updateSnap`,
    /// destroyed elements are dropped and the focus moves to the layer now active.
    static void UnRegister(const std::vector<SnappableRef>& snappables, int layer, bool updateSnap);
    /// Focuses `snapTo` (when it is in the active layer and focusable, or `force`), or without
    /// a target the active layer's last focused element, or the one nearest the pointer.
    /// True when it focused something.
    static Engine::Task<bool> AutoSnap(SnappableRef snapTo, bool force);
    /// The layer store; keys 0-31 after `Clear`.
    static std::map<std::uint8_t, LAYER>& Layers();
    static LAYER* FindLayer(int key);

    // Instance --------------------------------------------------------------------------------
    bool IsAllowed() const { return isAllowed; }
    /// Running now (allowed and a focus-capable scheme).
    bool IsEnabled() const { return m_isEnabled; }
    bool IsInLayer(const ISnappable* snappable) const;
    bool IsActiveLayer(int layerId) const { return layerId == activeLayer; }
    std::uint8_t ActiveLayer() const { return activeLayer; }
    ISnappable* CurrentPointed() const { return currentPointed.Get(); }
    std::uint8_t CurrentPointedLayer() const { return currentPointedLayer; }
    Engine::Vector2 CurrentPointerPosition() const { return currentPointerPosition; }
    Engine::Vector2 CurrentPointerDirection() const { return currentPointerDirection; }
    float NextSnap() const { return nextSnap; }
    Engine::Gui::ScrollView* FollowedScrollView() const;
    Engine::Vector2 SnappingTarget() const { return snappingTarget; }

    /// The camera of the scene's UI camera, or null.
    static Engine::Camera* UICameraOf();
    /// The screen point of a world position of an element: screen-space canvases place their
    /// elements in pixels; a world-space element is projected through `camera`.
    static Engine::Vector2 ScreenPoint(Engine::Camera* camera, const ISnappable& snappable);
    /// Whether a control scheme name takes the focus.
    static bool IsFocusScheme(const std::string& scheme);
    /// The search score of a candidate at screen point `candidate` for a push `direction` from
    /// `from`: below 0 when rejected.
    float Score(Engine::Vector2 from, Engine::Vector2 candidate, Engine::Vector2 direction) const;
    /// The hold-off after moving `pixels`.
    float HoldOff(float pixels) const;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SetIsEnabled(bool enabled);
    static void UpdateActiveLayer();
    static void FixNulls();
    static Engine::Task<> RegisterTask(std::vector<SnappableRef> snappables, int layer,
                                       std::vector<SnappableRef> snapRightAway);
    static Engine::Task<> UnRegisterTask(std::vector<SnappableRef> snappables, int layer, bool updateSnap);
    void Snap(float time, Engine::Camera* camera, ISnappable& target);
    bool OnNavigate(const Engine::InputCallbackContext& context);
    bool OnSubmit(const Engine::InputCallbackContext& context);
    void FollowScroll(float time);
    void FollowCursor(Engine::Camera* camera);
    void Search(float time, Engine::Camera* camera);
    /// When its screen has switched the focused element off (a picker's unlock button once the
    /// team is unlocked), the focus goes to the nearest element of the layer still shown, so the
    /// ring never frames an empty place and a press reaches a button that is there.
    void LeaveHiddenFocus(float time, Engine::Camera* camera);
    void LogActiveLayer();
    /// The focus went without `OnSnapLeft` (a removal or a clear).
    void DropFocus();

    bool isAllowed = true;
    bool m_isEnabled = false;
    SnappableRef currentPointed;
    std::uint8_t currentPointedLayer = 0;
    Engine::Vector2 currentPointerPosition{0.0f};
    Engine::Vector2 currentPointerDirection{0.0f};
    std::unique_ptr<Input::InputListener> inputListener;
    float nextSnap = 0.0f;
    std::uint8_t activeLayer = 0;
    Engine::Ref<Engine::Gui::ScrollView> scrollRect;
    Engine::Ref<SnapScrollViewExtension> scrollRectExtension;
    Engine::Ref<SnapScrollViewExtension> scrollHorizontalBarExtension;
    Engine::Ref<SnapScrollViewExtension> scrollVerticalBarExtension;
    Engine::Vector2 snappingTarget{0.0f};
    float snapFor = 0.0f;
};

} // namespace Halvex::UI::GamepadInput
