/*
 * Walks a linesman along his touchline. Each frame the body's movement is processed first; then he
 * either stops or turns to the pitch and heads for a point level with one offside line. Side alone
 * picks the line, the half, the touchline and the facing, so the four change together.
 */
#include "players/referee/LinemanReferee.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "match/MatchPlayer.h"
#include "match/MatchStatus.h"
#include "players/playercontroller/CodeBasedController.h"
#include "players/playercontroller/PlayerGraphic.h"

namespace Halvex::MatchEngine::Players::Referee {

LinemanReferee::LinemanReferee(std::shared_ptr<MatchPlayer> matchPlayer, GameTeam* gameTeam,
                               std::shared_ptr<Engine::Material> kitMaterial)
    : AbstractReferee(std::move(matchPlayer), gameTeam, std::move(kitMaterial)) {
    // The game's body shows the flag through the graphic it dresses; another body shows the
    // flag of the graphic in its model, and a model without one shows none.
    if (auto* gameBody = dynamic_cast<PlayerController::CodeBasedController*>(PlayerController())) {
        gameBody->SetAsLineReferee();
    } else if (Engine::Object* model = body.Get()) {
        if (auto* graphic = model->GetComponentInChildren<PlayerController::PlayerGraphic>(true)) {
            graphic->SetRefereeFlag(true);
        }
    }
}

Engine::Vector3 LinemanReferee::TargetPosition(int fieldEndX, int fieldEndY, float offsideLineX) const {
    // Integer division drops the odd metre: a pitch 105 long has its halfway line at 52. With a
    // width of 68 and Side false, x is held to 52..105, so a line at 40 gives (52, 0, -0.5). With
    // Side true, x is held to 0..52, so a line at 60 gives (52, 0, 68.5).
    const int half = fieldEndX / 2;
    const float lower = static_cast<float>(Side ? 0 : half);
    const float upper = static_cast<float>(Side ? half : fieldEndX);
    const float z = Side ? static_cast<float>(fieldEndY) + TOUCHLINE_OFFSET : -TOUCHLINE_OFFSET;
    return Engine::Vector3(Engine::Clamp(offsideLineX, lower, upper), 0.0f, z);
}

Engine::Vector3 LinemanReferee::FacingDirection() const {
    return Engine::Vector3(0.0f, 0.0f, Side ? -1.0f : 1.0f);
}

void LinemanReferee::RefereeBehave(int fieldEndX, int fieldEndY, std::uint32_t matchFlags, float deltaTime,
                                   float homeTeamOffSideLine, float awayTeamOffSideLine,
                                   Balls::Ball* /*ball*/) {
    // This comes before the test for play, so the body's movement is also processed in frames that
    // end in Stop.
    ProcessMovement(0.0f, deltaTime);
    if (!HasFlag(matchFlags, MatchStatus::Playing)) {
        Stop(deltaTime);
        return;
    }
    const float line = Side ? awayTeamOffSideLine : homeTeamOffSideLine;
    LookTo(deltaTime, FacingDirection());
    MoveTo(deltaTime, TargetPosition(fieldEndX, fieldEndY, line), false,
           PlayerController::MovementType::BestHeCanDo);
}

} // namespace Halvex::MatchEngine::Players::Referee
