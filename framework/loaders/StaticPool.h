#pragma once
/// A growing set of member components, each showing at most one value, reconciled with a
/// whole set of values at once: stale members are freed and hidden, missing values go to free
/// members or to newly made ones, and the new values are shown together at the end.
///
/// Values are compared by identity (`IUnique::IsSame`). A reconciliation waits for the one
/// running before it, so two quick calls never hand the same value to two members. Members
/// destroyed by someone else drop out of the list. The pool's state outlives the pool while a
/// reconciliation is still running, so the component that owns the pool may go at any time.

#include "engine/assets/TemplateRef.h"
#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/loaders/IStaticPoolMember.h"
#include "framework/shared/IUnique.h"

#include <algorithm>
#include <concepts>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Halvex::Loaders {

template <class T, class ValueMember>
requires std::derived_from<T, IStaticPoolMember<ValueMember>> && std::derived_from<ValueMember, Shared::IUnique<ValueMember>>
class StaticPool {
public:
    using Value = std::shared_ptr<ValueMember>;

    StaticPool() = default;
    StaticPool(Engine::TemplateRef assetReference, Engine::Object* parent, bool updateCurrentsWhenSet)
        : state_(std::make_shared<State>()) {
        state_->assetReference = std::move(assetReference);
        state_->parent = Engine::Ref<Engine::Object>(parent);
        state_->updateCurrentsWhenSet = updateCurrentsWhenSet;
    }

    /// Appends `target` unless it is a member already.
    void Add(T* target) {
        if (target != nullptr && !Contains(state_->list, target)) {
            state_->list.emplace_back(target);
        }
    }
    /// Removes the first occurrence of `target`.
    void Remove(T* target) {
        auto& list = state_->list;
        auto it = std::find_if(list.begin(), list.end(), [target](const auto& m) { return m.Get() == target; });
        if (it != list.end()) {
            list.erase(it);
        }
    }
    /// The live members, in insertion order.
    std::vector<T*> Members() const {
        Prune(*state_);
        std::vector<T*> out;
        for (const auto& m : state_->list) {
            out.push_back(m.Get());
        }
        return out;
    }
    /// A free member, searching from the one after the last handed out; members in `except`
    /// are skipped. Null after a full round without a free one. The caller marks it used.
    T* Get(const std::vector<T*>& except = {}) { return GetFrom(*state_, except); }

    /// Reconciles the members with `values` (see the file comment).
    Engine::Task<> SetMembers(std::vector<Value> values) { return Reconcile(state_, std::move(values)); }

    /// The position of the last member `Get` handed out.
    int Step() const { return state_->step; }

private:
    struct State {
        Engine::TemplateRef assetReference;
        Engine::Ref<Engine::Object> parent;
        bool updateCurrentsWhenSet = false;
        std::vector<Engine::Ref<T>> list;
        int step = 0;
        bool reconciling = false;
    };

    static bool Contains(const std::vector<Engine::Ref<T>>& list, const T* target) {
        return std::any_of(list.begin(), list.end(), [target](const auto& m) { return m.Get() == target; });
    }
    static bool Contains(const std::vector<T*>& list, const T* target) {
        return std::find(list.begin(), list.end(), target) != list.end();
    }
    static void Prune(State& s) {
        std::erase_if(s.list, [](const auto& m) { return !m; });
    }

    static T* GetFrom(State& s, const std::vector<T*>& except) {
        Prune(s);
        std::vector<T*> candidates;
        for (const auto& m : s.list) {
            if (!Contains(except, m.Get())) {
                candidates.push_back(m.Get());
            }
        }
        const int count = static_cast<int>(candidates.size());
        for (int i = 0; i < count; ++i) {
            // Members removed, or a longer except list, can leave the step beyond the count.
            s.step = s.step + 1 >= count ? 0 : s.step + 1;
            if (!candidates[static_cast<size_t>(s.step)]->IsActive()) {
                return candidates[static_cast<size_t>(s.step)];
            }
        }
        return nullptr;
    }

    // Whether some member shows a value the same as `value` (asked of the shown value).
    static T* FirstShowing(State& s, const ValueMember& value) {
        for (const auto& m : s.list) {
            if (T* member = m.Get()) {
                Value shown = member->Member();
                if (shown && shown->IsSame(&value)) {
                    return member;
                }
            }
        }
        return nullptr;
    }

    struct ReconcileGuard {
        std::shared_ptr<State> state;
        ~ReconcileGuard() { state->reconciling = false; }
    };

    static Engine::Task<> Reconcile(std::shared_ptr<State> s, std::vector<Value> values) {
        while (s->reconciling) {
            co_await Engine::NextFrame();
        }
        s->reconciling = true;
        ReconcileGuard guard{s};

        Engine::Log::Info("[StaticPool] SetMembers with count of: {0}", values.size());
        if (std::any_of(values.begin(), values.end(), [](const Value& v) { return !v; })) {
            Engine::Log::Error("SetMembers has null value in values.");
            std::erase_if(values, [](const Value& v) { return !v; });
        }

        // Free the members whose value is no longer wanted.
        Prune(*s);
        std::vector<Engine::Ref<T>> members = s->list;
        for (const auto& ref : members) {
            T* member = ref.Get();
            if (member == nullptr) {
                continue;
            }
            Value shown = member->Member();
            if (!shown) {
                continue;
            }
            bool wanted = std::any_of(values.begin(), values.end(),
                                      [&shown](const Value& v) { return v->IsSame(shown.get()); });
            if (!wanted) {
                co_await member->SetMember(nullptr);
                if (T* still = ref.Get()) {
                    still->MarkAsDeactive();
                }
            }
        }

        if (s->updateCurrentsWhenSet) {
            for (const Value& value : values) {
                if (T* member = FirstShowing(*s, *value)) {
                    co_await member->SetMember(value);
                }
            }
        }

        std::vector<T*> willActivate;
        std::vector<Engine::Ref<T>> chosen;
        for (const Value& value : values) {
            // Asked afresh: a value listed twice is handed out once.
            if (FirstShowing(*s, *value) != nullptr) {
                continue;
            }
            T* member = GetFrom(*s, willActivate);
            Engine::Ref<T> ref(member);
            if (member == nullptr) {
                Engine::Ref<Engine::Object> instance =
                    co_await s->assetReference.InstantiateAsync(s->parent.Get(), false);
                Engine::Object* object = instance.Get();
                member = object != nullptr ? object->GetComponent<T>() : nullptr;
                if (member == nullptr) {
                    throw std::runtime_error("[StaticPool] the member template " + s->assetReference.key +
                                             " has no member component");
                }
                ref = Engine::Ref<T>(member);
                s->list.push_back(ref);
                // A template authored visible must not show before the others have their values.
                member->MarkAsDeactive();
            }
            willActivate.push_back(member);
            chosen.push_back(ref);
            co_await member->SetMember(value);
            if (!ref) {
                throw std::runtime_error("[StaticPool] a member was destroyed while taking its value");
            }
        }

        for (const auto& ref : chosen) {
            if (T* member = ref.Get()) {
                member->MarkAsActive();
            }
        }
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Halvex::Loaders
