#pragma once
/// Scene objects: a name, a transform, an own active flag, a tag, a layer, an ordered list
/// of components and an ordered list of children. An object owns its components and its
/// children; a scene owns its root objects.
///
/// Create objects with `Object::Create` and components with `AddComponent<T>()`. Destroy with
/// `Destroy`: the disable and destroy hooks run at once and every handle reads empty before it
/// returns; the memory is reclaimed at the end of the frame.

#include "engine/core/Handle.h"
#include "engine/core/LiveCounter.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Component;
class Scene;
class World;

class Object {
public:
    /// Only the engine creates objects; the key keeps the constructor private to it.
    class Key {
        friend class Object;
        Key() = default;
    };
    Object(Key, World& world, std::string_view name);
    ~Object();
    /// Objects alive now, in every world (leak checks).
    static int LiveCount() { return LiveCounter<Object>::Count(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Creates an active, empty object under `parent`, or at the root of the active scene.
    static Object& Create(std::string_view name, Object* parent = nullptr);

    HandleId Handle() const { return handle_; }
    Ref<Object> Self() { return Ref<Object>(this); }

    const std::string& Name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer index 0..31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    /// The object's own flag.
    bool IsActive() const { return activeSelf_; }
    /// Its own flag and every ancestor's.
    bool IsActiveInTree() const { return activeInTree_; }
    /// Runs the create, enable or disable hooks of the affected components before returning.
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    Object* Parent() const { return parent_; }
    Object& Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    /// nullptr when `index` is out of range.
    Object* Child(int index) const {
        if (index < 0 || index >= ChildCount()) {
            return nullptr;
        }
        return children_[static_cast<size_t>(index)].get();
    }
    /// First direct child with exactly this name.
    Object* FindChild(std::string_view name) const;
    /// Moves this object under `parent` (nullptr: the root of its scene). With `keepWorldPose`
    /// the world pose is kept, otherwise the local pose.
    void SetParent(Object* parent, bool keepWorldPose = true);
    Scene* GetScene() const { return scene_; }

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    /// First live component of type T (or derived from it, or implementing interface T).
    template <class T> T* GetComponent() const {
        for (const auto& c : components_) {
            if (IsLiveComponent(c.get())) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (IsLiveComponent(c.get())) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }
    /// Components of this object and its descendants, depth first.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// The first of GetComponentsInChildren, found without building the list.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        return FirstInChildren<T>(includeInactive);
    }
    /// Nearest first, this object included.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const Object* o = this; o != nullptr; o = o->parent_) {
            if (includeInactive || o->activeInTree_) {
                if (T* t = o->GetComponent<T>()) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* ComponentAt(int index) const;

private:
    LiveCounter<Object> live_;
    friend class World;
    friend class Scene;
    friend class Component;
    friend Object* Clone(const Object& source, Object* parent, bool keepWorldPose);

    void Attach(std::unique_ptr<Component> component);
    static bool IsLiveComponent(const Component* c);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInTree_) {
            return;
        }
        for (const auto& c : components_) {
            if (IsLiveComponent(c.get())) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    out.push_back(t);
                }
            }
        }
        for (const auto& child : children_) {
            child->CollectInChildren<T>(out, includeInactive);
        }
    }
    template <class T> T* FirstInChildren(bool includeInactive) const {
        if (!includeInactive && !activeInTree_) {
            return nullptr;
        }
        for (const auto& c : components_) {
            if (IsLiveComponent(c.get())) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    return t;
                }
            }
        }
        for (const auto& child : children_) {
            if (T* t = child->FirstInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    /// Appends this object and its descendants in hierarchy order.
    void CollectTree(std::vector<Object*>& out);
    void RefreshActiveInTree();
    std::unique_ptr<Object> DetachFromParent();

    World& world_;
    HandleId handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInTree_ = true;
    bool destroyed_ = false;
    bool inBatch_ = false;
    Transform transform_;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

/// Destroys an object with its children and components (see `Object`).
void Destroy(Object* object);
void Destroy(Component* component);

} // namespace Engine
