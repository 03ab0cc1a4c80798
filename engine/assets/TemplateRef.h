#pragma once

#include "engine/assets/AssetKey.h"
#include "engine/async/Operation.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>

namespace Engine {

class Object;

/// A reference to an object template by key (see ObjectTemplates), `{"$asset": "<key>"}` in a
/// data asset. Every instance made through it holds one reference to the template until it is
/// released or destroyed. Main thread only.
class TemplateRef : public AssetKey {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string templateKey) : AssetKey{std::move(templateKey)} {}

    /// Builds an instance in phase 4 of a later frame (in request order with every other
    /// asset, instance and scene operation) and succeeds with its root, whose hooks have run.
    /// With no parent the instance goes to the root of the scene that is active then; with a
    /// parent, `keepWorldPose` chooses between the template's world pose and its local pose.
    /// Fails with "template not found: <key>", or when the parent is destroyed before then.
    std::shared_ptr<Operation<Ref<Object>>> InstantiateAsync(Object* parent = nullptr,
                                                             bool keepWorldPose = false) const;

    /// Destroys an instance made through this reference and drops its template reference.
    /// An object that is not a live instance of this template (already released or destroyed,
    /// or made otherwise) is left alone with a warning; false then.
    bool ReleaseInstance(const Ref<Object>& instance) const;
};

} // namespace Engine
