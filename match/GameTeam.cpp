/*
 * Runs one side of a match: it builds the players from a team's cards and then drives input,
 * tactics, marking and players on each tick. SetTeam chooses the coach, then the kits, then fills
 * the slots, because players take their kit when they are made. Behave refreshes BallProgress
 * before the marking that uses it, and hands the players a tick context built once for the side.
 * players_ owns the players and keeps empty slots, while playerView_ lists only the present ones,
 * so the two must change together. Input listeners sit in their own fixed slots and decide which
 * player counts as input controlled.
 */
#include "match/GameTeam.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/StableSort.h"
#include "engine/core/Time.h"
#include "framework/database/KitEntry.h"
#include "framework/database/TeamEntry.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "framework/fieldpositions/FieldPosition.h"
#include "framework/fieldpositions/FieldPositionUtility.h"
#include "match/GoalNet.h"
#include "match/ITeamInputListener.h"
#include "match/MatchManager.h"
#include "match/MatchPlayer.h"
#include "match/MatchStatus.h"
#include "match/MatchTeam.h"
#include "match/aimanager/IManager.h"
#include "match/aimanager/UserManager.h"
#include "match/balls/Ball.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/positions/PositionClasses.h"
#include "presentation/graphics/KitColors.h"
#include "ui/graphics/InGameKitMaterial.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Halvex::MatchEngine {

using Data::Positions;
using Halvex::Events::EventManager;
using Players::PlayerBase;
using Tactics::TeamBehaviour;

GameTeam::GameTeam() = default;
GameTeam::~GameTeam() = default;

// Paired with OnDisable, so the event reaches this side only while it is enabled.
void GameTeam::OnEnable() {
    EventManager::Subscribe(this, &GameTeam::OnBallHold);
}

void GameTeam::OnDisable() {
    EventManager::UnSubscribe(this, &GameTeam::OnBallHold);
}

// Players ----------------------------------------------------------------------------------------

std::vector<PlayerBase*> GameTeam::PlayerSlots() const {
    // Empty slots stay in the result as null, so an index here names the same slot as in players_.
    // The pointers do not own the players and end with the next SetPlayers or ClearPlayers.
    std::vector<PlayerBase*> slots;
    slots.reserve(players_.size());
    for (const auto& p : players_) {
        slots.push_back(p.get());
    }
    return slots;
}

// Takes ownership of the players and rebuilds the view in slot order, leaving out empty slots.
// Players still held are destroyed by the assignment without a Dispose call, which is why SetTeam
// runs ClearPlayers first.
void GameTeam::SetPlayers(std::vector<std::unique_ptr<PlayerBase>> players) {
    players_ = std::move(players);
    playerView_.clear();
    for (auto& p : players_) {
        if (p) {
            p->team = this;
            playerView_.push_back(p.get());
        }
    }
    built_ = true;
}

void GameTeam::ClearPlayers() {
    for (auto& p : players_) {
        if (p) {
            // Dispose has to run while the player still exists; clearing players_ below destroys
            // it.
            p->Dispose();
        }
    }
    playerView_.clear();
    players_.clear();
    built_ = false;
}

// Makes the player class that belongs to the card's position. The result is null for a missing
// card or a position without a case, and the caller keeps that null as an empty slot. The kits are
// read from the members, so they must be set before this is called.
std::unique_ptr<PlayerBase> GameTeam::CreateBasePlayer(std::shared_ptr<MatchPlayer> matchPlayer) {
    namespace P = Players::Positions;
    if (!matchPlayer) {
        return nullptr;
    }
    // The type cannot be deduced from an argument, so the cases name it through operator(). The
    // goalkeeper does not use this helper because he takes gkKit instead of mainKit.
    auto make = [&]<class T>() -> std::unique_ptr<PlayerBase> {
        return std::make_unique<T>(this, matchPlayer, mainKit);
    };
    switch (matchPlayer->Position) {
    case Positions::GK:
        return std::make_unique<P::GK>(this, matchPlayer, gkKit);
    case Positions::RB:
        return make.operator()<P::RB>();
    case Positions::LB:
        return make.operator()<P::LB>();
    case Positions::CB:
        return make.operator()<P::CB>();
    case Positions::CB_R:
        return make.operator()<P::CB_R>();
    case Positions::CB_L:
        return make.operator()<P::CB_L>();
    case Positions::DMF:
        return make.operator()<P::DMF>();
    case Positions::DMF_R:
        return make.operator()<P::DMF_R>();
    case Positions::DMF_L:
        return make.operator()<P::DMF_L>();
    case Positions::CM:
        return make.operator()<P::CMF>();
    case Positions::CM_L:
        return make.operator()<P::CMF_L>();
    case Positions::CM_R:
        return make.operator()<P::CMF_R>();
    case Positions::LMF:
        return make.operator()<P::LMF>();
    case Positions::RMF:
        return make.operator()<P::RMF>();
    case Positions::AMF:
        return make.operator()<P::AMF>();
    case Positions::AMF_R:
        return make.operator()<P::AMF_R>();
    case Positions::AMF_L:
        return make.operator()<P::AMF_L>();
    case Positions::LW:
        return make.operator()<P::LW>();
    case Positions::RW:
        return make.operator()<P::RW>();
    case Positions::ST:
        return make.operator()<P::ST>();
    case Positions::ST_L:
        return make.operator()<P::ST_L>();
    case Positions::ST_R:
        return make.operator()<P::ST_R>();
    default:
        return nullptr;
    }
}

void GameTeam::SetTeam(std::shared_ptr<MatchTeam> team) {
    // Logged before the move below, which leaves `team` empty.
    Engine::Log::Info("[GameTeam] Set Team to {0}",
                      team && team->Team ? team->Team->TeamName : std::string());
    Team = std::move(team);
    teamEntry = Team ? Team->Team : nullptr;

    const MatchManager* manager = MatchManager::Current();
    // The user's side gets the user's manager and other sides a coach from the factory. With
    // neither, the side has no tactic manager and Behave skips that step.
    if (manager != nullptr && manager->UserTeam.Get() == this) {
        tacticManager_ = std::make_unique<AIManager::UserManager>();
    } else if (computerCoachFactory) {
        // TeamId 1 is the second side, so its opponent is GameTeam1; otherwise the opponent is
        // GameTeam2. Without a match manager the factory receives a null opponent.
        GameTeam* opponent = manager == nullptr ? nullptr
                             : TeamId == 1      ? manager->GameTeam1.Get()
                                                : manager->GameTeam2.Get();
        tacticManager_ = computerCoachFactory(TeamId == 1, *this, opponent);
    } else {
        tacticManager_.reset();
    }

    ClearPlayers();

    // Dropped first so that a team without a kit entry does not go on wearing the previous team's
    // kits.
    mainKit.reset();
    gkKit.reset();
    const Database::TeamEntry* entry = teamEntry.get();
    // A non-null entry can only come from a non-null Team, so Team->Kit needs no check of its own.
    // Kit selects the away kit when set, else the home kit.
    const Database::KitEntry* kit =
        entry == nullptr ? nullptr : (Team->Kit ? entry->AwayKit.get() : entry->HomeKit.get());
    // An installed factory takes precedence over the scene's InGameKitMaterial and makes both kits
    // without looking at the opponent.
    if (kit != nullptr && kitMaterialFactory) {
        mainKit = kitMaterialFactory(kit->KitMaterial);
        gkKit = kitMaterialFactory(kit->GKKitMaterial);
    } else if (kit != nullptr) {
        if (const UI::Graphics::InGameKitMaterial* kits = UI::Graphics::InGameKitMaterial::Current()) {
            // The other side's kit decides the keeper's shirt, so no keeper looks like an outfield side.
            const Database::KitEntry* opponent = Graphics::WornKit(MatchManager::CurrentMatchDetails, TeamId == 0);
            mainKit = kits->GetKitMaterial(*kit, false, opponent);
            gkKit = kits->GetKitMaterial(*kit, true, opponent);
        } else {
            Engine::Log::Error("[GameTeam] No Singletons/InGameKitMaterial: the side plays without kits");
        }
    }

    std::vector<std::unique_ptr<PlayerBase>> made;
    // Cards beyond MAX_PLAYERS are ignored, and a missing team gives no players at all.
    const std::size_t n = Team ? std::min<std::size_t>(Team->Players.size(), MAX_PLAYERS) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::shared_ptr<MatchPlayer>& card = Team->Players[i];
        std::unique_ptr<PlayerBase> player = CreateBasePlayer(card);
        Engine::Log::Info("Created player {0}", i);
        if (!player) {
            Engine::Log::Error("Position {0} is not implemented.",
                               card ? Engine::EnumName(card->Position) : std::string("0"));
        }
        // A null player is added too, so that slot i keeps matching card i.
        made.push_back(std::move(player));
    }
    SetPlayers(std::move(made));
}

// The frame --------------------------------------------------------------------------------------

void GameTeam::Behave(const BehaveContext& context) {
    // Listeners run ahead of the tactics and the players, so the check for input control further
    // down sees the active player chosen in this same tick.
    for (auto& listener : inputListeners_) {
        if (listener) {
            listener->Update(context.deltaTime);
        }
    }

    TeamDensity = context.teamDensityX;
    if (tacticManager_) {
        tacticManager_->Run();
    }

    // The ball's distance from this side's goal along x, as a share of the field length: goal at
    // 0, ball at 30 and length 120 give 0.25. A missing net or ball, or a zero length, keeps the
    // previous value.
    if (context.goalNet != nullptr && context.ball != nullptr && context.fieldEndX > 0) {
        BallProgress = std::fabs(context.goalNet->Position().x - context.ball->Position().x) /
                       static_cast<float>(context.fieldEndX);
    }

    // Gives the reference something to bind to when the context brings no opponents.
    static const std::vector<PlayerBase*> NONE;
    const std::vector<PlayerBase*>& opponents = context.opponents != nullptr ? *context.opponents : NONE;

    // Labels and markings are refreshed together at intervals, not on every tick. The next refresh
    // is counted from the current time, so a long frame leads to one refresh and not to several
    // catching up. Markings are refreshed even without a ball.
    if (m_nextName < context.time) {
        m_nextName = context.time + NAME_TIMER_DELAYER;
        if (context.ball != nullptr) {
            UpdateNameLabels(*context.ball);
        }
        UpdateMarkings(opponents);
    }

    // What every player of the side is handed alike is made once for the side's tick.
    Players::TickContext tick;
    tick.time = context.time;
    tick.deltaTime = context.deltaTime;
    tick.fieldEndX = context.fieldEndX;
    tick.fieldEndY = context.fieldEndY;
    tick.matchStatus = context.matchFlags;
    tick.teamBehaviour = context.tactics;
    tick.offsideLine = context.offsideLine;
    tick.ourOffsideLine = context.ourOffsideLine;
    tick.ball = context.ball;
    tick.goalNet = context.goalNet;
    tick.targetGoalNet = context.targetGoalNet;
    tick.opponents = opponents;
    if (context.goalNet != nullptr) {
        tick.goalDirectionX = context.goalNet->Direction().x;
    }
    if (context.targetGoalNet != nullptr) {
        tick.targetGoalPosition = context.targetGoalNet->Position();
    }
    tick.goalsRead = true;
    // Without a listener (every computer side) nobody is asked which player he controls.
    const bool anyListener =
        std::any_of(inputListeners_.begin(), inputListeners_.end(), [](const auto& l) { return l != nullptr; });

    // Walks the owning slots and not playerView_, so that an empty slot is reported; the remaining
    // players still get their tick.
    for (const auto& slot : players_) {
        if (!slot) {
            Engine::Log::Error("Player is null.");
            continue;
        }
        // The one value in the shared context that differs between players, so it must be set
        // before each call.
        tick.isInputControlled = anyListener && IsPlayerInputControlled(slot.get());
        tick.teammates = playerView_;
        BehavePlayer(*slot, context, tick);
    }
}

// Gives one player his tick and then decides whether he may run his behaviours. The tick is shared
// and Behave runs in every case, while the behaviours need enabled physics, no ball hit animation
// event and match flags that allow play.
void GameTeam::BehavePlayer(PlayerBase& player, const BehaveContext& context, const Players::TickContext& tick) {
    if (!player.IsPhysicsEnabled()) {
        player.Stop(context.deltaTime * 0.25f);
    }
    player.ShareTick(tick);
    player.Behave(tick);

    // Physics is tested again here because this follows Behave, whose effects on the player count
    // for the decision.
    if (!player.IsPhysicsEnabled() || player.ballHitAnimationEvent != Players::BallHitAnimationEvent::None) {
        return;
    }
    // The gate reads the live flags: a kick earlier in this frame may have started play.
    const MatchManager* manager = MatchManager::Current();
    const std::uint32_t flags = manager != nullptr ? manager->MatchFlags : context.matchFlags;
    // Without a match manager the context's flags decide: play must be running and neither side
    // may be taking a throw-in.
    const bool canMove = manager != nullptr ? manager->CanIMove(context.tactics)
                                            : HasFlag(flags, MatchStatus::Playing) &&
                                                  context.tactics != TeamBehaviour::TeamThrowIn &&
                                                  context.tactics != TeamBehaviour::OpponentThrowIn;
    // Flags 0 (a match built, its first counter still running) hold the kick-off taker as a
    // freeze would: otherwise he could play the ball before the whistle.
    if (flags != 0 && !IsExactly(flags, MatchStatus::Freeze) && (player.IsHoldingBall || canMove)) {
        // The holder of the ball gets here even when canMove is false, which lets him take a
        // restart while the others wait.
        player.ProcessBehaviours(context.time);
    } else {
        player.Stop(context.deltaTime);
    }
}

// Ranks the players by distance to the ball and shows the labels of the nearest NAME_LABELS_SHOWN.
// The others are switched off explicitly, since they may have been shown after the last refresh.
void GameTeam::UpdateNameLabels(const Balls::Ball& ball) {
    std::vector<NameLabelEntry>& order = nameLabelOrder_;
    order.clear();
    for (PlayerBase* p : playerView_) {
        order.push_back({p, Engine::Distance(p->Position(), ball.BallPosition(*p, 0.0f))});
    }
    // A stable sort keeps players at equal distance in slot order, so their labels do not swap
    // between refreshes.
    Engine::StableSort(order.begin(), order.end(),
                       [](const NameLabelEntry& a, const NameLabelEntry& b) { return a.distance < b.distance; });
    for (std::size_t i = 0; i < order.size(); ++i) {
        // A player without a controller still takes up a rank, so fewer labels than the limit may
        // show.
        if (auto* controller = order[i].player->PlayerController()) {
            controller->SetUI(i < static_cast<std::size_t>(NAME_LABELS_SHOWN));
        }
    }
}

// Marking and placement --------------------------------------------------------------------------

void GameTeam::UpdateMarkings(std::span<PlayerBase* const> opponents) {
    for (PlayerBase* p : playerView_) {
        p->MarkingTarget = nullptr;
    }
    // The lists are kept between refreshes so that marking does not allocate.
    std::vector<PlayerBase*>& targets = markTargets_;
    targets.clear();
    for (PlayerBase* o : opponents) {
        if (o == nullptr) {
            continue;
        }
        // Cleared before the filter, so keepers and players with disabled physics lose their old
        // markers too. This side's own Markers are cleared when the other side refreshes with
        // these players as its opponents.
        o->Markers.Clear();
        if (!o->IsGK && o->IsPhysicsEnabled()) {
            targets.push_back(o);
        }
    }
    // The most advanced opponent comes first and so has first claim on a free marker; equal
    // progress keeps the order of the opponents' list.
    Engine::StableSort(targets.begin(), targets.end(), [](const PlayerBase* a, const PlayerBase* b) {
        return a->PlayerFieldProgress > b->PlayerFieldProgress;
    });
    std::vector<PlayerBase*>& candidates = markCandidates_;
    candidates.clear();
    for (PlayerBase* p : playerView_) {
        if (p->IsPhysicsEnabled()) {
            candidates.push_back(p);
        }
    }

    // Without a chooser no outfield opponent gets a marker, but the keeper step below still runs.
    if (markerChooser) {
        // Nobody moves while the markers are chosen: the candidates are read once for all targets.
        const PlayerBase::Chasers chasers(candidates, true);
        for (PlayerBase* target : targets) {
            // The same list serves each target and is not emptied here, so it relies on
            // markerChooser to replace its content.
            std::vector<PlayerBase*>& listed = markPicked_;
            markerChooser(*target, chasers, BallProgress, MARKERS_PER_TARGET, listed);
            for (PlayerBase* marker : listed) {
                if (marker != nullptr) {
                    target->Markers.Add(marker);
                }
            }
            // Everyone listed counts as a marker, but only the first one still free takes the
            // target. If A lists P1 and P2, and B lists P1 and P3, P1 marks A and P3 marks B. When
            // all are taken, nobody gets this target as MarkingTarget.
            for (PlayerBase* marker : listed) {
                if (marker != nullptr && marker->MarkingTarget == nullptr) {
                    marker->MarkingTarget = target;
                    break;
                }
            }
        }
    }

    // The first keeper among the opponents is added to the Markers of each candidate, as he is
    // never a marking target himself.
    auto keeper = std::find_if(opponents.begin(), opponents.end(),
                               [](const PlayerBase* o) { return o != nullptr && o->IsGK; });
    if (keeper != opponents.end()) {
        for (PlayerBase* c : candidates) {
            c->Markers.Add(*keeper);
        }
    }
}

// Gives all players the same NextBehaviour, counted from game time. It overwrites the old value
// even when that was later.
void GameTeam::KeepPlayerBehavioursForAShortTime() {
    const float until = Engine::Time::GameTime() + SHORT_KEEP_SECONDS;
    for (PlayerBase* p : playerView_) {
        p->NextBehaviour = until;
    }
}

// Places a player for a set piece: he is stopped first, then moved, and turned last, because the
// direction to the ball is taken from his new position.
void GameTeam::PutPlayerToFieldPosition(PlayerBase& player,
                                        const FieldPositions::FieldPosition& fieldPosition,
                                        const GoalNet& goalNet, int fieldEndX, int fieldEndY,
                                        const Engine::Vector3& ballPosition) {
    player.InstantStop();
    const Engine::Vector3 point = FieldPositions::FieldPositionUtility::PositionToVector3(
        goalNet.Direction(), fieldEndX, fieldEndY, fieldPosition);
    player.SetPosition(point);
    Engine::Log::Info("Player prepositioned: {0} to {1}",
                      player.matchPlayer ? Engine::EnumName(player.matchPlayer->Position) : std::string(),
                      point);
    lookToBall(ballPosition, player);
}

void GameTeam::lookToBall(const Engine::Vector3& ballPosition, PlayerBase& player) {
    Engine::Vector3 toBall = ballPosition - player.Position();
    // Removing the height leaves a turn about the vertical axis only, so the player does not tilt
    // towards a ball in the air.
    toBall.y = 0.0f;
    const Engine::Quaternion yaw = Engine::LookRotation(toBall);
    // The controller is preferred for the rotation; the body is turned directly only when there is
    // no controller. With neither, nothing happens.
    if (auto* controller = player.PlayerController()) {
        controller->SetInstantRotation(yaw);
    } else if (Engine::Object* b = player.body.Get()) {
        b->GetTransform().SetRotation(yaw);
    }
}

// The event only signals a change; the holder is read from the ball itself. The team is not
// compared, so an untouchable keeper of either side makes all players of this side reset their
// behaviours.
void GameTeam::OnBallHold(const Events::PlayerControlBallEvent*) {
    const Balls::Ball* ball = Balls::Ball::Current();
    const PlayerBase* holder = ball != nullptr ? ball->HolderPlayer : nullptr;
    if (holder == nullptr || !holder->IsGK || !holder->IsGKUntouchable) {
        return;
    }
    for (PlayerBase* p : playerView_) {
        p->ResetBehaviours();
    }
}

// Input listeners --------------------------------------------------------------------------------

bool GameTeam::IsValidListenerSlot(int playerIndex) {
    return playerIndex >= 0 && playerIndex < INPUT_LISTENER_SLOTS;
}

void GameTeam::AddInputListener(int playerIndex) {
    if (!IsValidListenerSlot(playerIndex)) {
        Engine::Log::Error(
            "[GameTeam] AddInputListener failed. Player Index cannot be bigger than {0}, but given is {1}",
            INPUT_LISTENER_SLOTS - 1, playerIndex);
        return;
    }
    // Removed first so that the old listener gets its Clear call. This also means the slot ends up
    // empty when there is no factory.
    RemoveInputListener(playerIndex);
    if (!inputListenerFactory) {
        Engine::Log::Error("[GameTeam] AddInputListener failed. No input listener can be made.");
        return;
    }
    inputListeners_[static_cast<std::size_t>(playerIndex)] = inputListenerFactory(playerIndex, *this);
    Engine::Log::Info("[GameTeam] Input listener added to the team.");
}

void GameTeam::RemoveInputListener(int playerIndex) {
    if (!IsValidListenerSlot(playerIndex)) {
        Engine::Log::Error(
            "[GameTeam] RemoveInputListener failed. Player Index cannot be bigger than {0}, but given is {1}",
            INPUT_LISTENER_SLOTS - 1, playerIndex);
        return;
    }
    auto& slot = inputListeners_[static_cast<std::size_t>(playerIndex)];
    if (slot) {
        // Clear runs before the listener is destroyed; an empty slot is left alone without a
        // message.
        slot->Clear();
        slot.reset();
    }
}

void GameTeam::ClearAllInputListeners() {
    for (int i = 0; i < INPUT_LISTENER_SLOTS; ++i) {
        RemoveInputListener(i);
    }
}

// The listener stays owned by its slot, so the pointer ends when that slot is removed or refilled.
// An index out of range gives null.
ITeamInputListener* GameTeam::InputListener(int playerIndex) const {
    return IsValidListenerSlot(playerIndex) ? inputListeners_[static_cast<std::size_t>(playerIndex)].get()
                                            : nullptr;
}

bool GameTeam::IsPlayerInputControlled(const PlayerBase* player) const {
    // The null test matters because a listener whose ActivePlayer is null would otherwise match a
    // null player.
    return player != nullptr &&
           std::any_of(inputListeners_.begin(), inputListeners_.end(), [player](const auto& listener) {
               return listener && listener->ActivePlayer() == player;
           });
}

} // namespace Halvex::MatchEngine
