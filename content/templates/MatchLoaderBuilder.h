#pragma once
/// The match loader on the framework root, and the entries that reach it.

namespace Engine {
class Object;
}
namespace Halvex::MatchEngine {
class MatchEngineLoader;
}

namespace Halvex::Content {

/// Adds the match loader to `root` with the match object template as its template, and points
/// the tournament's match start at the loader's `CreateMatch`.
MatchEngine::MatchEngineLoader& AddMatchEngineLoader(Engine::Object& root);

} // namespace Halvex::Content
