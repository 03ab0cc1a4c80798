#pragma once

#include "framework/input/InputListener.h"

#include <string>

namespace Halvex::MatchEngine::UserInput {

/// The match's pause key: "Pause" toggles the pause and consumes the input.
class GeneralUserInput : public Halvex::Input::InputListener {
public:
    GeneralUserInput(std::string actionMap, int playerIndex);

    bool PauseInput(const Engine::InputCallbackContext& context);
};

} // namespace Halvex::MatchEngine::UserInput
