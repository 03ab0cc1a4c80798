#pragma once
/// Clone of a live object tree: every object (name, tag, layer, own active flag, local pose)
/// and every component with its authored fields. A reference that pointed inside the copied
/// tree points at the matching copy; a reference to anything outside is kept as it is.
///
/// Each component type supplies its copy through two hooks of `Component`:
///   CloneComponent()           a new instance of its own type with the authored fields copied
///                              (run-time state such as timers or caches starts afresh);
///   OnCloned(original, map)    runs on the copy once every copy of the tree exists and is
///                              attached, before any hook: references are remapped here, and
///                              resources the original owns are copied for the copy.
/// A type that supplies no copy makes the whole clone fail (an error naming the type), so a
/// copy is never handed out with a component silently missing.
///
/// Like instantiation, the copy is built inside a creation batch: its OnCreate and OnEnable
/// run, in hierarchy order, before the root is returned. Main thread only.

#include "engine/core/Handle.h"

#include <type_traits>
#include <unordered_map>

namespace Engine {

class Object;
class Component;
class Transform;

/// Originals of a cloned tree and their copies.
class CloneMap {
public:
    /// The copy of `original`, or `original` itself when it lies outside the copied tree.
    Object* Map(Object* original) const;
    Component* Map(Component* original) const;
    Transform* Map(Transform* original) const;

    /// The handle remapped the same way; an empty handle stays empty.
    template <class T> Ref<T> Map(const Ref<T>& ref) const {
        T* target = ref.Get();
        if (target == nullptr) {
            return ref;
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            return Ref<T>(static_cast<T*>(Map(static_cast<Object*>(target))));
        } else {
            Component* c = dynamic_cast<Component*>(target);
            Component* mapped = c != nullptr ? Map(c) : nullptr;
            if (mapped == nullptr || mapped == c) {
                return ref;
            }
            return Ref<T>(dynamic_cast<T*>(mapped));
        }
    }

    /// Whether `object` is one of the originals.
    bool Contains(const Object* object) const { return objects_.contains(object); }

private:
    friend Object* Clone(const Object& source, Object* parent, bool keepWorldPose);

    std::unordered_map<const Object*, Object*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

/// Copies `source` and its descendants under `parent` (or at the root of the active scene).
/// The copy's root is named like the source. Without `keepWorldPose` the source's local pose
/// becomes the copy's local pose under `parent`; with it, the copy takes the source's world
/// pose. Null, with an error, when a component type supplies no copy, when the source is
/// destroyed, or when the copy destroyed itself in its own hooks.
Object* Clone(const Object& source, Object* parent = nullptr, bool keepWorldPose = false);

} // namespace Engine
