/*
 * Decides how boldly a computer side plays and switches its tactic preset. Run is the entry point:
 * it limits itself by game time, averages the three checks through Offensiveness, turns the mean
 * into a preset with PresetFor, then stores and announces a change. The checks hold no data of
 * their own; they read possession, ratings and goals back through the handler that owns them.
 */
#include "match/aimanager/AIManagerHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "framework/database/TeamEntry.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "match/MatchTeam.h"

#include <algorithm>
#include <cstdlib>

namespace Halvex::MatchEngine::AIManager {

namespace {

int OverallOf(const GameTeam* side) {
    if (side == nullptr) {
        return 0;
    }
    // The match set-up's team record is preferred; the side's own teamEntry is the fallback when
    // the set-up or its record is null.
    const Database::TeamEntry* entry =
        side->Team && side->Team->Team ? side->Team->Team.get() : side->teamEntry.get();
    return entry != nullptr ? entry->Overall() : 0;
}

} // namespace

// The checks ------------------------------------------------------------------------------------

float ConsiderPossessioning::GetOffensiveness() const {
    // Run does not get this far without a share, so the even 50 serves direct calls to
    // Offensiveness.
    const int percent = handler_.PossessionPercent().value_or(50);
    return static_cast<float>(std::max(percent, AIManagerHandler::MIN_POSSESSION_PERCENT)) / 100.0f;
}

float OverallCheck::GetOffensiveness() const {
    // Ratings are whole numbers: the difference is divided as a fraction, never as integers.
    return static_cast<float>(handler_.OwnOverall() - handler_.OpponentOverall()) / 100.0f;
}

float ScoreCheck::GetOffensiveness() const {
    const int lead = handler_.OwnGoals() - handler_.OpponentGoals();
    // Taking at least 9 also avoids dividing by zero when level. A lead of 3 gives 1 − 3/9 = 0.67,
    // and a lead of 12 gives 1 − 12/12 = 0.
    const int divider = std::max(std::abs(lead), AIManagerHandler::SCORE_SATURATION);
    return 1.0f - static_cast<float>(lead) / static_cast<float>(divider);
}

// The coach -------------------------------------------------------------------------------------

AIManagerHandler::AIManagerHandler(bool homeOrAwayValue, GameTeam& side, GameTeam* opponent)
    : gameTeam(side), homeOrAway(homeOrAwayValue), possessionReader(MatchPossessionPercent),
      opponent_(opponent) {
    managerBehaviours[0] = std::make_unique<ConsiderPossessioning>(*this);
    managerBehaviours[1] = std::make_unique<OverallCheck>(*this);
    managerBehaviours[2] = std::make_unique<ScoreCheck>(*this);
}

void AIManagerHandler::Run() {
    const float time = Engine::Time::GameTime();
    if (time < nextChange) {
        return;
    }
    // Moved on before the checks below, so a skipped or unchanged decision also waits its full
    // interval instead of being retried every frame.
    nextChange = time + UPDATE_TIME_OFFSET;

    // The sides are built (and start running) before the match statistics exist; until they do
    // there is no possession to weigh, so this decision waits for the next second.
    if (!PossessionPercent().has_value()) {
        if (!loggedMissingStatistics_) {
            loggedMissingStatistics_ = true;
            Engine::Log::Warning("[AIManagerHandler] No match statistics yet: the coach waits for them.");
        }
        return;
    }

    const Tactics::TacticPresetTypes preset = PresetFor(Offensiveness());
    // Comparing with the stored preset keeps the event to real changes.
    if (!gameTeam.Team || gameTeam.Team->TacticPresetType == preset) {
        return;
    }
    // Stored before the event, so listeners that read the side's set-up find the new preset.
    gameTeam.Team->TacticPresetType = preset;
    Halvex::Events::EventManager::Trigger(Events::TeamChangedTactic(&gameTeam, preset));
}

float AIManagerHandler::Offensiveness() const {
    float sum = 0.0f;
    for (const std::unique_ptr<IManagerBehaviour>& behaviour : managerBehaviours) {
        sum += behaviour->GetOffensiveness();
    }
    return sum / static_cast<float>(managerBehaviours.size());
}

Tactics::TacticPresetTypes AIManagerHandler::PresetFor(float offensiveness) {
    const int count = static_cast<int>(Tactics::TacticPresetTypes::ParameterCount);
    // With 50 % possession, equal ratings and a level score the mean is (0.5 + 0 + 1) / 3 = 0.5,
    // which gives preset 3. A mean of 1 gives 6, clamped to 5.
    const int preset = Engine::RoundToIntHalfEven(offensiveness * static_cast<float>(count));
    return static_cast<Tactics::TacticPresetTypes>(std::clamp(preset, 0, count - 1));
}

std::optional<int> AIManagerHandler::PossessionPercent() const {
    // An emptied possessionReader counts as no statistics, so Run keeps waiting.
    return possessionReader ? possessionReader(homeOrAway ? 1 : 0) : std::nullopt;
}

int AIManagerHandler::OwnOverall() const {
    return OverallOf(&gameTeam);
}

int AIManagerHandler::OpponentOverall() const {
    return OverallOf(Opponent());
}

int AIManagerHandler::OwnGoals() const {
    const MatchManager* manager = MatchManager::Current();
    if (manager == nullptr) {
        return 0;
    }
    return homeOrAway ? manager->awayTeamScore : manager->homeTeamScore;
}

int AIManagerHandler::OpponentGoals() const {
    const MatchManager* manager = MatchManager::Current();
    if (manager == nullptr) {
        return 0;
    }
    return homeOrAway ? manager->homeTeamScore : manager->awayTeamScore;
}

std::unique_ptr<IManager> MakeComputerCoach(bool homeOrAway, GameTeam& side, GameTeam* opponent) {
    return std::make_unique<AIManagerHandler>(homeOrAway, side, opponent);
}

} // namespace Halvex::MatchEngine::AIManager
