#pragma once
/// The pre-match screen of the match interface: both team cards (name, logo, rating bar, the
/// kit large with its home/away switch, the squad as a table of position, name and rating) and
/// Start at the bottom, on a focus layer of its own.

namespace Engine {
class Object;
}

namespace Halvex::Content {

/// The squad row template the pre-match screen's pools make their rows from.
inline constexpr const char* PRE_MATCH_SQUAD_ROW_TEMPLATE = "UI/PreMatchSquadRow";
inline constexpr int PRE_MATCH_FOCUS_LAYER = 6;

/// Builds the screen under `canvas` (the match interface's canvas).
void BuildPreMatchScreen(Engine::Object& canvas);
/// Registers the squad row template.
void RegisterPreMatchTemplates();

} // namespace Halvex::Content
