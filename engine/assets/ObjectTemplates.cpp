/*
 * Keeps two process-wide tables under the same keys: the registered builders, and the instances
 * counted as references. Both Instantiate forms go through Build, which looks up the builder, runs
 * it in a creation batch and hands back the root. Building does not count anything; the reference
 * table changes only through AddReference, RemoveReference and the pruning of destroyed instances.
 */
#include "engine/assets/ObjectTemplates.h"

#include "engine/assets/ResourcePath.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Engine {

namespace {

struct Template {
    std::string name;
    TemplateBuilder builder;
};

std::map<std::string, Template, std::less<>>& Templates() {
    // Created at the first call, so a template can be registered during static initialization,
    // whatever the order of the source files.
    static std::map<std::string, Template, std::less<>> table;
    return table;
}

std::map<std::string, std::vector<Ref<Object>>, std::less<>>& Instances() {
    static std::map<std::string, std::vector<Ref<Object>>, std::less<>> table;
    return table;
}

/// The live instances of `key`; destroyed ones are forgotten on the way.
std::vector<Ref<Object>>& LiveInstances(const std::string& key) {
    // A key not seen before gets an empty list here, so callers need no lookup check.
    std::vector<Ref<Object>>& list = Instances()[key];
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Object>& r) { return !r; }), list.end());
    return list;
}

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

Object* Build(const std::string& key, Object* parent, bool keepWorldPose, const std::optional<Pose>& pose) {
    auto it = Templates().find(key);
    if (it == Templates().end()) {
        Log::Error("[Templates] template not found: {0}", key);
        return nullptr;
    }
    World* world = World::Active();
    if (world == nullptr) {
        // A missing world throws, while an unknown key, checked before it, only logs and gives
        // null.
        throw std::logic_error("instantiating a template needs a world");
    }
    // Copy: the builder may register templates, which may move the table's entries.
    const Template tmpl = it->second;
    // A Ref and not a pointer, because the hooks run in EndBatch may destroy the root; Get() then
    // gives null.
    Ref<Object> root;
    world->BeginBatch();
    try {
        Object& built = tmpl.builder().Root();
        built.SetName(tmpl.name);
        if (parent != nullptr) {
            built.SetParent(parent, keepWorldPose);
        }
        // Set after the parent, so that attaching cannot shift the requested pose.
        if (pose) {
            built.GetTransform().SetPositionAndRotation(pose->position, pose->rotation);
        }
        // The last step of the try block: if anything before it throws, `root` stays empty and the
        // caller gets null.
        root = Ref<Object>(&built);
    } catch (const std::exception& e) {
        Log::Error("[Templates] Building {0} failed: {1}", key, e.what());
    }
    // Reached after a caught exception too, so the batch is closed on that path as well.
    world->EndBatch();
    return root.Get();
}

} // namespace

void ObjectTemplates::Register(const std::string& key, TemplateBuilder builder) {
    const auto slash = key.rfind('/');
    // The key is checked in the other overload: "UI/" yields an empty name here and is refused
    // there.
    Register(key, slash == std::string::npos ? key : key.substr(slash + 1), std::move(builder));
}

void ObjectTemplates::Register(const std::string& key, std::string name, TemplateBuilder builder) {
    if (!Detail::IsValidResourcePath(key)) {
        Log::Error("[Templates] Template key \"{0}\" is not a resource path of \"/\"-separated names", key);
        return;
    }
    // Replaces an earlier template of the key; a build already running keeps its own copy.
    Templates()[key] = Template{std::move(name), std::move(builder)};
}

bool ObjectTemplates::Contains(const std::string& key) {
    return Templates().count(key) != 0;
}

Object* ObjectTemplates::Instantiate(const std::string& key, Object* parent, bool keepWorldPose) {
    return Build(key, parent, keepWorldPose, std::nullopt);
}

Object* ObjectTemplates::Instantiate(const std::string& key, const Vector3& position,
                                     const Quaternion& rotation, Object* parent) {
    return Build(key, parent, false, Pose{position, rotation});
}

int ObjectTemplates::ReferenceCount(const std::string& key) {
    return static_cast<int>(LiveInstances(key).size());
}

int ObjectTemplates::TotalReferenceCount() {
    int total = 0;
    for (const auto& entry : Instances()) {
        // Destroyed instances are skipped but stay in the lists, unlike in ReferenceCount, which
        // prunes.
        total += static_cast<int>(std::count_if(entry.second.begin(), entry.second.end(),
                                                [](const Ref<Object>& r) { return static_cast<bool>(r); }));
    }
    return total;
}

void ObjectTemplates::AddReference(const std::string& key, const Ref<Object>& instance) {
    if (instance) {
        // Duplicates are not looked for: an instance added twice counts twice and needs two
        // removals.
        LiveInstances(key).push_back(instance);
    }
}

bool ObjectTemplates::RemoveReference(const std::string& key, const Ref<Object>& instance) {
    if (!instance) {
        return false;
    }
    std::vector<Ref<Object>>& list = LiveInstances(key);
    auto it = std::find(list.begin(), list.end(), instance);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

} // namespace Engine
