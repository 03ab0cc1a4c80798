#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/assets/TemplateRef.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

namespace Halvex::MatchEngine::Players {

/// Names the object template of a player's body ("Singletons/PlayerBodyTemplate"): every
/// player instantiates it once, at the origin, and drives the IPlayerController on its root.
class PlayerBodyTemplate : public Scriptables::SerializedSingletonScriptable<PlayerBodyTemplate> {
public:
    Engine::TemplateRef PlayerController;

    void Describe(Engine::AssetFields& f) override { f.Field("PlayerController", PlayerController); }
};

} // namespace Halvex::MatchEngine::Players
