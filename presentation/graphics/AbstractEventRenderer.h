#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/loaders/Pool.h"
#include "framework/utilities/SceneObjectSingleton.h"

#include <vector>

namespace Halvex::Graphics {

/// Keeps pools of ground decals or shadow objects: when the component starts, one pool of
/// `poolSize` copies per template, in template order, parented to `holder`. The copies are
/// handed out in turn (the oldest is reused once every copy is out).
template <class T> class AbstractEventRenderer : public Utilities::SceneObjectSingleton<T> {
public:
    int poolSize = 0;
    /// Where the copies go (null: the scene's root).
    Engine::Ref<Engine::Object> holder;

    /// The object templates, one pool each (scene data of the subclass).
    virtual const std::vector<Engine::Ref<Engine::Object>>& Templates() const = 0;

    /// The pool of template `index`, or null before the start or for a bad index.
    Loaders::Pool<Engine::Transform>* PoolOf(int index) {
        if (index < 0 || index >= static_cast<int>(pool.size())) {
            return nullptr;
        }
        return &pool[static_cast<std::size_t>(index)];
    }

protected:
    void OnStart() override {
        pool.clear();
        for (const Engine::Ref<Engine::Object>& source : Templates()) {
            if (const Engine::Object* object = source.Get()) {
                pool.emplace_back(object->GetTransform(), holder.Get(), poolSize);
            } else {
                // Keep the template order: a missing template gives an empty pool.
                Engine::Log::Warning("[{0}] a template is missing; its pool stays empty", this->Name());
                pool.emplace_back();
            }
        }
    }

    std::vector<Loaders::Pool<Engine::Transform>> pool;
};

} // namespace Halvex::Graphics
