#include "engine/animation/AnimationEventHandlers.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ScratchStack.h"
#include "engine/core/TypeName.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

namespace {

struct Entry {
    std::type_index type;
    bool (*matches)(Component&);
    std::function<void(Component&, const AnimationEvent&)> invoke;
};

std::map<std::string, std::vector<Entry>, std::less<>>& Table() {
    static std::map<std::string, std::vector<Entry>, std::less<>> table;
    return table;
}

/// A dispatch's copies of the handler list and of the object's components.
struct DispatchLists {
    std::vector<Entry> entries;
    std::vector<Ref<Component>> components;
    void Clear() {
        entries.clear();
        components.clear();
    }
};

} // namespace

void AnimationEventHandlers::Add(std::string_view function, std::type_index type, Matcher matches,
                                 Invoker invoke) {
    auto& entries = Table()[std::string(function)];
    for (Entry& e : entries) {
        if (e.type == type) {
            e.matches = matches;
            e.invoke = std::move(invoke);
            return;
        }
    }
    entries.push_back(Entry{type, matches, std::move(invoke)});
}

bool AnimationEventHandlers::IsRegistered(std::string_view function) {
    return Table().find(function) != Table().end();
}

int AnimationEventHandlers::Dispatch(Object& object, const AnimationEvent& event) {
    const auto it = Table().find(event.function);
    if (it == Table().end()) {
        return 0;
    }
    // A copy of both lists: a handler may register, add components or destroy them. The copies
    // are kept for the next dispatch (a handler's own dispatch gets lists of its own).
    thread_local ScratchStack<DispatchLists> scratch;
    ScratchStack<DispatchLists>::Lease lists(scratch);
    std::vector<Entry>& entries = lists->entries;
    entries.assign(it->second.begin(), it->second.end());
    std::vector<Ref<Component>>& components = lists->components;
    for (int i = 0, n = object.ComponentCount(); i < n; ++i) {
        components.emplace_back(object.ComponentAt(i)); // a destroyed one reads as empty
    }
    int handled = 0;
    for (const Ref<Component>& ref : components) {
        for (const Entry& entry : entries) {
            Component* c = ref.Get();
            if (c == nullptr) {
                break;
            }
            if (!entry.matches(*c)) {
                continue;
            }
            ++handled;
            // A disabled listener is still a listener: it only misses this call.
            if (!c->IsEnabledInTree()) {
                continue;
            }
            try {
                entry.invoke(*c, event);
            } catch (const std::exception& e) {
                Log::Error("[{0}] animation event {1} on {2} threw: {3}", ShortTypeName(typeid(*c)),
                           event.function, object.Name(), e.what());
            } catch (...) {
                Log::Error("[{0}] animation event {1} on {2} threw", ShortTypeName(typeid(*c)),
                           event.function, object.Name());
            }
        }
    }
    return handled;
}

} // namespace Engine
