/*
 * Moves a gamepad and keyboard focus between elements kept in numbered layers, of which the
 * highest enabled one is active. Registering and unregistering recompute the active layer and may
 * run AutoSnap, which picks a focus without a stick push. The input callbacks store the push or
 * click the focused element; OnUpdate then follows the scroll view, places the cursor and searches
 * along the push. AutoSnap, Search and LeaveHiddenFocus all hand their choice to Snap, which makes
 * the change. The layers are static, and Clear must have created them before a registration can
 * succeed.
 */
#include "ui/gamepadinput/SnapManager.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/LayoutRebuilder.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/ScrollView.h"
#include "engine/gui/Scrollbar.h"
#include "engine/input/InputCallbackContext.h"
#include "engine/input/PlayerInput.h"
#include "engine/render/Camera.h"
#include "framework/input/InputListener.h"
#include "presentation/camera/UICamera.h"
#include "ui/gamepadinput/SnapScrollViewExtension.h"
#include "ui/navigation/NavigationScrollSnapper.h"
#include "ui/utilities/InteractiveInput.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Halvex::UI::GamepadInput {

// Defaulted here, where InputListener is a complete type, as deleting inputListener requires.
SnapManager::SnapManager() = default;
SnapManager::~SnapManager() = default;

namespace {

std::string NameOf(const ISnappable* s) {
    if (s == nullptr) {
        return "null";
    }
    Engine::Object* o = s->gObject();
    return o != nullptr ? o->Name() : std::string("null");
}

// An element counts as present only while both the component and its scene object are there; one
// that reports a null gObject() is treated as gone.
bool Exists(const SnapManager::SnappableRef& ref) {
    ISnappable* s = ref.Get();
    return s != nullptr && s->gObject() != nullptr;
}

} // namespace

// LAYER ---------------------------------------------------------------------------------------

void SnapManager::LAYER::SetLastPointed(ISnappable* snappable) {
    m_LastPointed = SnappableRef(snappable);
    Engine::Log::Info("LastPointed on layer {0} assigned {1}", layer, NameOf(snappable));
}

bool SnapManager::LAYER::Contains(const ISnappable* snappable) const {
    // A destroyed element's reference yields null, so without this test a search for null would
    // match any dead entry still in List.
    if (snappable == nullptr) {
        return false;
    }
    return std::any_of(List.begin(), List.end(), [snappable](const SnappableRef& r) { return r.Get() == snappable; });
}

// Store ---------------------------------------------------------------------------------------

std::map<std::uint8_t, SnapManager::LAYER>& SnapManager::Layers() {
    // Built on first use and shared by the whole process, so elements can be registered while no
    // manager is current.
    static std::map<std::uint8_t, LAYER> layers;
    return layers;
}

SnapManager::LAYER* SnapManager::FindLayer(int key) {
    // The range is tested before the cast, because 256 would otherwise wrap round to layer 0.
    if (key < 0 || key > 255) {
        return nullptr;
    }
    auto& layers = Layers();
    auto it = layers.find(static_cast<std::uint8_t>(key));
    return it != layers.end() ? &it->second : nullptr;
}

// Starts over with MAX_LAYERS fresh layers, keyed from 0. Earlier registrations are lost and any
// LAYER pointer obtained before dangles, so a result of FindLayer must not be used across a
// suspension without asking again.
void SnapManager::Clear() {
    if (SnapManager* manager = Current()) {
        manager->activeLayer = 0;
        manager->DropFocus();
    }
    auto& layers = Layers();
    layers.clear();
    for (int i = 0; i < MAX_LAYERS; ++i) {
        LAYER l;
        l.layer = i;
        layers.emplace(static_cast<std::uint8_t>(i), std::move(l));
    }
}

// Only lifts the ban. The focus and its cursor panel come on in a later OnUpdate, and only if the
// current control scheme is one that uses the focus.
void SnapManager::Enable() {
    if (SnapManager* manager = Current()) {
        manager->isAllowed = true;
    }
}

void SnapManager::Disable() {
    if (SnapManager* manager = Current()) {
        manager->isAllowed = false;
        // A release made while forbidden never arrives: forget the push, or the focus would
        // walk by itself once allowed again.
        manager->currentPointerDirection = Engine::Vector2(0.0f);
        // Zero lets the first push after Enable act at once, since OnUpdate holds a search back
        // only while time < nextSnap.
        manager->nextSnap = 0.0f;
    }
}

// Picks the highest enabled key: with layers 0, 2 and 5 enabled the result is 5, and once 5 is
// disabled it is 2. Layer 0 is also the answer when no layer is enabled.
void SnapManager::UpdateActiveLayer() {
    SnapManager* manager = Current();
    int highest = 0;
    for (const auto& [key, l] : Layers()) {
        if (l.IsEnabled && key > highest) {
            highest = key;
        }
    }
    if (manager != nullptr) {
        manager->activeLayer = static_cast<std::uint8_t>(highest);
    }
    Engine::Log::Info("[SnapManager] Active layer: {0}", highest);
}

// Rebuilds each list without its destroyed elements, keeping the order of the rest, then forgets a
// last pointed element that is no longer a member. AutoSnap would otherwise have no valid place to
// return to.
void SnapManager::FixNulls() {
    for (auto& [key, l] : Layers()) {
        std::vector<SnappableRef> kept;
        kept.reserve(l.List.size());
        for (const SnappableRef& r : l.List) {
            if (Exists(r)) {
                kept.push_back(r);
            }
        }
        l.List = std::move(kept);
        if (l.LastPointed() != nullptr && !l.Contains(l.LastPointed())) {
            l.ClearLastPointed();
        }
    }
}

void SnapManager::Register(const std::vector<SnappableRef>& snappables, int layer,
                           const std::vector<SnappableRef>& snapRightAway) {
    Engine::Spawn(RegisterTask(snappables, layer, snapRightAway));
}

void SnapManager::UnRegister(const std::vector<SnappableRef>& snappables, int layer, bool updateSnap) {
    Engine::Spawn(UnRegisterTask(snappables, layer, updateSnap));
}

// The vectors are taken by value because the coroutine may suspend in AutoSnap and outlive the
// caller's own vectors.
Engine::Task<> SnapManager::RegisterTask(std::vector<SnappableRef> snappables, int layer,
                                         std::vector<SnappableRef> snapRightAway) {
    Engine::Log::Info("[SnapManager] Register snap right away count {0}", snapRightAway.size());
    LAYER* target = layer < MAX_LAYERS ? FindLayer(layer) : nullptr;
    if (target == nullptr) {
        Engine::Log::Error("[SnapManager] No focus layer {0}; nothing registered", layer);
        co_return;
    }
    // Enabled even if the given list is empty, so the layer can become the active one before its
    // elements arrive.
    target->IsEnabled = true;
    for (const SnappableRef& s : snappables) {
        // Null and already registered elements are skipped, so registering the same panel twice
        // leaves one entry for each element.
        if (s.Get() != nullptr && !target->Contains(s.Get())) {
            target->List.push_back(s);
        }
    }
    FixNulls();
    // Must come before the snapping below: AutoSnap looks only in the active layer and would still
    // search the one that was on top before.
    UpdateActiveLayer();
    Engine::Log::Info("Target snappables count {0}", snapRightAway.size());
    // The entries are tried in order until one takes the focus. An entry that cannot be focused or
    // is not in the active layer is declined and the next one is tried; with an empty list the
    // focus is left as it was.
    for (const SnappableRef& entry : snapRightAway) {
        if (Current() == nullptr) {
            co_return;
        }
        Engine::Log::Info("[Trying To Snap] {0}", NameOf(entry.Get()));
        const bool done = co_await AutoSnap(entry, false);
        if (done) {
            break;
        }
    }
}

Engine::Task<> SnapManager::UnRegisterTask(std::vector<SnappableRef> snappables, int layer, bool updateSnap) {
    LAYER* target = layer < MAX_LAYERS ? FindLayer(layer) : nullptr;
    if (target == nullptr) {
        Engine::Log::Error("[SnapManager] No focus layer {0}; nothing removed", layer);
        co_return;
    }
    const size_t before = target->List.size();
    SnapManager* manager = Current();
    for (const SnappableRef& s : snappables) {
        // The focus is dropped before AutoSnap runs. A removed element can still be active in the
        // scene, and AutoSnap would then see a valid focus and leave it there.
        if (manager != nullptr && s.Get() != nullptr && manager->currentPointed.Get() == s.Get()) {
            manager->DropFocus();
        }
        auto it = std::find_if(target->List.begin(), target->List.end(),
                               [&s](const SnappableRef& r) { return r == s; });
        if (it != target->List.end()) {
            target->List.erase(it);
        }
    }
    const bool emptied = target->List.empty();
    if (updateSnap) {
        FixNulls();
    }
    // The layer stays enabled while other elements remain in it, so two owners sharing one key can
    // unregister separately.
    if (emptied) {
        target->IsEnabled = false;
    }
    UpdateActiveLayer();
    manager = Current();
    // A layer that was already empty before the removal causes no focus change.
    if (before > 0 && updateSnap && manager != nullptr && manager->IsEnabled()) {
        co_await AutoSnap(SnappableRef(), false);
    }
}

// Gives the focus to snapTo, or, when that is null, to the active layer's last pointed element or
// else the one nearest the pointer position. Returns true only if the focus was given. A non-null
// snapTo that is declined ends the call at once, with no fallback to another element.
Engine::Task<bool> SnapManager::AutoSnap(SnappableRef snapTo, bool force) {
    SnapManager* manager = Current();
    if (manager == nullptr) {
        Engine::Log::Error("[SnapManager] No focus manager to snap with");
        co_return false;
    }
    if (snapTo.Get() != nullptr && manager->debugger) {
        Engine::Log::Info("Snapping to {0}", NameOf(snapTo.Get()));
    }
    const int topKey = manager->activeLayer;
    LAYER* top = FindLayer(topKey);
    if (top == nullptr || top->List.empty()) {
        co_return false;
    }
    if (manager->debugger) {
        Engine::Log::Info("Top layer {0}", topKey);
        Engine::Log::Info("Top layer member count => {0}", top->List.size());
    }
    ISnappable* target = nullptr;
    if (snapTo.Get() != nullptr) {
        // force waives only isSnappable(); membership of the active layer is required either way.
        if ((force || snapTo->isSnappable()) && top->Contains(snapTo.Get())) {
            target = snapTo.Get();
            if (manager->debugger) {
                Engine::Log::Info("Snap target approved.");
            }
        } else {
            if (manager->debugger) {
                Engine::Log::Info("Snap target declined.");
            }
            co_return false;
        }
    }
    if (target == nullptr) {
        ISnappable* pointed = manager->currentPointed.Get();
        // Without a requested target, a focus that is still visible and belongs to the active
        // layer is kept. A requested target skips this test and can take the focus from a visible
        // element.
        if (pointed != nullptr && pointed->gObject() != nullptr && pointed->gObject()->IsActiveInTree() &&
            manager->activeLayer == manager->currentPointedLayer) {
            if (manager->debugger) {
                Engine::Log::Info("No needed for auto snap");
            }
            co_return false;
        }
    }
    SnappableRef old = manager->currentPointed;
    if (ISnappable* o = old.Get(); o != nullptr && o->gObject() != nullptr) {
        Engine::Log::Info("[SnapManager] Old pointed leaving.");
        // The old element is remembered on the layer it was focused in, not on the active one, so
        // that layer can return to it when it is on top again.
        if (LAYER* previous = FindLayer(manager->currentPointedLayer)) {
            previous->SetLastPointed(o);
        }
        o->OnSnapLeft();
    }
    // Cleared here so that Snap finds no old element and does not call OnSnapLeft on it a second
    // time.
    manager->currentPointed = SnappableRef();
    if (manager->debugger) {
        Engine::Log::Info("Last Pointed: {0}", NameOf(top->LastPointed()));
    }
    if (target == nullptr && top->LastPointed() != nullptr && top->Contains(top->LastPointed())) {
        target = top->LastPointed();
    }
    if (target == nullptr) {
        // A layer may have no focusable element yet while its screen is still appearing, so the
        // search is repeated after a wait, up to AUTO_SNAP_TRIES times.
        for (int attempt = 0; attempt < AUTO_SNAP_TRIES && target == nullptr; ++attempt) {
            float best = 0.0f;
            for (const SnappableRef& r : top->List) {
                ISnappable* s = r.Get();
                if (s == nullptr || s->gObject() == nullptr || !s->isSnappable() || r == old) {
                    continue;
                }
                const Engine::Vector3 p = s->position();
                const float d = Engine::Distance(Engine::Vector2(p.x, p.y), manager->currentPointerPosition);
                if (target == nullptr || d < best) {
                    target = s;
                    best = d;
                }
            }
            if (target != nullptr) {
                break;
            }
            co_await Engine::Delay(2);
            // The world may have moved on while waiting: the manager gone, or another screen on
            // top. Focusing this layer now would press a covered screen's buttons.
            manager = Current();
            if (manager == nullptr || manager->activeLayer != topKey) {
                co_return false;
            }
            // Looked up again because Clear may have replaced the layers during the wait.
            top = FindLayer(topKey);
            if (top == nullptr || top->List.empty()) {
                co_return false;
            }
        }
        if (target == nullptr) {
            co_return false;
        }
    }
    if (manager->debugger) {
        Engine::Log::Info("AUTO Snap to {0}", NameOf(target));
    }
    manager->Snap(Engine::Time::GameTime(), UICameraOf(), *target);
    co_return true;
}

// Instance ------------------------------------------------------------------------------------

bool SnapManager::IsInLayer(const ISnappable* snappable) const {
    LAYER* l = FindLayer(activeLayer);
    return l != nullptr && l->Contains(snappable);
}

Engine::Gui::ScrollView* SnapManager::FollowedScrollView() const {
    return scrollRect.Get();
}

// Forgets the reference and nothing more: unlike Snap, it neither calls OnSnapLeft nor records the
// element as last pointed.
void SnapManager::DropFocus() {
    currentPointed = SnappableRef();
}

Engine::Camera* SnapManager::UICameraOf() {
    auto* ui = MatchEngine::Cameras::UICamera::Current();
    return ui != nullptr ? ui->Camera() : nullptr;
}

// Brings positions to pixels so that elements on different canvases can be compared. Only a canvas
// outside screen space needs the camera's projection; without a camera or a canvas, the world x
// and y are taken as they are.
Engine::Vector2 SnapManager::ScreenPoint(Engine::Camera* camera, const ISnappable& snappable) {
    const Engine::Vector3 world = snappable.position();
    Engine::Object* o = snappable.gObject();
    Engine::Gui::Canvas* canvas = o != nullptr ? o->GetComponentInParent<Engine::Gui::Canvas>(true) : nullptr;
    if (camera != nullptr && canvas != nullptr && !canvas->IsScreenSpace()) {
        const Engine::Vector3 s = camera->ProjectToScreen(world);
        return Engine::Vector2(s.x, s.y);
    }
    return Engine::Vector2(world.x, world.y);
}

// The names are compared exactly, and OnUpdate turns the focus off under a scheme that is not
// listed here.
bool SnapManager::IsFocusScheme(const std::string& scheme) {
    return scheme == "XBoxController" || scheme == "Gamepad" || scheme == "Joystick" || scheme == "Keyboard&Mouse";
}

// Rates a candidate, lower being better, by a blend of its angle off the push in degrees and its
// distance in pixels. With distanceOrAnglePower 0.5 and a push to the right, an element at offset
// (120, 0) scores 0 + 60 = 60, while one at (100, 100) scores 22.5 + 70.7 = 93.2, so the first
// wins.
float SnapManager::Score(Engine::Vector2 from, Engine::Vector2 candidate, Engine::Vector2 direction) const {
    const Engine::Vector2 v = candidate - from;
    const float denominator = Engine::SqrMagnitude(v) * Engine::SqrMagnitude(direction);
    float angle = 0.0f;
    // With both points in the same place the vector has no direction; the angle then stays 0 and a
    // division by zero is avoided.
    if (denominator >= 1e-30f) {
        // Rounding can carry the quotient slightly past 1, for which acos would return NaN.
        const float cosine = std::clamp(Engine::Dot(v, direction) / std::sqrt(denominator), -1.0f, 1.0f);
        angle = std::acos(cosine) * 57.29578f;
    }
    // Despite its name, minSnapAngle is the widest angle accepted. The -1 marks a rejection, which
    // Search filters out by keeping scores of 0 or more.
    if (angle > minSnapAngle) {
        return -1.0f;
    }
    return angle * distanceOrAnglePower + Engine::Magnitude(v) * (1.0f - distanceOrAnglePower);
}

// Longer jumps hold the next one back longer. With a factor of 0.001 and limits of 0.15 and 0.4,
// 250 pixels give 0.25 and 1000 pixels give 0.4. The minimum must not exceed the maximum, or
// std::clamp is undefined.
float SnapManager::HoldOff(float pixels) const {
    return std::clamp(snapFrequencyByDistance * pixels, minSnapFrequency, maxSnapFrequency);
}

void SnapManager::OnCreate() {
    Clear();
    inputListener = std::make_unique<Input::InputListener>("UI", 0, 0);
    inputListener->RegisterAction("Navigate", Input::InputListener::InputEntry(this, &SnapManager::OnNavigate));
    inputListener->RegisterAction("Submit", Input::InputListener::InputEntry(this, &SnapManager::OnSubmit));
    // The panel starts hidden; SetIsEnabled shows it once the focus is switched on.
    if (Engine::Object* panel = gamepadCursorPanel.Get()) {
        panel->SetActive(false);
    }
}

void SnapManager::OnDestroy() {
    // The listener's entries live in a process-wide table: never leave one calling a dead
    // manager.
    inputListener.reset();
}

void SnapManager::SetIsEnabled(bool enabled) {
    m_isEnabled = enabled;
    if (Engine::Object* panel = gamepadCursorPanel.Get()) {
        panel->SetActive(enabled);
    }
    // A push held while the focus goes off must not carry on when it comes back, so both the
    // direction and the hold-off are forgotten.
    if (!enabled) {
        currentPointerDirection = Engine::Vector2(0.0f);
        nextSnap = 0.0f;
    }
}

bool SnapManager::OnNavigate(const Engine::InputCallbackContext& context) {
    if (!isAllowed) {
        return false;
    }
    currentPointerDirection = context.ReadValue<Engine::Vector2>();
    // While an InteractiveInput is current the push is read as zero, so the focus stays where it
    // is.
    if (Utilities::InteractiveInput::Current() != nullptr) {
        currentPointerDirection = Engine::Vector2(0.0f);
    }
    // Letting go of the stick cancels the hold-off: quick separate pushes each move at once, while
    // a held push repeats at the pace set by HoldOff.
    if (Engine::Magnitude(currentPointerDirection) < minInputMagnitude) {
        nextSnap = 0.0f;
    }
    return false;
}

bool SnapManager::OnSubmit(const Engine::InputCallbackContext& context) {
    // Submit acts only at a full value of 1, so a release, which reads 0, does not click again.
    if (!isAllowed || context.ReadValue<float>() < 1.0f) {
        return false;
    }
    Engine::Log::Info("Submit {0}", Engine::Time::GameTime());
    ISnappable* pointed = currentPointed.Get();
    // A focus left behind on a layer that is no longer active is not clicked.
    if (pointed != nullptr && pointed->gObject() != nullptr && activeLayer == currentPointedLayer) {
        pointed->OnClick();
    }
    return false;
}

void SnapManager::OnUpdate() {
    bool capable = false;
    if (inputListener != nullptr) {
        if (Engine::PlayerInput* player = inputListener->PlayerInput()) {
            capable = IsFocusScheme(player->CurrentScheme());
        }
    }
    if (m_isEnabled && (!isAllowed || !capable)) {
        SetIsEnabled(false);
    } else if (!m_isEnabled && isAllowed && capable) {
        SetIsEnabled(true);
    }
    // Works as a one-shot switch: setting it logs the state once and the flag resets itself.
    if (debugActiveLayer) {
        debugActiveLayer = false;
        LogActiveLayer();
    }
    const float time = Engine::Time::GameTime();
    // Runs before the enabled test, so a scroll already under way can finish after the focus is
    // switched off.
    FollowScroll(time);
    if (!m_isEnabled) {
        return;
    }
    Engine::Camera* camera = UICameraOf();
    if (camera != nullptr) {
        // Has to precede both searches, because it updates currentPointerPosition, from which they
        // measure.
        FollowCursor(camera);
        LeaveHiddenFocus(time, camera);
    }
    // The hold-off applies to pushes alone; leaving a hidden element, just above, does not wait
    // for it.
    if (time < nextSnap || camera == nullptr || activeLayer >= MAX_LAYERS) {
        return;
    }
    Search(time, camera);
}

void SnapManager::LogActiveLayer() {
    Engine::Log::Info("active layer: {0}", activeLayer);
    Engine::Log::Info("active snapped: {0}", NameOf(currentPointed.Get()));
    if (LAYER* l = FindLayer(activeLayer)) {
        for (const SnappableRef& r : l->List) {
            if (ISnappable* s = r.Get()) {
                Engine::Log::Info("{0} is interactable: {1}", NameOf(s), s->isSnappable() ? "True" : "False");
            }
        }
    }
}

void SnapManager::Search(float time, Engine::Camera* camera) {
    Engine::Vector2 direction = currentPointerDirection;
    ISnappable* pointed = currentPointed.Get();
    // Zeroing x comes before the magnitude test, so a mostly sideways push does nothing here. With
    // a minimum of 0.5, a push of (0.9, 0.2) becomes (0, 0.2) and is ignored.
    if (pointed != nullptr && pointed->gObject() != nullptr && pointed->blockHorizontalNavigation()) {
        direction.x = 0.0f;
    }
    if (Engine::Magnitude(direction) < minInputMagnitude) {
        return;
    }
    if (debugger) {
        Engine::Log::Info("Direction {0}, {1}", direction.x, direction.y);
        Engine::Log::Info("Searching snap point, current snapped {0}", NameOf(pointed));
    }
    LAYER* l = FindLayer(activeLayer);
    if (l == nullptr) {
        return;
    }
    struct Candidate {
        ISnappable* snappable;
        float score;
        size_t order;
    };
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < l->List.size(); ++i) {
        ISnappable* s = l->List[i].Get();
        if (s == nullptr || s->gObject() == nullptr || !s->isSnappable() || s == pointed) {
            continue;
        }
        const float score = Score(currentPointerPosition, ScreenPoint(camera, *s), direction);
        if (score >= 0.0f) {
            candidates.push_back({s, score, i});
        }
    }
    // The sort is stable, so of two equal scores the element registered first is chosen.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    if (debugger) {
        Engine::Log::Info("{0} avail: {1}", l->List.size(), candidates.size());
        for (const Candidate& c : candidates) {
            Engine::Log::Info("Available target: {0}", NameOf(c.snappable));
        }
    }
    if (!candidates.empty()) {
        Snap(time, camera, *candidates.front().snappable);
    }
}

// Rescues a focus whose element was hidden but not destroyed, by moving to the nearest focusable
// element of the same layer in any direction. If there is none, the focus stays put and the next
// update tries again.
void SnapManager::LeaveHiddenFocus(float time, Engine::Camera* camera) {
    ISnappable* pointed = currentPointed.Get();
    if (pointed == nullptr || pointed->gObject() == nullptr || pointed->gObject()->IsActiveInTree() ||
        activeLayer != currentPointedLayer) {
        return;
    }
    LAYER* l = FindLayer(activeLayer);
    if (l == nullptr) {
        return;
    }
    ISnappable* nearest = nullptr;
    float best = 0.0f;
    for (const SnappableRef& r : l->List) {
        ISnappable* s = r.Get();
        if (s == nullptr || s == pointed || s->gObject() == nullptr || !s->isSnappable()) {
            continue;
        }
        const float d = Engine::Distance(ScreenPoint(camera, *s), currentPointerPosition);
        if (nearest == nullptr || d < best) {
            nearest = s;
            best = d;
        }
    }
    if (nearest != nullptr) {
        Snap(time, camera, *nearest);
    }
}

// Moves the focus to target without testing it: callers must already have checked that it can be
// focused and is in the active layer. The old element is recorded and told before
// currentPointedLayer changes, since that field still names the layer it belongs to.
void SnapManager::Snap(float time, Engine::Camera* camera, ISnappable& target) {
    if (ISnappable* pointed = currentPointed.Get(); pointed != nullptr && pointed->gObject() != nullptr) {
        if (LAYER* l = FindLayer(currentPointedLayer)) {
            l->SetLastPointed(pointed);
        }
        pointed->OnSnapLeft();
    }
    currentPointedLayer = activeLayer;
    Engine::Log::Info("Snapped: {0}", NameOf(&target));
    currentPointed = SnappableRef(&target);
    Engine::Gui::ScrollView* scroll = target.OnSnap();
    if (scroll != nullptr) {
        scrollRect = Engine::Ref<Engine::Gui::ScrollView>(scroll);
        // Sets the strength to 8 but keeps the sign, so a view with reversed scrolling stays
        // reversed: 3 becomes 8 and -3 becomes -8.
        scroll->SetScrollSensitivity(scroll->ScrollSensitivity() > 0.0f ? 8.0f : -8.0f);
        // FollowScroll stops after this time, so the view is not held on the element for good.
        snapFor = time + SNAP_FOR_SECONDS;
        Engine::Log::Info("Scroll rected snap.");
        // Reuses the drag detector already on the object, so focusing elements in the same view
        // again does not pile up components.
        auto ensure = [](Engine::Object& o) {
            SnapScrollViewExtension* e = o.GetComponent<SnapScrollViewExtension>();
            if (e == nullptr) {
                e = &o.AddComponent<SnapScrollViewExtension>();
            }
            return Engine::Ref<SnapScrollViewExtension>(e);
        };
        scrollRectExtension = ensure(scroll->GetObject());
        Engine::Gui::Scrollbar* h = scroll->HorizontalScrollbar();
        Engine::Gui::Scrollbar* v = scroll->VerticalScrollbar();
        // A missing bar gets an empty reference; keeping the old one would let a drag on the
        // previous view's bar stop this view's scrolling.
        scrollHorizontalBarExtension = h != nullptr ? ensure(h->GetObject()) : Engine::Ref<SnapScrollViewExtension>();
        scrollVerticalBarExtension = v != nullptr ? ensure(v->GetObject()) : Engine::Ref<SnapScrollViewExtension>();
    } else {
        scrollRect = Engine::Ref<Engine::Gui::ScrollView>();
    }
    // Without a camera the jump's length in pixels is not measured, so the shortest hold-off is
    // used.
    if (camera == nullptr) {
        nextSnap = time + minSnapFrequency;
        return;
    }
    const Engine::Vector2 p = ScreenPoint(camera, target);
    nextSnap = time + HoldOff(Engine::Distance(currentPointerPosition, p));
}

void SnapManager::FollowCursor(Engine::Camera* camera) {
    ISnappable* pointed = currentPointed.Get();
    Engine::Gui::RectTransform* cursor = gamepadCursor.Get();
    // With nothing focused the ring would frame an empty corner of the screen: hide it, and
    // let it appear on its first element instead of flying in from where it was.
    const bool hasFocus = pointed != nullptr && pointed->gObject() != nullptr;
    bool appearing = false;
    // When the cursor is itself the panel, SetIsEnabled controls its visibility and it is left
    // alone here.
    if (cursor != nullptr && &cursor->GetObject() != gamepadCursorPanel.Get() &&
        cursor->GetObject().IsActive() != hasFocus) {
        cursor->GetObject().SetActive(hasFocus);
        appearing = hasFocus;
    }
    if (!hasFocus) {
        return;
    }
    const Engine::Vector2 p = ScreenPoint(camera, *pointed);
    currentPointerPosition = p;
    if (cursor != nullptr) {
        // The cursor's anchored position is in its canvas's units; the point is in pixels.
        Engine::Gui::Canvas* canvas = cursor->GetCanvas();
        // Pixels are divided by this factor to get canvas units, so at a scale of 2 a point at 400
        // pixels lies at 200. A missing canvas or a scale of zero falls back to 1.
        const float scale = canvas != nullptr && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
        // The fraction of the remaining way covered in this frame. The upper limit of 1 keeps a
        // long frame from carrying the cursor past its goal.
        const float k = appearing ? 1.0f : std::clamp(Engine::Time::DeltaTime() * CURSOR_SNAP_SPEED, 0.0f, 1.0f);
        const Engine::Vector2 from = cursor->AnchoredPosition();
        cursor->SetAnchoredPosition(from + (p / scale - from) * k);
        if (cursorRingWidth > 0.0f) {
            if (auto* rect = pointed->gObject()->GetComponent<Engine::Gui::RectTransform>()) {
                const auto corners = rect->WorldCorners();
                // Opposite corners give the element's size, and the ring is added on both sides:
                // 200 by 80 pixels at scale 2 with a ring of 10 give 120 by 60 units.
                const Engine::Vector2 size(corners[2].x - corners[0].x, corners[2].y - corners[0].y);
                cursor->SetSizeDelta(size / scale + Engine::Vector2(2.0f * cursorRingWidth));
            }
        }
    }
    // Searches start from the enclosing element when there is one.
    Engine::Object* own = pointed->gObject();
    // The walk begins at the parent, as the object itself could match its own focused element; the
    // nearest enclosing one wins.
    for (Engine::Object* o = own->Parent(); o != nullptr; o = o->Parent()) {
        if (ISnappable* parent = o->GetComponent<ISnappable>()) {
            currentPointerPosition = ScreenPoint(camera, *parent);
            break;
        }
    }
}

// Eases the scroll content each update until the focused element is in place, the time runs out or
// the user drags. Clearing scrollRect is what ends the following, and the next Snap into a scroll
// view starts it again.
void SnapManager::FollowScroll(float time) {
    Engine::Gui::ScrollView* scroll = scrollRect.Get();
    ISnappable* pointed = currentPointed.Get();
    if (scroll == nullptr || pointed == nullptr || pointed->gObject() == nullptr) {
        return;
    }
    auto dragging = [](const Engine::Ref<SnapScrollViewExtension>& e) {
        return e.Get() != nullptr && e->IsDraggingByUser();
    };
    if (time > snapFor || dragging(scrollRectExtension) || dragging(scrollHorizontalBarExtension) ||
        dragging(scrollVerticalBarExtension)) {
        scrollRect = Engine::Ref<Engine::Gui::ScrollView>();
        return;
    }
    Engine::Gui::Scrollbar* v = scroll->VerticalScrollbar();
    Engine::Gui::Scrollbar* h = scroll->HorizontalScrollbar();
    // A handle filling almost its whole bar means there is next to nothing to scroll. scrollRect
    // is kept, so following can resume if the content grows before the time is up.
    if ((v != nullptr && v->Size() > 0.998f) || (h != nullptr && h->Size() > 0.998f)) {
        return;
    }
    Engine::Gui::RectTransform* content = scroll->Content();
    if (content == nullptr) {
        return;
    }
    const Engine::Vector2 target =
        Navigation::NavigationScrollSnapper::CalculateSnapPosition(*scroll, scroll->Horizontal(), pointed->position());
    snappingTarget = target;
    const Engine::Vector2 current = content->AnchoredPosition();
    if (auto* rect = scroll->GetObject().GetComponent<Engine::Gui::RectTransform>()) {
        Engine::Gui::RebuildLayout(*rect);
    }
    if (v != nullptr) {
        // At either end of the bar, a target further out is replaced by the current position, or
        // the content would be pushed past its edge. With y at 300, a target of 340 and a bar
        // value of 0.001, y stays 300.
        if ((snappingTarget.y > current.y && v->Value() < 0.002f) || (snappingTarget.y < current.y && v->Value() > 0.998f)) {
            snappingTarget.y = current.y;
        }
    }
    if (h != nullptr) {
        if ((snappingTarget.x > current.x && h->Value() < 0.002f) || (snappingTarget.x < current.x && h->Value() > 0.998f)) {
            snappingTarget.x = current.x;
        }
    }
    // Covers a share of the remaining distance, so the motion slows near its goal: with k at 0.25,
    // going from 100 to 200 gives 125, then 143.75. At most 1, so it does not overshoot.
    const float k = std::clamp(Engine::Time::DeltaTime() * SNAP_SPEED, 0.0f, 1.0f);
    content->SetAnchoredPosition(current + (snappingTarget - current) * k);
}

} // namespace Halvex::UI::GamepadInput
