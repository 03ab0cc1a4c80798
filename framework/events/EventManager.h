#pragma once
/// The process-wide event bus. Records are keyed by the static type named at the call, never by
/// their run-time type. `Trigger` calls the type's subscribers in subscription order,
/// synchronously; a failure thrown by a subscriber leaves `Trigger` and skips the rest. The
/// subscribers called are those of the moment the trigger began: one subscribed meanwhile is
/// first called by the next trigger, and one removed meanwhile (by an earlier subscriber, or a
/// nested trigger) is not called any more, as its target may be gone with it.
///
/// A record is handed to subscribers as a pointer; a null pointer is the empty record, which
/// event-driven panels read as the order to close. Value records (those declaring
/// `IS_VALUE_RECORD`) reach each subscriber as a copy of their own.
///
/// A subscriber whose component was destroyed without unsubscribing is skipped and dropped,
/// never called through a dangling pointer. Main thread only.

#include "engine/core/Callback.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "framework/events/IBaseEvent.h"

#include <algorithm>
#include <concepts>
#include <deque>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Halvex::Events {

template <class T>
concept EventRecord = std::derived_from<T, IBaseEvent>;

template <class T>
concept ValueRecord = EventRecord<T> && requires {
    T::IS_VALUE_RECORD;
};

class EventManager {
public:
    template <class T> using Handler = Engine::Callback<void(const T*)>;

    template <EventRecord T> static void Subscribe(Handler<T> callback) {
        List<T>& list = *ListOf<T>(true);
        list.entries.push_back(std::make_shared<Subscription<T>>(std::move(callback)));
        // Subscriptions are made at set-up: the outermost dispatch's snapshot is sized with them,
        // so the first event of a kind in play copies into kept room. Not while a dispatch of
        // this kind walks that snapshot.
        if (list.depth == 0) {
            if (list.snapshots.empty()) {
                list.snapshots.emplace_back();
            }
            list.snapshots.front().reserve(list.entries.size());
        }
    }
    /// Shorthand for a member function of `target`.
    template <EventRecord T, class C> static void Subscribe(C* target, void (C::*method)(const T*)) {
        Subscribe<T>(Handler<T>(target, method));
    }

    /// Removes the first subscription equal to `callback` (same function on the same target).
    template <EventRecord T> static void UnSubscribe(const Handler<T>& callback) {
        List<T>* list = ListOf<T>(false);
        if (list == nullptr) {
            return;
        }
        auto it = std::find_if(list->entries.begin(), list->entries.end(),
                               [&callback](const Entry<T>& e) { return e->handler == callback; });
        if (it != list->entries.end()) {
            // A dispatch under way holds the entry in its snapshot: it must skip it from now on.
            (*it)->removed = true;
            list->entries.erase(it);
        }
    }
    template <EventRecord T, class C> static void UnSubscribe(C* target, void (C::*method)(const T*)) {
        UnSubscribe<T>(Handler<T>(target, method));
    }

    template <EventRecord T> static void Trigger(const T& record) { Dispatch<T>(&record); }
    /// Triggers the empty record.
    template <EventRecord T> static void Trigger(std::nullptr_t) { Dispatch<T>(nullptr); }
    template <EventRecord T> static void TriggerEmpty() { Dispatch<T>(nullptr); }

    /// Number of live subscriptions of T (tests and diagnostics).
    template <EventRecord T> static int SubscriberCount() {
        List<T>* list = ListOf<T>(false);
        if (list == nullptr) {
            return 0;
        }
        return static_cast<int>(
            std::count_if(list->entries.begin(), list->entries.end(),
                          [](const Entry<T>& e) { return e->handler.IsAlive() || e->handler.IsEmpty(); }));
    }

private:
    struct ListBase {
        virtual ~ListBase() = default;
    };
    /// One subscription. `removed` is set when it leaves the list, for the dispatches whose
    /// snapshot still holds it: a plain subscriber (not a component) unsubscribes as it goes,
    /// and that is the only sign of its going.
    template <class T> struct Subscription {
        explicit Subscription(Handler<T> h) : handler(std::move(h)) {}
        Handler<T> handler;
        bool removed = false;
    };
    /// Shared so a dispatch's snapshot holds the subscriptions without copying their callables.
    template <class T> using Entry = std::shared_ptr<Subscription<T>>;
    /// `snapshots` keeps one list a nesting depth of dispatch, reused from one dispatch to the
    /// next (a deque, so a nested dispatch growing it leaves the outer snapshots in place).
    template <class T> struct List : ListBase {
        std::vector<Entry<T>> entries;
        std::deque<std::vector<Entry<T>>> snapshots;
        std::size_t depth = 0;
    };

    static std::unordered_map<std::type_index, std::unique_ptr<ListBase>>& Table();

    template <class T> static List<T>* ListOf(bool create) {
        auto& table = Table();
        auto it = table.find(std::type_index(typeid(T)));
        if (it == table.end()) {
            if (!create) {
                return nullptr;
            }
            it = table.emplace(std::type_index(typeid(T)), std::make_unique<List<T>>()).first;
        }
        return static_cast<List<T>*>(it->second.get());
    }

    template <class T> static void Dispatch(const T* record) {
        List<T>* list = ListOf<T>(false);
        if (list == nullptr) {
            // The type's name is made (and kept) only for a line somebody reads.
            if (Engine::Log::Wants(Engine::LogLevel::Info)) {
                Engine::Log::Info("No callbacks found for typeof {0}", Engine::FullTypeName<T>());
            }
            return;
        }
        DropDead(*list);
        if (list->snapshots.size() == list->depth) {
            list->snapshots.emplace_back();
        }
        std::vector<Entry<T>>& snapshot = list->snapshots[list->depth];
        snapshot.assign(list->entries.begin(), list->entries.end());
        // Clears the snapshot and leaves the depth on any exit, a subscriber's failure included.
        struct Level {
            List<T>& list;
            std::vector<Entry<T>>& snapshot;
            ~Level() {
                snapshot.clear();
                --list.depth;
            }
        } level{*list, snapshot};
        ++list->depth;
        for (const Entry<T>& entry : snapshot) {
            const Handler<T>& handler = entry->handler;
            if (entry->removed || handler.IsEmpty() || !handler.IsAlive()) {
                continue; // removed meanwhile, empty, or its target is dead: never called
            }
            if constexpr (ValueRecord<T>) {
                if (record != nullptr) {
                    T copy = *record;
                    handler(&copy);
                    continue;
                }
            }
            handler(record);
        }
    }

    template <class T> static void DropDead(List<T>& list) {
        list.entries.erase(std::remove_if(list.entries.begin(), list.entries.end(),
                                          [](const Entry<T>& e) {
                                              return !e->handler.IsEmpty() && !e->handler.IsAlive();
                                          }),
                           list.entries.end());
    }
};

} // namespace Halvex::Events
