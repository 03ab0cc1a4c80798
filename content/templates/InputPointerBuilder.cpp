#include "content/templates/InputPointerBuilder.h"

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Object.h"
#include "presentation/input/TeamInputListener.h"

namespace Halvex::Content {

namespace {

Engine::Object& BuildInputPointer() {
    Engine::Object& root = Engine::Object::Create("InputPointer");
    Engine::Object::Create("Arrow", &root);
    return root;
}

} // namespace

void RegisterInputPointerTemplate() {
    Engine::ObjectTemplates::Register(MatchEngine::UserInput::TeamInputListener::INPUT_POINTER_TEMPLATE,
                                      &BuildInputPointer);
}

} // namespace Halvex::Content
