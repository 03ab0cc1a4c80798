#pragma once
/// The base of every game and engine component. A component belongs to exactly one object,
/// has its own enabled flag and a creation id that orders every per-frame phase.
///
/// Hooks (all optional), in the order the frame documents them (see World.h):
///   OnCreate      once, when its object first becomes active in the hierarchy
///   OnEnable      whenever IsEnabledInTree() turns true (right after OnCreate the first time)
///   OnStart       once, at the next start point after the first enable, before any update
///   OnFixedUpdate every fixed step;  OnUpdate every frame;  OnLateUpdate after animation
///   OnDisable     whenever IsEnabledInTree() turns false, also before destruction
///   OnDestroy     once, after OnDisable, for components whose OnCreate ran
/// An exception leaving a hook is caught, logged at error level, and the frame goes on.
///
/// The per-frame hooks' empty defaults are private: the frame stops calling a component's
/// per-frame hook once the empty default has run, so an override never calls them.

#include "engine/async/Routine.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class CloneMap;
class Object;
class Transform;
class World;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *object_; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    HandleId Handle() const { return handle_; }
    /// A handle to this component as `T` (its own type or a base).
    template <class T = Component> Ref<T> Self() { return Ref<T>(dynamic_cast<T*>(this)); }

    bool IsEnabled() const { return enabled_; }
    /// Runs OnEnable or OnDisable before returning when the effective state changes.
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy ("active and enabled"). Asked many times
    /// a frame (the frame's phases, animators, controllers), so it reads its object's flag
    /// through a pointer kept at attachment instead of a call into Object.
    bool IsEnabledInTree() const { return !destroyed_ && enabled_ && *objectActiveInTree_; }
    bool IsDestroyed() const { return destroyed_; }
    std::uint64_t CreationId() const { return creationId_; }
    /// True for components that only draw their object (renderers): when nothing draws the
    /// frame, an animator need not pose a bone that only such components sit under.
    virtual bool OnlyDraws() const { return false; }

    /// Starts a routine hosted here; its first step runs inside this call. A host that is not
    /// active and enabled starts nothing, logs a warning and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// Runs `fn` once when `seconds` of game time have passed (phase 4); dies with the host
    /// like a routine. `CancelCalls(name)` drops every pending call of that name.
    void CallLater(std::string_view name, float seconds, std::function<void()> fn);
    void CancelCalls(std::string_view name);

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAppFocus(bool /*focused*/) {}

    /// Clone support (see Clone.h): a new, unattached instance of this component's own type
    /// with its authored fields copied. Null (the default): this type cannot be cloned.
    virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }
    /// Runs on a copy made by CloneComponent once the whole copied tree exists, before any
    /// hook: remap references into the tree with `map`, copy resources `original` owns.
    virtual void OnCloned(const Component& /*original*/, const CloneMap& /*map*/) {}

private:
    // Most components have no per-frame hook of their own: each default marks its phase as
    // empty for this component, and the frame's phase lists drop it (World::RunPhase).
    enum EmptyHook : std::uint8_t { EMPTY_FIXED = 1, EMPTY_UPDATE = 2, EMPTY_LATE = 4 };
    virtual void OnFixedUpdate() { emptyHooks_ |= EMPTY_FIXED; }
    virtual void OnUpdate() { emptyHooks_ |= EMPTY_UPDATE; }
    virtual void OnLateUpdate() { emptyHooks_ |= EMPTY_LATE; }

    friend class Object;
    friend class World;
    friend Object* Clone(const Object& source, Object* parent, bool keepWorldPose);

    Object* object_ = nullptr;
    /// `object_->activeInTree_` once attached (an object never moves).
    const bool* objectActiveInTree_ = &NOT_ATTACHED;
    static constexpr bool NOT_ATTACHED = false;
    World* world_ = nullptr;
    HandleId handle_;
    std::uint64_t creationId_ = 0;
    bool enabled_ = true;
    bool created_ = false;  // OnCreate ran
    bool notified_ = false; // OnEnable ran without a matching OnDisable yet
    bool started_ = false;
    bool startQueued_ = false;
    bool waitingStart_ = false; // in World::waitingStart_
    bool awaitingBatch_ = false;
    bool destroyed_ = false;
    std::uint8_t emptyHooks_ = 0;
};

} // namespace Engine
