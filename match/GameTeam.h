#pragma once
/// The controller of one side on the pitch. It turns the side's match set-up into players of the
/// right position classes, holds the side's coach and user-input listeners, and each frame runs
/// the side: input, coach, ball progress, name labels and marking (once a second), then every
/// player's behaviour context, upkeep and behaviour selection.
///
/// A side has at most eleven player slots; a slot whose position has no player class stays
/// empty. `GamePlayers()` lists the built players only, so nothing that walks a side meets an
/// empty slot.

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "framework/data/Positions.h"
#include "match/tactics/TacticEnums.h"
#include "players/PlayerBase.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {
class Material;
}
namespace Halvex::Database {
class TeamEntry;
}
namespace Halvex::MatchEngine::FieldPositions {
struct FieldPosition;
class IFieldPositioning;
}

namespace Halvex::MatchEngine {

class GoalNet;
class ITeamInputListener;
class MatchPlayer;
struct MatchTeam;
namespace AIManager {
class IManager;
}
namespace Balls {
class Ball;
}
namespace Events {
struct PlayerControlBallEvent;
}

/// Everything `GameTeam::Behave` receives from the match driver for one frame.
struct BehaveContext {
    float time = 0.0f;
    float deltaTime = 0.0f;
    int fieldEndX = 0;
    int fieldEndY = 0;
    std::uint32_t matchFlags = 0;
    Tactics::TeamBehaviour tactics = Tactics::TeamBehaviour::BallChasing;
    float teamDensityX = 0.0f;
    float offsideLine = 0.0f;
    float ourOffsideLine = 0.0f;
    Balls::Ball* ball = nullptr;
    GoalNet* goalNet = nullptr;
    GoalNet* targetGoalNet = nullptr;
    const std::vector<Players::PlayerBase*>* opponents = nullptr;
};

class GameTeam : public Engine::Component {
public:
    /// Seconds between two refreshes of the name labels and the marking.
    static constexpr float NAME_TIMER_DELAYER = 1.0f;
    static constexpr int MAX_PLAYERS = 11;
    /// User-input listener slots, by joined player index 0..3.
    static constexpr int INPUT_LISTENER_SLOTS = 4;
    /// Players listed as the markers of each opponent.
    static constexpr int MARKERS_PER_TARGET = 4;
    /// Name labels shown per side: the players nearest their reach points.
    static constexpr int NAME_LABELS_SHOWN = 2;
    /// Seconds every player keeps his behaviour when one of the side kicks.
    static constexpr float SHORT_KEEP_SECONDS = 0.1f;

    /// Picks the players (from `candidates`, read once for every target of a marking update, a
    /// caught-offside player already left out) who would reach `target` soonest, fastest first,
    /// at most `howManyPlayersToPick`. The pick is written into `picked` (cleared first), whose
    /// storage the side keeps.
    using MarkerChooser = std::function<void(const Players::PlayerBase& target,
                                             const Players::PlayerBase::Chasers& candidates, float ballProgress,
                                             int howManyPlayersToPick, std::vector<Players::PlayerBase*>& picked)>;

    GameTeam();
    ~GameTeam() override;

    /// 0 for the home side, 1 for the away side.
    std::uint16_t TeamId = 0;
    /// The side's team record (for the final whistle's report); set by `SetTeam`.
    std::shared_ptr<Database::TeamEntry> teamEntry;
    /// The side's match set-up; none before `SetTeam`.
    std::shared_ptr<MatchTeam> Team;
    /// Kit materials of this match: outfield players and the keeper (may be empty).
    std::shared_ptr<Engine::Material> mainKit;
    std::shared_ptr<Engine::Material> gkKit;
    /// The side's density x of this frame.
    float TeamDensity = 0.0f;
    /// |own goal x − ball x| / pitch length: 0 at the own goal line, 1 at the opponents'.
    float BallProgress = 0.0f;

    // What the side gets from the parts around it (each may be left unset) ----------------------
    /// Makes the listener of a joined player for this side; without it no listener is added.
    std::function<std::unique_ptr<ITeamInputListener>(int playerIndex, GameTeam& side)> inputListenerFactory;
    /// Makes the coach of a computer side (`homeOrAway` true for the away side); without it a
    /// computer side has no coach.
    std::function<std::unique_ptr<AIManager::IManager>(bool homeOrAway, GameTeam& side, GameTeam* opponent)>
        computerCoachFactory;
    /// The kit material for a kit's pattern mask (a stand-in for tests); without it the kits
    /// come from the in-game kit material asset, coloured as the kit is worn.
    std::function<std::shared_ptr<Engine::Material>(const std::string& maskTexture)> kitMaterialFactory;
    /// The reach-time choice of the marking update; without it no opponent gets markers from
    /// this side (the keeper step still runs).
    MarkerChooser markerChooser;

    // Players ------------------------------------------------------------------------------------
    /// The side's built players in formation order, without empty slots; empty and
    /// `HasPlayers()` false until the side is built.
    const std::vector<Players::PlayerBase*>& GamePlayers() const { return playerView_; }
    /// Every slot in formation order; a slot is null where no player could be made.
    std::vector<Players::PlayerBase*> PlayerSlots() const;
    bool HasPlayers() const { return built_; }
    /// Takes ownership of the side's players (the build), in formation order; null entries are
    /// empty slots.
    void SetPlayers(std::vector<std::unique_ptr<Players::PlayerBase>> players);
    /// Disposes every player (their bodies are destroyed); the side counts as not built again.
    void ClearPlayers();

    /// Builds the side from `team`: the coach (the user's side gets one that does nothing), the
    /// kits, and one player per card, at most eleven. A card whose position has no class leaves
    /// its slot empty with the error "Position {0} is not implemented.".
    void SetTeam(std::shared_ptr<MatchTeam> team);
    /// The player class of the card's position (exact value), with the keeper's kit for the
    /// keeper; none for any other value.
    std::unique_ptr<Players::PlayerBase> CreateBasePlayer(std::shared_ptr<MatchPlayer> matchPlayer);
    AIManager::IManager* TacticManager() const { return tacticManager_.get(); }

    /// Runs the side for one frame.
    virtual void Behave(const BehaveContext& context);

    // Input listeners ----------------------------------------------------------------------------
    /// Replaces the listener of slot `playerIndex` (0..3) with a new one; an index outside the
    /// slots is refused with an error and changes nothing.
    void AddInputListener(int playerIndex);
    /// Clears and drops the listener of slot `playerIndex`; an index outside the slots is
    /// refused with an error.
    void RemoveInputListener(int playerIndex);
    void ClearAllInputListeners();
    /// The listener of a slot, or null (also for an index outside the slots).
    ITeamInputListener* InputListener(int playerIndex) const;
    /// True when one of the listeners controls `player`.
    bool IsPlayerInputControlled(const Players::PlayerBase* player) const;

    // Marking and placement ------------------------------------------------------------------------
    /// Clears this side's marking targets and the opponents' marker lists, then, from the most
    /// advanced opponent on (keepers and players with physics off left out), lists the chooser's
    /// players as the opponent's markers and makes the first of them still free his marker.
    /// Last, the opponents' keeper joins the markers of every player of this side with physics on.
    void UpdateMarkings(std::span<Players::PlayerBase* const> opponents);
    /// Every player keeps his current behaviour for a short while (game time + 0.1 s).
    void KeepPlayerBehavioursForAShortTime();
    /// Stops `player` at once, places him at `fieldPosition` on the pitch as seen from `goalNet`,
    /// and turns him to the ball.
    void PutPlayerToFieldPosition(Players::PlayerBase& player,
                                  const FieldPositions::FieldPosition& fieldPosition, const GoalNet& goalNet,
                                  int fieldEndX, int fieldEndY, const Engine::Vector3& ballPosition);
    /// Turns `player` at once about the vertical axis only, toward the ball.
    static void lookToBall(const Engine::Vector3& ballPosition, Players::PlayerBase& player);

    // Kick-off placement (GameTeamKickOff.cpp) ------------------------------------------------
    /// Places the side kicking off on "Singletons/KickOffPositioning_Starter" (spots and players
    /// matched by depth), then gives the ball to its kick-off taker (`KickOffPlayer`).
    void PrePositionForOffensiveKickOff(int fieldEndX, int fieldEndY, const GoalNet& goalNet,
                                        const Engine::Vector3& kickerPositioningOffset,
                                        Data::Positions excludePosition);
    /// Places the other side on "Singletons/KickOffPositioning" (matched by depth).
    void PrePositionDefensiveKickOff(int fieldEndX, int fieldEndY, const GoalNet& goalNet);
    /// The player nearest to the ball whose position is not exactly `excludePosition` stands at
    /// ball + offset, faces the ball and takes it. Nothing without such a player.
    void KickOffPlayer(const Engine::Vector3& ballPosition, const Engine::Vector3& kickerPositioningOffset,
                       Data::Positions excludePosition);

    // Corner placement (GameTeamRestarts.cpp) --------------------------------------------------
    /// Places the side for a corner on `basePositioning`, with `goalNet` its own goal: the
    /// outfield players but `cornerKicker`, tallest first, take the table's outfield spots from
    /// the one farthest from the own goal line on (the five farthest shuffled among the five
    /// tallest, the rest shuffled among the others), all facing the ball; the first keeper takes
    /// the first keeper spot. A given kicker then stands 1 m behind the ball on the line from
    /// the own goal. Players beyond the table's spots stay where they are (an error says so).
    void CornerPrePosition(Players::PlayerBase* cornerKicker, const FieldPositions::IFieldPositioning& basePositioning,
                           int fieldEndX, int fieldEndY, const GoalNet& goalNet, const Balls::Ball& ball);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBallHold(const Events::PlayerControlBallEvent* e);
    void UpdateNameLabels(const Balls::Ball& ball);
    void BehavePlayer(Players::PlayerBase& player, const BehaveContext& context, const Players::TickContext& tick);
    static bool IsValidListenerSlot(int playerIndex);

    std::vector<std::unique_ptr<Players::PlayerBase>> players_;
    std::vector<Players::PlayerBase*> playerView_;
    bool built_ = false;
    std::unique_ptr<AIManager::IManager> tacticManager_;
    std::array<std::unique_ptr<ITeamInputListener>, INPUT_LISTENER_SLOTS> inputListeners_;
    /// Game time of the next name-label and marking refresh.
    float m_nextName = 0.0f;
    // Working lists of the refreshes, kept so that a tick does not allocate.
    struct NameLabelEntry {
        Players::PlayerBase* player;
        float distance;
    };
    std::vector<NameLabelEntry> nameLabelOrder_;
    std::vector<Players::PlayerBase*> markTargets_;
    std::vector<Players::PlayerBase*> markCandidates_;
    std::vector<Players::PlayerBase*> markPicked_;
};

} // namespace Halvex::MatchEngine
