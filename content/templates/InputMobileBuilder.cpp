#include "content/templates/InputMobileBuilder.h"

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Object.h"
#include "engine/gui/Image.h"
#include "framework/input/InputMobile.h"
#include "presentation/input/OnScreenSprintButton.h"
#include "presentation/input/SprintButtonUI.h"

namespace Halvex::Content {

namespace {

Engine::Object& BuildInputMobile() {
    Engine::Object& root = Input::InputMobile::BuildTemplate();
    Input::InputMobile* mobile = root.GetComponent<Input::InputMobile>();
    Engine::Object* canvas = mobile != nullptr ? mobile->canvas.Get() : nullptr;
    Engine::Object& sprint = Engine::Object::Create("Sprint", canvas);
    sprint.AddComponent<Engine::Gui::Image>();
    auto& state = sprint.AddComponent<MatchEngine::UserInput::SprintButtonUI>();
    auto& button = sprint.AddComponent<MatchEngine::UserInput::OnScreenSprintButton>();
    button.sprintState = Engine::Ref<MatchEngine::UserInput::SprintButtonUI>(&state);
    return root;
}

} // namespace

void RegisterInputMobileTemplate() {
    Engine::ObjectTemplates::Register(Input::InputMobile::TEMPLATE_PATH, &BuildInputMobile);
}

} // namespace Halvex::Content
