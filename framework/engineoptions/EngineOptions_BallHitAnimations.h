#pragma once

#include "engine/assets/AssetFields.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"
#include "framework/utilities/SerializableEnumDictionary.h"
#include "players/PlayerAnimatorVariable.h"

#include <string>
#include <vector>

namespace Halvex::MatchEngine::EngineOptions {

/// Which kick animations may play and when ("Singletons/EngineOptions_BallHitAnimations").
/// Heights are metres, times seconds.
class EngineOptions_BallHitAnimations
    : public Scriptables::SerializedSingletonScriptable<EngineOptions_BallHitAnimations> {
public:
    /// Whether each ball-hit animation may be used; an animation without an entry may not.
    Halvex::Utilities::SerializableEnumDictionary<Players::PlayerAnimatorVariable, bool> AnimSettings;
    /// Animation names (PlayerAnimatorVariable names) during which a player's behaviours do not run.
    std::vector<std::string> BlockBehavioursWhenThisClipsAreaPlaying;
    /// Animation names (PlayerAnimatorVariable names) during which no kick may start.
    std::vector<std::string> BallHitActionBlockers;
    float BlockForVolley = 1.5f;
    float BlockForHeader = 0.75f;
    float BlockForGroundHeader = 0.25f;
    /// Factor of a header's velocity.
    float Header_VelMulti = 0.5f;
    float BALL_HEIGHT_VOLLEY_END = 1.75f;
    float BALL_HEIGHT_VOLLEY_START = 1.5f;
    float BALL_HEIGHT_GROUND_HEADER_UNTIL = 1.1f;
    float SPECIAL_BALL_HIT_TIME_OFFSET = 0.2f;

    void Describe(Engine::AssetFields& f) override {
        f.Field("AnimSettings", AnimSettings);
        f.Field("BlockBehavioursWhenThisClipsAreaPlaying", BlockBehavioursWhenThisClipsAreaPlaying);
        f.Field("BallHitActionBlockers", BallHitActionBlockers);
        f.Field("BlockForVolley", BlockForVolley);
        f.Field("BlockForHeader", BlockForHeader);
        f.Field("BlockForGroundHeader", BlockForGroundHeader);
        f.Field("Header_VelMulti", Header_VelMulti);
        f.Field("BALL_HEIGHT_VOLLEY_END", BALL_HEIGHT_VOLLEY_END);
        f.Field("BALL_HEIGHT_VOLLEY_START", BALL_HEIGHT_VOLLEY_START);
        f.Field("BALL_HEIGHT_GROUND_HEADER_UNTIL", BALL_HEIGHT_GROUND_HEADER_UNTIL);
        f.Field("SPECIAL_BALL_HIT_TIME_OFFSET", SPECIAL_BALL_HIT_TIME_OFFSET);
    }
};

} // namespace Halvex::MatchEngine::EngineOptions
