/*
 * Makes and releases template instances while keeping the template's references in step.
 * InstantiateAsync queues the build and adds a reference for the finished root. ReleaseInstance
 * removes that reference, then destroys the object.
 */
#include "engine/assets/TemplateRef.h"

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <stdexcept>

namespace Engine {

std::shared_ptr<Operation<Ref<Object>>> TemplateRef::InstantiateAsync(Object* parent,
                                                                      bool keepWorldPose) const {
    return StartOperation<Ref<Object>>(
        [templateKey = key, parentRef = Ref<Object>(parent), hasParent = parent != nullptr, keepWorldPose]() {
            if (!ObjectTemplates::Contains(templateKey)) {
                throw std::runtime_error("template not found: " + templateKey);
            }
            Object* parentNow = parentRef.Get();
            if (hasParent && parentNow == nullptr) {
                throw std::runtime_error("the parent of the " + templateKey + " instance was destroyed");
            }
            Ref<Object> root(ObjectTemplates::Instantiate(templateKey, parentNow, keepWorldPose));
            if (!root) {
                throw std::runtime_error("template " + templateKey + " made no live instance");
            }
            ObjectTemplates::AddReference(templateKey, root);
            return root;
        });
}

bool TemplateRef::ReleaseInstance(const Ref<Object>& instance) const {
    Object* object = instance.Get();
    // Removing the reference doubles as the ownership check, so an object of another template is
    // never destroyed here.
    if (object == nullptr || !ObjectTemplates::RemoveReference(key, instance)) {
        Log::Warning("[Templates] {0} is not a live instance of {1}; nothing released",
                     object != nullptr ? object->Name() : std::string("a destroyed object"), key);
        return false;
    }
    Destroy(object);
    return true;
}

} // namespace Engine
