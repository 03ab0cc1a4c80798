/*
 * Binds the "Pause" action to the match pause when the listener is constructed.
 */
#include "presentation/input/GeneralUserInput.h"

#include "match/MatchPause.h"

namespace Halvex::MatchEngine::UserInput {

GeneralUserInput::GeneralUserInput(std::string actionMap, int playerIndex)
    : InputListener(std::move(actionMap), playerIndex) {
    RegisterAction("Pause", InputEntry(this, &GeneralUserInput::PauseInput));
}

bool GeneralUserInput::PauseInput(const Engine::InputCallbackContext& /*context*/) {
    MatchPause::Pause();
    // Returned whatever the input's phase or value, as the context is not read.
    return true;
}

} // namespace Halvex::MatchEngine::UserInput
