/*
 * Copies an object with its whole subtree and components, and redirects references inside the
 * copy. Clone first asks each live component for its copy, then builds the objects parents first,
 * attaches the components, and finally calls OnCloned on each copy. The CloneMap filled on the way
 * lets OnCloned translate a pointer to an original into its counterpart. On failure the result is
 * null.
 */
#include "engine/core/Clone.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

#include <exception>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

// Anything outside the cloned tree maps to itself, so a reference to an outside object stays
// shared between original and copy. Null has no entry and comes back as null.
Object* CloneMap::Map(Object* original) const {
    auto it = objects_.find(original);
    return it != objects_.end() ? it->second : original;
}

Component* CloneMap::Map(Component* original) const {
    auto it = components_.find(original);
    return it != components_.end() ? it->second : original;
}

// Transforms need no table of their own: each belongs to an object, so the mapped object's
// transform is the answer.
Transform* CloneMap::Map(Transform* original) const {
    if (original == nullptr) {
        return nullptr;
    }
    return &Map(&original->GetObject())->GetTransform();
}

Object* Clone(const Object& source, Object* parent, bool keepWorldPose) {
    World* world = World::Active();
    if (world == nullptr || source.destroyed_) {
        Log::Error("[Clone] Cannot clone {0}: it is destroyed or there is no world", source.name_);
        return nullptr;
    }

    // Every copy is made before any object is built, so a type without a copy leaves nothing
    // half made behind.
    std::vector<Object*> originals;
    // The loop that creates objects relies on parents coming before their children in this list.
    const_cast<Object&>(source).CollectTree(originals);
    struct Pending {
        Object* original;
        Component* component;
        std::unique_ptr<Component> copy;
    };
    std::vector<Pending> pending;
    for (Object* o : originals) {
        for (const auto& c : o->components_) {
            if (c->destroyed_) {
                continue;
            }
            std::unique_ptr<Component> copy = c->CloneComponent();
            if (!copy) {
                Log::Error("[Clone] Cannot clone {0}: its component {1} on {2} supplies no copy", source.name_,
                           ShortTypeName(typeid(*c)), o->name_);
                // Returning here drops the copies in `pending` through their unique_ptrs; no
                // object exists yet.
                return nullptr;
            }
            copy->enabled_ = c->enabled_;
            pending.push_back(Pending{o, c.get(), std::move(copy)});
        }
    }

    CloneMap map;
    // Has to be paired with EndBatch, which is why a failure below breaks out of its loop instead
    // of returning.
    world->BeginBatch();
    Object* root = nullptr;
    for (Object* o : originals) {
        // Only the source's copy goes under the requested parent; `at` finds the others' parents
        // because those were created earlier.
        Object* copyParent = o == &source ? parent : map.objects_.at(o->parent_);
        Object& copy = Object::Create(o->name_, copyParent);
        copy.tag_ = o->tag_;
        copy.layer_ = o->layer_;
        copy.activeSelf_ = o->activeSelf_;
        // Derived from the new parent, not copied: an active object cloned under an inactive
        // parent is inactive in the tree.
        copy.activeInTree_ = copy.activeSelf_ && (copy.parent_ == nullptr || copy.parent_->activeInTree_);
        const Transform& from = o->transform_;
        copy.transform_.SetLocalPosition(from.LocalPosition());
        copy.transform_.SetLocalRotation(from.LocalRotation());
        copy.transform_.SetLocalScale(from.LocalScale());
        if (o == &source) {
            root = &copy;
            if (keepWorldPose) {
                Vector3 parentScale = copy.parent_ != nullptr ? copy.parent_->transform_.LossyScale() : Vector3(1.0f);
                Vector3 worldScale = from.LossyScale();
                // Local scale is world scale over parent scale, per axis: 6 under a parent scaled
                // 2 gives 3. A zero parent axis gives 0 instead of a division by zero.
                auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
                copy.transform_.SetLocalScale(Vector3(div(worldScale.x, parentScale.x),
                                                      div(worldScale.y, parentScale.y),
                                                      div(worldScale.z, parentScale.z)));
                copy.transform_.SetPositionAndRotation(from.Position(), from.Rotation());
            }
        }
        map.objects_.emplace(o, &copy);
    }
    // OnCloned waits until every component is attached and mapped, so it can look up any
    // counterpart, even one later in the tree.
    std::vector<std::pair<Component*, Component*>> pairs;
    pairs.reserve(pending.size());
    for (Pending& p : pending) {
        // Fetched before the move below empties `p.copy`.
        Component* copy = p.copy.get();
        map.objects_.at(p.original)->Attach(std::move(p.copy));
        map.components_.emplace(p.component, copy);
        pairs.emplace_back(p.component, copy);
    }
    bool failed = false;
    for (auto& [original, copy] : pairs) {
        try {
            copy->OnCloned(*original, map);
        } catch (const std::exception& e) {
            Log::Error("[Clone] Cloning {0} failed in {1}: {2}", source.name_, ShortTypeName(typeid(*original)),
                       e.what());
            failed = true;
            break;
        }
    }
    if (failed) {
        Destroy(root);
    }
    world->EndBatch();
    // The second test covers a copy that was destroyed while OnCloned or the batch's end ran.
    if (failed || root->destroyed_) {
        return nullptr;
    }
    return root;
}

} // namespace Engine
