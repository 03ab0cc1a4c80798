#pragma once
/// Object templates: C++ builders that stand in for authored templates, keyed by a resource
/// path ("InputMobile", "UI/InputPointer") or a reference key ("MatchTemplate"). Keys and
/// resource paths are one name space: a path names a data asset (ResourceStore) or a template
/// registered here.
///
/// Instantiation builds the whole tree inside a creation batch, so every object and component
/// exists before the first OnCreate runs; the hooks run, in hierarchy order, before the root
/// is returned. The root is named like the template, without a suffix. Main thread only.

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"

#include <functional>
#include <string>

namespace Engine {

class Object;

/// Builds one instance at the root of the active scene and returns its root object. Runs
/// inside a creation batch; reads its numbers from data assets.
using TemplateBuilder = std::function<Object&()>;

class ObjectTemplates {
public:
    /// Registers (or replaces) the template of `key`; its instances are named after the last
    /// part of the key ("UI/InputPointer" makes "InputPointer"). A key that is not a resource
    /// path ("/"-separated names) is refused with an error.
    static void Register(const std::string& key, TemplateBuilder builder);
    /// The same, with the name its instances get.
    static void Register(const std::string& key, std::string name, TemplateBuilder builder);
    static bool Contains(const std::string& key);

    /// Builds an instance under `parent`, or at the root of the active scene. With
    /// `keepWorldPose` the template's pose is kept in world space, otherwise as the local pose
    /// under the parent. Null (and an error) when there is no such template, null also when
    /// the builder failed or the instance destroyed itself in its own hooks.
    static Object* Instantiate(const std::string& key, Object* parent = nullptr, bool keepWorldPose = false);
    /// Builds an instance under `parent` (or at the root) and places its root at a world
    /// position and rotation.
    static Object* Instantiate(const std::string& key, const Vector3& position, const Quaternion& rotation,
                               Object* parent = nullptr);

    /// Template references: the live instances made by reference (TemplateRef). An instance
    /// stops counting the moment it is destroyed, whoever destroys it.
    static int ReferenceCount(const std::string& key);
    /// Live instances made by reference, of every template together (leak checks).
    static int TotalReferenceCount();
    static void AddReference(const std::string& key, const Ref<Object>& instance);
    /// Forgets `instance` as a reference of `key`; false when it is not a live one.
    static bool RemoveReference(const std::string& key, const Ref<Object>& instance);
};

/// Shorthands for ObjectTemplates::Instantiate.
inline Object* Instantiate(const std::string& key, Object* parent = nullptr, bool keepWorldPose = false) {
    return ObjectTemplates::Instantiate(key, parent, keepWorldPose);
}
inline Object* Instantiate(const std::string& key, const Vector3& position, const Quaternion& rotation,
                           Object* parent = nullptr) {
    return ObjectTemplates::Instantiate(key, position, rotation, parent);
}

} // namespace Engine
