#pragma once
/// A fixed ring of copies of one template, handed out in turn whether or not a copy is still
/// in use. The copies are made at construction, under the holder, each named like the
/// template; the pool hands them out for its whole life. A copy destroyed by someone else
/// is handed out as null in its turn.
///
/// T is the type the callers want from a copy: `Engine::Object`, `Engine::Transform`, or a
/// component type found on the copy's root.

#include "engine/core/Clone.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <type_traits>
#include <vector>

namespace Halvex::Loaders {

template <class T> class Pool {
public:
    Pool() = default;
    /// Clones `targetObject` `poolSize` times under `holder` (null: the scene's root).
    Pool(const T& targetObject, Engine::Object* holder, int poolSize) {
        const Engine::Object& source = ObjectOf(targetObject);
        size_ = poolSize > 0 ? poolSize : 0;
        for (int i = 0; i < size_; ++i) {
            Engine::Object* copy = Engine::Clone(source, holder, false);
            if (copy != nullptr) {
                copy->SetName(source.Name());
            }
            objectList_.emplace_back(copy);
        }
    }

    /// The copy at the current step, then the step moves on (back to 0 after the last). Null
    /// for a pool of size 0 or a copy that is gone.
    T* Get() {
        if (size_ == 0) {
            return nullptr;
        }
        T* copy = From(objectList_[static_cast<size_t>(step_)].Get());
        step_ = step_ + 1 >= size_ ? 0 : step_ + 1;
        return copy;
    }
    /// The next `Get` hands out copy 0.
    void Reset() { step_ = 0; }
    /// The live copies, in order.
    std::vector<T*> Members() const {
        std::vector<T*> out;
        for (const auto& ref : objectList_) {
            if (T* t = From(ref.Get())) {
                out.push_back(t);
            }
        }
        return out;
    }
    int Size() const { return size_; }

private:
    static const Engine::Object& ObjectOf(const T& target) {
        if constexpr (std::is_same_v<T, Engine::Object>) {
            return target;
        } else {
            return target.GetObject();
        }
    }
    static T* From(Engine::Object* copy) {
        if (copy == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, Engine::Object>) {
            return copy;
        } else if constexpr (std::is_same_v<T, Engine::Transform>) {
            return &copy->GetTransform();
        } else {
            return copy->GetComponent<T>();
        }
    }

    std::vector<Engine::Ref<Engine::Object>> objectList_;
    int size_ = 0;
    int step_ = 0;
};

} // namespace Halvex::Loaders
