/*
 * Counts nested edits in one process-wide state and switches SDL's text input only when the count
 * leaves zero or returns to it, and only while SDL video is running.
 */
#include "engine/platform/TextInput.h"

#include <SDL.h>

namespace Engine::Platform {

namespace {

struct State {
    int depth = 0;
    int starts = 0;
    int stops = 0;
};

State& TheState() {
    static State state;
    return state;
}

bool HasVideo() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

void TextInput::Start() {
    State& s = TheState();
    ++s.starts;
    if (s.depth++ == 0 && HasVideo()) {
        SDL_StartTextInput();
    }
}

void TextInput::Stop() {
    State& s = TheState();
    // A Stop without a matching Start is ignored and not counted, so the depth cannot go negative.
    if (s.depth == 0) {
        return;
    }
    ++s.stops;
    if (--s.depth == 0 && HasVideo()) {
        SDL_StopTextInput();
    }
}

bool TextInput::IsActive() {
    return TheState().depth > 0;
}

int TextInput::StartCount() {
    return TheState().starts;
}

int TextInput::StopCount() {
    return TheState().stops;
}

} // namespace Engine::Platform
