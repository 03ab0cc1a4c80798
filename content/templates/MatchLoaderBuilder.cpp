/*
 * Connects match creation to the framework root: the loader is given the match template by key,
 * and the tournament's match start is routed to the loader.
 */
#include "content/templates/MatchLoaderBuilder.h"

#include "content/templates/MatchTemplateBuilder.h"
#include "engine/assets/TemplateRef.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "match/MatchEngineLoader.h"
#include "match/tournament/TournamentManager.h"

#include <utility>

namespace Halvex::Content {

MatchEngine::MatchEngineLoader& AddMatchEngineLoader(Engine::Object& root) {
    auto& loader = root.AddComponent<MatchEngine::MatchEngineLoader>();
    loader.loader.reference = Engine::TemplateRef(MATCH_TEMPLATE);
    // The hook is static and captures nothing, so calling this again just sets the same behaviour.
    MatchEngine::TournamentManager::Hooks.createMatch = [](Shared::Responses::MatchCreateRequest request) {
        Engine::Spawn(MatchEngine::MatchEngineLoader::CreateMatch(std::move(request)));
    };
    return loader;
}

} // namespace Halvex::Content
