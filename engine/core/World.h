#pragma once
/// The world: scenes, the persistent set, the clock, the scheduler, and the frame.
///
/// One frame, in this order (every phase runs components in creation order, routines in start
/// order):
///   0. clocks advance
///   1. platform events and input (the platform driver and the input module hook in here)
///   2. fixed steps, as many as scaled time owes (0.02 s each): start point, OnFixedUpdate,
///      then the physics step and its contact and trigger callbacks (fixed-step hooks)
///   3. start point, OnUpdate
///   4. routines due, delayed calls due, asset and scene operations, task continuations
///   5. start point, animation (hooks registered by the animation module)
///   6. start point, OnLateUpdate
///   7. engine late steps, each in its own slot whatever module registered first: the camera
///      rigs, then the UI layouts, then the audio listener pose, then any other late step
///   8. rendering: the cameras in depth order, then the UI canvases (skipped headless)
///   9. end-of-frame routines, then the memory of destroyed objects is reclaimed
/// A start point runs the pending OnStart of every component enabled since, in creation order.
///
/// The world of the thread is `World::Active()`: the most recently constructed world that is
/// still alive. Engine facades (Time, Object::Create, tasks) act on it.

#include "engine/async/Operation.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Handle.h"
#include "engine/core/ScratchStack.h"
#include "engine/core/Time.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Component;
class Object;
class Scene;

enum class FramePhase {
    Idle,
    Clocks,
    Input,
    Fixed,
    Update,
    Routines,
    Animation,
    LateUpdate,
    EngineLate,
    Render,
    EndOfFrame
};

class World {
public:
    struct Options {
        /// Headless runs use the virtual clock; windowed runs the system clock.
        bool virtualClock = true;
        double frameStepSeconds = 1.0 / 60.0;
    };

    World();
    explicit World(Options options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Active();

    /// Whether anything draws this world's frames (a render system with a drawing backend, or
    /// no render system at all: tests and tools read every pose). When nothing draws, animators
    /// pose only the bones something other than a renderer reads (Animator.h).
    bool FramesDrawn() const { return framesDrawn_; }
    void SetFramesDrawn(bool drawn) { framesDrawn_ = drawn; }

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    Scheduler& GetScheduler() { return scheduler_; }
    FramePhase Phase() const { return phase_; }

    // Frames ----------------------------------------------------------------------------------
    void StepFrame();
    void StepFrames(int count);
    /// Steps frames until `realSeconds` of real time have passed.
    void RunFor(double realSeconds);
    /// Steps frames until `done()` holds (checked after each frame); false at `frameLimit`.
    bool RunUntil(const std::function<bool()>& done, int frameLimit);

    /// Hooks of the other engine modules into the frame; within one stage they run in
    /// registration order, and the stages keep their places whatever module starts first.
    /// `Input` runs in phase 1; `PhysicsStep` after the fixed updates of every fixed step;
    /// `Animation` in phase 5. Phase 7 runs `CameraRig` (the render module drives the rigs),
    /// then `UILayout` (the gui module rebuilds dirty layouts), then `AudioListener` (the
    /// audio module reads the listener's pose, which the rig has moved by then), then
    /// `EngineLate` (anything else). `Render` is phase 8; the render system draws the UI
    /// canvases itself, after the cameras of the frame.
    enum class Stage { Input, PhysicsStep, Animation, CameraRig, UILayout, AudioListener, EngineLate, Render };
    using StageHook = std::function<void()>;
    int AddStageHook(Stage stage, StageHook hook);
    void RemoveStageHook(int id);

    // Scenes ----------------------------------------------------------------------------------
    /// The active scene: new root objects go here.
    Scene& ActiveScene();
    /// The loaded scenes (there is one after every single-mode load), without the persistent set.
    std::vector<Scene*> LoadedScenes() const;
    Scene& PersistentScene() { return *persistent_; }
    /// Requests a single-mode load of a registered scene; completes in phase 4 of a later frame
    /// (in request order with every other operation). A missing scene fails the operation.
    std::shared_ptr<Operation<Scene*>> LoadSceneAsync(const std::string& name);
    /// Moves the root of `object` into the persistent set. Marking a child marks its root and
    /// logs a warning.
    void MarkPersistent(Object& object);

    // Creation batches --------------------------------------------------------------------------
    /// While a batch is open, created objects and components get no hooks; closing the
    /// outermost batch runs OnCreate and OnEnable for all of them in hierarchy order.
    void BeginBatch();
    void EndBatch();

    // Lookups ----------------------------------------------------------------------------------
    /// First component of type T whose object is active in the hierarchy, in creation order,
    /// across the loaded scenes and the persistent set; destroyed objects are skipped.
    template <class T> T* FindFirst() const {
        for (const TypedComponent& m : ComponentsOfType<T>()) {
            if (IsFindable(m.component, false)) {
                return static_cast<T*>(m.typed);
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypedComponent& m : ComponentsOfType<T>()) {
            if (IsFindable(m.component, includeInactive)) {
                out.push_back(static_cast<T*>(m.typed));
            }
        }
        return out;
    }
    /// Calls `f` with every findable `T` in creation order: FindAll without the list, for walks
    /// made in play. By index, so a lookup inside `f` that catches the type's list up is safe.
    template <class T, class F> void ForEachFound(F&& f, bool includeInactive = false) const {
        const std::vector<TypedComponent>& matches = ComponentsOfType<T>();
        for (std::size_t i = 0; i < matches.size(); ++i) {
            if (IsFindable(matches[i].component, includeInactive)) {
                f(*static_cast<T*>(matches[i].typed));
            }
        }
    }
    /// The first findable `T` in creation order for which `pred` holds, or null; FindAll
    /// without the list, for lookups made every frame.
    template <class T, class Pred> T* FindFirst(Pred&& pred, bool includeInactive = false) const {
        for (const TypedComponent& m : ComponentsOfType<T>()) {
            if (IsFindable(m.component, includeInactive) && pred(*static_cast<T*>(m.typed))) {
                return static_cast<T*>(m.typed);
            }
        }
        return nullptr;
    }
    /// The last findable `T` in creation order for which `pred` holds, or null.
    template <class T, class Pred> T* FindLast(Pred&& pred, bool includeInactive = false) const {
        const std::vector<TypedComponent>& matches = ComponentsOfType<T>();
        for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
            if (IsFindable(it->component, includeInactive) && pred(*static_cast<T*>(it->typed))) {
                return static_cast<T*>(it->typed);
            }
        }
        return nullptr;
    }
    int LiveComponentCount() const;
    int PendingReclaimCount() const {
        return static_cast<int>(graveObjects_.size() + graveComponents_.size());
    }

    /// Called when the window gains or loses focus (phase 1).
    void NotifyAppFocus(bool focused);

private:
    friend class Object;
    friend class Component;
    friend void Destroy(Object*);
    friend void Destroy(Component*);

    // Object-model services used by Object and Component.
    std::uint64_t NextCreationId() { return ++creationCounter_; }
    void RegisterComponent(Component& c);
    void ComponentAttached(Component& c);
    void ActivateTree(Object& root);
    void DeactivateTree(Object& root);
    /// The objects of a tree being toggled or destroyed and their components, in hierarchy order.
    struct TreeScratch {
        std::vector<Object*> objects;
        std::vector<Ref<Component>> components;
        void Clear() {
            objects.clear();
            components.clear();
        }
    };
    /// Fills `scratch` with the tree of `root` and brings its objects' active-in-tree flags up to date.
    void CollectActivation(Object& root, TreeScratch& scratch);
    void RefreshComponent(Component& c);
    void DestroyObject(Object& object);
    void DestroyComponent(Component& c);
    void Bury(std::unique_ptr<Object> object);
    void Bury(std::unique_ptr<Component> component);
    bool InBatch() const { return batchDepth_ > 0; }

    bool IsFindable(const Component* c, bool includeInactive) const;

    // Lookups by type run every frame (camera rigs, the main camera), so each queried type keeps
    // the registered components that cast to it, in creation order. A type's list catches up
    // with new registrations on its next lookup and drops reclaimed components in Reclaim.
    struct TypedComponent {
        Component* component;
        void* typed; // the result of dynamic_cast<T*>(component)
    };
    struct TypeIndexEntry {
        size_t scanned = 0; // components_[0, scanned) have been cast
        std::vector<TypedComponent> matches;
    };
    static size_t NextTypeSlot();
    template <class T> static size_t TypeSlot() {
        static const size_t slot = NextTypeSlot();
        return slot;
    }
    template <class T> const std::vector<TypedComponent>& ComponentsOfType() const {
        const size_t slot = TypeSlot<T>();
        if (slot >= typeIndex_.size()) {
            typeIndex_.resize(slot + 1);
        }
        TypeIndexEntry& entry = typeIndex_[slot];
        for (; entry.scanned < components_.size(); ++entry.scanned) {
            Component* c = components_[entry.scanned];
            if (T* t = dynamic_cast<T*>(c)) {
                entry.matches.push_back(TypedComponent{c, t});
            }
        }
        return entry.matches;
    }
    template <class F> void InvokeHook(Component& c, const char* hook, F&& f);
    void RunStartPoint();
    /// The components that may still have a hook of one per-frame phase, in creation order.
    enum HookList : int { FIXED_LIST, UPDATE_LIST, LATE_LIST, HOOK_LIST_COUNT };
    void RunPhase(HookList list, void (Component::*hook)(), const char* name);
    /// Merges the components started since the list's last phase into it, in creation order.
    static void JoinStarted(std::vector<Component*>& members, std::vector<Component*>& joining);
    void RunStage(Stage stage);
    void Reclaim();
    Scene& ReplaceScenes(const std::string& name);

    Options options_;
    Clock clock_;
    Scheduler scheduler_;
    FramePhase phase_ = FramePhase::Idle;
    bool framesDrawn_ = true;
    World* previousActive_ = nullptr;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;

    std::vector<Component*> components_; // creation order; destroyed ones removed at reclaim
    /// The started components, in creation order, less those whose phase hook turned out to be
    /// the empty default.
    std::array<std::vector<Component*>, HOOK_LIST_COUNT> hookLists_;
    /// Started since the list's last phase; each phase merges its own before it runs.
    std::array<std::vector<Component*>, HOOK_LIST_COUNT> hookJoining_;
    /// By TypeSlot<T>().
    mutable std::vector<TypeIndexEntry> typeIndex_;
    /// A hook toggling or destroying another tree while one is walked goes one deeper.
    ScratchStack<TreeScratch> treeScratch_;
    /// Switched on since the last start point and not started yet (any order; each start point
    /// sorts its batch by creation).
    std::vector<Component*> pendingStart_;
    /// Queued to start but found switched off by a start point: they rejoin the pending ones
    /// when switched on, and every batch that runs, so that frames with nothing new to start
    /// never look at them.
    std::vector<Component*> waitingStart_;
    std::vector<Component*> startScratch_;
    bool startRunning_ = false;
    std::vector<Component*> batchComponents_;
    std::vector<Object*> batchObjects_;
    int batchDepth_ = 0;
    std::uint64_t creationCounter_ = 0;

    std::vector<std::unique_ptr<Object>> graveObjects_;
    std::vector<std::unique_ptr<Component>> graveComponents_;
    std::vector<std::unique_ptr<Scene>> graveScenes_;

    static constexpr std::size_t STAGE_COUNT = static_cast<std::size_t>(Stage::Render) + 1;
    struct StageEntry {
        int id;
        std::unique_ptr<StageHook> hook;
    };
    /// By stage, in registration order: a stage walks only its own hooks.
    std::array<std::vector<StageEntry>, STAGE_COUNT> stageHooks_;
    /// Hooks removed while a stage runs: a snapshot may still call them (a hook may remove
    /// itself), so they go when the outermost stage returns.
    std::vector<std::unique_ptr<StageHook>> removedStageHooks_;
    /// RunStage's snapshot of the hooks to run, kept between frames so that a frame makes no
    /// heap allocation; a nested RunStage (a hook stepping another stage) uses its own.
    std::vector<StageHook*> stageScratch_;
    bool stageRunning_ = false;
    int nextStageHookId_ = 1;
    bool shuttingDown_ = false;
};

/// Finds the first active instance of T in the active world (see World::FindFirst).
template <class T> T* FindFirstOfType() {
    World* w = World::Active();
    return w ? w->FindFirst<T>() : nullptr;
}

} // namespace Engine
