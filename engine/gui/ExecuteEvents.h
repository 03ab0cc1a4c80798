#pragma once
/// Delivery of UI notifications to handler components (see EventHandlers.h).
///
/// `Execute` calls every active and enabled component of the target object that implements the
/// handler, in component order, from a snapshot: a component added during the delivery first
/// hears the next one, one destroyed or disabled during it is skipped. `ExecuteHierarchy`
/// first finds the nearest object with such a handler, from the given object up to the root.
/// An exception leaving a handler is logged at error level with the component's type and
/// object name, and the others still run.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <exception>
#include <utility>
#include <vector>

namespace Engine::Gui {

class ExecuteEvents {
public:
    template <class H> static bool HasHandler(const Object& object) {
        for (H* handler : object.GetComponents<H>()) {
            if (IsLive(handler)) {
                return true;
            }
        }
        return false;
    }

    /// The nearest object from `start` up (itself included) with a live handler of H, or null.
    template <class H> static Object* GetEventHandler(Object* start) {
        for (Object* o = start; o != nullptr; o = o->Parent()) {
            if (!o->IsDestroyed() && HasHandler<H>(*o)) {
                return o;
            }
        }
        return nullptr;
    }

    /// True when any handler on `target` was called.
    template <class H, class E> static bool Execute(Object* target, E& event, void (H::*method)(E&)) {
        if (target == nullptr || target->IsDestroyed()) {
            return false;
        }
        std::vector<std::pair<Ref<Component>, H*>> handlers;
        for (H* handler : target->GetComponents<H>()) {
            if (IsLive(handler)) {
                handlers.emplace_back(Ref<Component>(dynamic_cast<Component*>(handler)), handler);
            }
        }
        bool called = false;
        for (auto& [component, handler] : handlers) {
            Component* c = component.Get();
            if (c == nullptr || !c->IsEnabledInTree()) {
                continue;
            }
            called = true;
            try {
                (handler->*method)(event);
            } catch (const std::exception& e) {
                ReportException(*c, e.what());
            } catch (...) {
                ReportException(*c, "unknown exception");
            }
        }
        return called;
    }

    /// Delivers to the nearest handler object from `start` up; that object, or null.
    template <class H, class E> static Object* ExecuteHierarchy(Object* start, E& event, void (H::*method)(E&)) {
        Object* target = GetEventHandler<H>(start);
        if (target != nullptr) {
            Execute(target, event, method);
        }
        return target;
    }

private:
    template <class H> static bool IsLive(H* handler) {
        const Component* c = dynamic_cast<const Component*>(handler);
        return c != nullptr && !c->IsDestroyed() && c->IsEnabledInTree();
    }
    static void ReportException(const Component& component, const char* what);
};

} // namespace Engine::Gui
