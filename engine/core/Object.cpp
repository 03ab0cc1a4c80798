/*
 * Builds and rearranges the tree of game objects and ties their components to the world. A live
 * object is owned by its parent's child list or, for a root, by its scene's root list, and
 * reparenting moves that ownership between lists. Being active has two parts: the object's own
 * flag, and the effective state that also depends on its ancestors; the world is called only when
 * the effective state changes. Destruction goes through the active world, and the destroyed flag
 * makes most later calls do nothing.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

Object::Object(Key, World& world, std::string_view name) : world_(world), name_(name), transform_(*this) {
    handle_ = Detail::HandleTable::Allocate();
}

Object::~Object() {
    // Children and components are freed with us; their handles were released at destruction
    // (or are released here when the world itself goes away).
    Detail::HandleTable::Release(handle_);
}

Object& Object::Create(std::string_view name, Object* parent) {
    World* world = World::Active();
    if (world == nullptr) {
        throw std::logic_error("Object::Create needs a world");
    }
    auto owned = std::make_unique<Object>(Key{}, *world, name);
    Object& obj = *owned;
    if (parent != nullptr && parent->destroyed_) {
        // The caller meant a child of something that is gone: rather than a stray root that
        // outlives it, the object is born destroyed (its handles read empty, its components get
        // no hooks) and goes at the end of the frame.
        Log::Error("[Object] {0} was created under {1}, which is destroyed; it is destroyed too", name,
                   parent->name_);
        obj.destroyed_ = true;
        // The destructor calls Release on this handle again, so a repeated release has to stay
        // harmless.
        Detail::HandleTable::Release(obj.handle_);
        // The world takes ownership, which keeps the returned reference valid after this function
        // ends.
        world->graveObjects_.push_back(std::move(owned));
        return obj;
    }
    if (parent != nullptr) {
        obj.parent_ = parent;
        obj.scene_ = parent->scene_;
        // Copied directly, without ActivateTree: the new object has no components or children to
        // tell.
        obj.activeInTree_ = parent->activeInTree_;
        parent->children_.push_back(std::move(owned));
    } else {
        Scene& scene = world->ActiveScene();
        obj.scene_ = &scene;
        scene.roots_.push_back(std::move(owned));
    }
    if (world->InBatch()) {
        obj.inBatch_ = true;
        // A plain pointer beside the owning one in the tree; it does not keep the object alive.
        world->batchObjects_.push_back(&obj);
    }
    return obj;
}

void Object::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("[Object] Layer {0} is outside 0..31 on {1}", layer, name_);
        return;
    }
    layer_ = layer;
}

void Object::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    // Under an inactive parent only the own flag changes; it takes effect once the parent becomes
    // active.
    bool inTree = active && (parent_ == nullptr || parent_->activeInTree_);
    if (inTree == activeInTree_) {
        return;
    }
    if (inTree) {
        world_.ActivateTree(*this);
    } else {
        world_.DeactivateTree(*this);
    }
}

Object& Object::Root() {
    Object* o = this;
    while (o->parent_ != nullptr) {
        o = o->parent_;
    }
    return *o;
}

// Searches direct children only; among equal names the first in list order wins.
Object* Object::FindChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) {
            return c.get();
        }
    }
    return nullptr;
}

Component* Object::ComponentAt(int index) const {
    if (index < 0 || index >= ComponentCount()) {
        return nullptr;
    }
    return components_[static_cast<size_t>(index)].get();
}

bool Object::IsLiveComponent(const Component* c) {
    return c != nullptr && !c->destroyed_;
}

void Object::CollectTree(std::vector<Object*>& out) {
    // Parents come before their descendants in the output.
    out.push_back(this);
    for (auto& c : children_) {
        c->CollectTree(out);
    }
}

// Hands ownership to the caller and leaves parent_ and scene_ as they were. The caller must store
// the result in another list, or the object dies with the pointer.
std::unique_ptr<Object> Object::DetachFromParent() {
    auto& list = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) {
        return nullptr;
    }
    // Moved out before the erase, which would otherwise delete the object this method is running
    // on.
    std::unique_ptr<Object> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Object::SetParent(Object* parent, bool keepWorldPose) {
    if (destroyed_ || parent == parent_ || (parent != nullptr && parent->destroyed_)) {
        return;
    }
    // Walks up from the new parent; meeting this object, including as the parent itself, would
    // close a loop that no root owns.
    for (Object* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            Log::Error("[Object] {0} cannot become a child of its own descendant {1}", name_, parent->name_);
            return;
        }
    }
    // Read before the links change, because the pose in the world depends on the old parent.
    Vector3 worldPos = transform_.Position();
    Quaternion worldRot = transform_.Rotation();
    Vector3 worldScale = transform_.LossyScale();

    std::unique_ptr<Object> owned = DetachFromParent();
    if (!owned) {
        return;
    }
    // An object that becomes a root stays in its own scene.
    Scene* newScene = parent != nullptr ? parent->scene_ : scene_;
    parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(std::move(owned));
    } else {
        newScene->roots_.push_back(std::move(owned));
    }
    // Descendants carry their own scene pointer, so the whole subtree has to follow.
    std::vector<Object*> tree;
    CollectTree(tree);
    for (Object* o : tree) {
        o->scene_ = newScene;
    }
    transform_.Invalidate(true);
    if (keepWorldPose) {
        Vector3 parentScale = parent != nullptr ? parent->transform_.LossyScale() : Vector3(1.0f);
        // A world scale of 6 under a parent scale of 2 gives a local 3. A parent axis of 0 cannot
        // be undone, so 0 replaces an infinite or NaN scale.
        auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        transform_.SetLocalScale(Vector3(div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                                         div(worldScale.z, parentScale.z)));
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
    } else {
        transform_.MarkDirty();
    }
    // Checked last, so the activation calls see the new links, scene and pose. An active object
    // moved under an inactive parent is deactivated here while its own flag stays set.
    bool inTree = activeSelf_ && (parent_ == nullptr || parent_->activeInTree_);
    if (inTree != activeInTree_) {
        if (inTree) {
            world_.ActivateTree(*this);
        } else {
            world_.DeactivateTree(*this);
        }
    }
}

void Object::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    // The component reads the flag through this pointer, so it sees changes at once; the object
    // must therefore keep its address while the component uses it.
    c.objectActiveInTree_ = &activeInTree_;
    c.world_ = &world_;
    c.handle_ = Detail::HandleTable::Allocate();
    c.creationId_ = world_.NextCreationId();
    components_.push_back(std::move(component));
    // Registration also happens for a destroyed owner; only the ComponentAttached call is skipped.
    world_.RegisterComponent(c);
    if (destroyed_) {
        // Added to an object that is already gone: it is gone with it, hooks never run.
        c.destroyed_ = true;
        Detail::HandleTable::Release(c.handle_);
        return;
    }
    world_.ComponentAttached(c);
}

// Null, an already destroyed object or the absence of an active world makes this a no-op, so
// calling it twice is harmless.
void Destroy(Object* object) {
    if (object != nullptr && !object->IsDestroyed()) {
        World* w = World::Active();
        if (w != nullptr) {
            w->DestroyObject(*object);
        }
    }
}

void Destroy(Component* component) {
    if (component != nullptr && !component->IsDestroyed()) {
        World* w = World::Active();
        if (w != nullptr) {
            w->DestroyComponent(*component);
        }
    }
}

} // namespace Engine
