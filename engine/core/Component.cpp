/*
 * Forwards a component's calls to its owners: name and transform come from the object, enabled
 * changes go to the world, and routines and delayed calls go to the world's scheduler. The object
 * and world pointers are followed without a null test, so these calls need an attached component.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() {
    Detail::HandleTable::Release(handle_);
}

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}

const std::string& Component::Name() const {
    return object_->Name();
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again stops here, and a destroyed component keeps its flag.
    if (destroyed_ || enabled_ == enabled) {
        return;
    }
    // Stored before the refresh, since IsEnabledInTree() reads this flag.
    enabled_ = enabled;
    world_->RefreshComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsEnabledInTree() || world_->shuttingDown_) {
        Log::Warning("[Routine] Cannot start a routine on {0} ({1}): it is not active and enabled", Name(),
                     ShortTypeName(typeid(*this)));
        return {};
    }
    return world_->GetScheduler().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    world_->GetScheduler().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    world_->GetScheduler().StopRoutinesOf(*this);
}

void Component::CallLater(std::string_view name, float seconds, std::function<void()> fn) {
    world_->GetScheduler().CallLater(*this, std::string(name), seconds, std::move(fn));
}

void Component::CancelCalls(std::string_view name) {
    world_->GetScheduler().CancelCalls(*this, std::string(name));
}

} // namespace Engine
