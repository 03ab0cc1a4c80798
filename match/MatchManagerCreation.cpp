// Building a match from the menu's request, starting every kick-off, and taking the match down.
//
// Creation awaits (tactics, the referees' kit) while the late update keeps running, so every
// step after an await checks that its manager is still there. The kick-off counter runs on real
// time, so a pause does not hold it; it belongs to the match that started it: clearing the match
// or destroying the manager stops it before any music, event or routine of a gone match runs.

#include "engine/async/BlockPool.h"
#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "framework/CameraTransition.h"
#include "framework/data/FormationRules.h"
#include "framework/database/PlayerEntry.h"
#include "framework/database/PositionSkillRules.h"
#include "framework/database/TeamEntry.h"
#include "framework/engineoptions/EngineOptions_BallDropPredictionForCrosses.h"
#include "framework/engineoptions/EngineOptions_BallHitAnimations.h"
#include "framework/engineoptions/EngineOptions_CrossBallSettings.h"
#include "framework/engineoptions/EngineOptions_ShootingSettings.h"
#include "framework/engineoptions/GKSettings.h"
#include "framework/events/EventManager.h"
#include "framework/fieldpositions/FieldPositionTables.h"
#include "framework/events/MatchEvents.h"
#include "framework/events/UIEvents.h"
#include "framework/input/GameInput.h"
#include "framework/input/InputListener.h"
#include "framework/input/InputMobile.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "match/GameTeam.h"
#include "match/GoalNet.h"
#include "match/MatchManager.h"
#include "match/MatchPlayer.h"
#include "match/MatchStatus.h"
#include "match/MatchTeam.h"
#include "match/aimanager/AIManagerHandler.h"
#include "match/balls/Ball.h"
#include "match/scenes/MatchSceneManager.h"
#include "match/statistics/StatisticsManager.h"
#include "match/tactics/PlayableFormations.h"
#include "match/tactics/TeamTactics.h"
#include "players/PlayerBase.h"
#include "players/referee/LinemanReferee.h"
#include "players/referee/MiddleReferee.h"
#include "presentation/graphics/KitColors.h"
#include "ui/graphics/InGameKitMaterial.h"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Halvex::MatchEngine {

using Engine::Vector3;
using Halvex::Events::EventManager;
using Players::PlayerBase;
using Players::Referee::AbstractReferee;
using Request = Shared::Responses::MatchCreateRequest;

MatchManager::CreationHooks MatchManager::Hooks;

MatchDetails::MatchDetails(std::shared_ptr<const Request> matchRequest, bool homeKit, bool awayKit)
    : homeTeam(matchRequest ? matchRequest->homeTeam : nullptr),
      awayTeam(matchRequest ? matchRequest->awayTeam : nullptr), homeKitSelection(homeKit),
      awayKitSelection(awayKit), request(std::move(matchRequest)) {}

namespace {

constexpr int REFEREE_AGILITY = 50;
constexpr int REFEREE_ACCELERATION = 70;
constexpr int REFEREE_TOP_SPEED = 70;
/// Referees' height (cm) and weight (kg) ranges; upper bounds excluded.
constexpr int REFEREE_HEIGHT_MIN = 170;
constexpr int REFEREE_HEIGHT_END = 185;
constexpr int REFEREE_WEIGHT_MIN = 65;
constexpr int REFEREE_WEIGHT_END = 95;
/// Metres the referee stands off the centre spot toward the far touchline at a kick-off.
constexpr float REFEREE_KICK_OFF_OFFSET = 10.0f;
/// Metres between two people of the line-up.
constexpr float LINE_UP_SPACING = 0.75f;
const Vector3 UP(0.0f, 1.0f, 0.0f);
const Vector3 KICKER_OFFSET(0.0f, 0.0f, 1.0f);

/// The eleven match cards of `team` in formation slot order, wrapped in the side's set-up.
std::shared_ptr<MatchTeam> BuildMatchTeam(const std::shared_ptr<Database::TeamEntry>& team, bool awayKit,
                                          Data::AILevel level) {
    if (!team) {
        throw std::invalid_argument("[MatchManager] CreateMatch: a side has no team");
    }
    const std::size_t count = Data::TeamFormation::PLAYER_COUNT;
    if (team->Players.size() < count) {
        throw std::invalid_argument(Engine::Format("[MatchManager] CreateMatch: {0} has {1} players, not {2}",
                                                   team->TeamName, team->Players.size(), count));
    }
    const Data::TeamFormation& formation = Data::FormationRules::GetTeamFormation(team->Formation);
    auto side = std::make_shared<MatchTeam>();
    side->Team = team;
    side->Formation = team->Formation;
    side->Kit = awayKit;
    side->AILevel = level;
    for (std::size_t k = 0; k < count; ++k) {
        side->Players.push_back(
            std::make_shared<MatchPlayer>(static_cast<int>(k) + 1, team->Players[k], formation.Positions[k]));
    }
    return side;
}

/// The formation's tactics from the playable formations. A side without tactics could not
/// position itself, so a miss fails the build here rather than the coach later.
Engine::Task<std::shared_ptr<Tactics::TeamTactics>> FindTeamTactics(Data::Formations formation) {
    Tactics::PlayableFormations* table = Tactics::PlayableFormations::Current();
    if (table == nullptr) {
        Engine::Log::Error("[MatchManager] Singletons/PlayableFormations is missing");
        throw std::runtime_error("[MatchManager] CreateMatch: there are no playable formations");
    }
    std::shared_ptr<Tactics::TeamTactics> tactics = co_await table->FindTeamTacticsAsync(formation);
    if (!tactics) {
        Engine::Log::Error("[MatchManager] No tactics for formation {0}", Engine::EnumName(formation));
        throw std::runtime_error(Engine::Format("[MatchManager] CreateMatch: formation {0} has no tactics",
                                                Engine::EnumName(formation)));
    }
    co_return tactics;
}

/// The tuning tables that play first reads at a keeper's save, a cross, a shot or a corner: read with the
/// set-up, so that no file is read (and nothing allocated for it) in play.
void LoadPlayTuning() {
    (void)Database::PositionSkillRules::Current();
    (void)EngineOptions::EngineOptions_BallHitAnimations::Current();
    (void)EngineOptions::GKSettings::Current();
    (void)EngineOptions::EngineOptions_BallDropPredictionForCrosses::Current();
    (void)EngineOptions::EngineOptions_CrossBallSettings::Current();
    (void)EngineOptions::EngineOptions_ShootingSettings::Current();
    (void)FieldPositions::AttackerCornerPositioning::Current();
    (void)FieldPositions::DefenderCornerPositioning::Current();
}

/// The engine's block pool stocked for play, with the set-up: a size class that runs dry in
/// play goes to the heap. Play takes most from the smallest classes (the physics library's
/// tree nodes, pairs and manifolds, the restarts' shared pieces) and a block or two of larger
/// ones as a list grows past its longest yet; the counts are twice the most a match was seen
/// to take past its set-up.
void StockBlockPool() {
    using Engine::Detail::BlockPool;
    for (std::size_t size = BlockPool::GRAIN; size <= BlockPool::LARGEST; size += BlockPool::GRAIN) {
        const std::size_t grains = size / BlockPool::GRAIN;
        BlockPool::Reserve(size, grains <= 3 ? 40 : grains <= 8 ? 8 : grains <= 32 ? 6 : 4);
    }
}

/// What every side of a match gets from the match: the marking choice by reach time.
void InstallSideFactories(GameTeam& side) {
    side.markerChooser = [](const PlayerBase& target, const PlayerBase::Chasers& candidates, float ballProgress,
                            int howMany, std::vector<PlayerBase*>& picked) {
        candidates.BestTo(target, ballProgress, howMany, picked);
    };
    side.computerCoachFactory = &AIManager::MakeComputerCoach;
}

/// A referee's card: a fresh database record with the officials' pace and a random build.
std::shared_ptr<MatchPlayer> RefereeCard() {
    auto entry = std::make_shared<Database::PlayerEntry>();
    entry->agility = REFEREE_AGILITY;
    entry->acceleration = REFEREE_ACCELERATION;
    entry->topSpeed = REFEREE_TOP_SPEED;
    entry->height = Engine::Random::Range(REFEREE_HEIGHT_MIN, REFEREE_HEIGHT_END);
    entry->weight = Engine::Random::Range(REFEREE_WEIGHT_MIN, REFEREE_WEIGHT_END);
    return std::make_shared<MatchPlayer>(0, entry, Data::Positions::ST);
}

/// Places `person` at once (feet on the ground) facing `look`, and stops him.
void PlaceInstantly(PlayerBase& person, Vector3 position, const Vector3& look) {
    position.y = 0.0f;
    person.SetPosition(position);
    const Engine::Quaternion rotation = Engine::LookRotation(look, UP);
    if (auto* controller = person.PlayerController()) {
        controller->SetInstantRotation(rotation);
    } else if (Engine::Object* body = person.body.Get()) {
        body->GetTransform().SetRotation(rotation);
    }
    person.InstantStop();
}

/// The ball lets go of every player, so that none of them can be disposed under it.
void LetGoOfPlayers(Balls::Ball* ball) {
    if (ball == nullptr) {
        return;
    }
    if (ball->HolderPlayer != nullptr) {
        ball->Release();
    }
    ball->ForgetPlayers();
}

} // namespace

// Creation ----------------------------------------------------------------------------------------

void MatchManager::SetMatchDetailsEarly(MatchDetails details) {
    CurrentMatchDetails = std::move(details);
}

Engine::Task<void> MatchManager::CreateMatch(MatchDetails details) {
    MatchManager* current = Current();
    if (current == nullptr) {
        throw std::logic_error("[MatchManager] CreateMatch: there is no match manager");
    }
    const Engine::Ref<MatchManager> manager(current);
    // A new build ends what a match before it still had pending (its kick-off counter), and a
    // match cleared (or a manager gone) while this build waits ends the build there.
    current->matchCancellation_.Cancel();
    current->matchCancellation_ = Engine::CancellationSource();
    const Engine::CancellationToken cleared = current->matchCancellation_.Token();
    if (Hooks.leaveMainMenuAds) {
        Hooks.leaveMainMenuAds();
    }
    CurrentMatchDetails = details;

    const Request* request = details.request.get();
    const Request::UserTeam userSide = request != nullptr ? request->userTeam : Request::UserTeam::None;
    const Data::AILevel level = request != nullptr ? request->aiLevel : Data::AILevel::Amateur;

    std::shared_ptr<MatchTeam> home =
        BuildMatchTeam(details.homeTeam, details.homeKitSelection,
                       userSide == Request::UserTeam::Home ? Data::AILevel::Legendary : level);
    home->TeamTactics = co_await FindTeamTactics(home->Formation);
    std::shared_ptr<MatchTeam> away =
        BuildMatchTeam(details.awayTeam, details.awayKitSelection,
                       userSide == Request::UserTeam::Away ? Data::AILevel::Legendary : level);
    away->TeamTactics = co_await FindTeamTactics(away->Formation);
    if (!manager || cleared.IsCancelled()) {
        co_return;
    }

    EventManager::Trigger(Events::MatchDetailsEvent(&CurrentMatchDetails));
    manager->generalInput = Hooks.generalUserInput ? Hooks.generalUserInput() : nullptr;

    GameTeam* team1 = manager->GameTeam1.Get();
    GameTeam* team2 = manager->GameTeam2.Get();
    if (team1 == nullptr || team2 == nullptr) {
        throw std::logic_error("[MatchManager] CreateMatch: the match has no sides");
    }
    InstallSideFactories(*team1);
    InstallSideFactories(*team2);
    // The user's side is known before the sides are built: each side picks its coach by it.
    if (userSide == Request::UserTeam::Home) {
        manager->UserTeam = team1;
        team1->AddInputListener(0);
    } else if (userSide == Request::UserTeam::Away) {
        manager->UserTeam = team2;
        team2->AddInputListener(0);
    } else {
        manager->UserTeam = Engine::Ref<GameTeam>();
    }

    co_await manager->CreateMatch(home, away);
    if (!manager || cleared.IsCancelled()) {
        co_return;
    }

    if (GameTeam* user = manager->UserTeam.Get(); user != nullptr && user->Team) {
        user->Team->TacticPresetType = Tactics::TacticPresetTypes::Balanced;
        EventManager::Trigger(Events::TeamChangedTactic(user, Tactics::TacticPresetTypes::Balanced));
    }
    Halvex::Input::GameInput::SwitchToMatchEngine();
}

Engine::Task<void> MatchManager::CreateMatch(std::shared_ptr<MatchTeam> team1,
                                             std::shared_ptr<MatchTeam> team2) {
    SetMinutes(0.0f);
    GameTeam* side1 = GameTeam1.Get();
    GameTeam* side2 = GameTeam2.Get();
    if (side1 == nullptr || side2 == nullptr) {
        throw std::logic_error("[MatchManager] CreateMatch: the match has no sides");
    }
    const Engine::CancellationToken cleared = matchCancellation_.Token();
    // Building the sides disposes the players of any match before.
    LetGoOfPlayers(ball.Get());
    side1->SetTeam(team1);
    side2->SetTeam(team2);
    AllPlayers = side1->GamePlayers();
    AllPlayers.insert(AllPlayers.end(), side2->GamePlayers().begin(), side2->GamePlayers().end());

    co_await CreateReferees();
    if (cleared.IsCancelled()) {
        co_return;
    }

    RandomizeKickOff();
    OriginateAll();
    if (Balls::Ball* theBall = ball.Get()) {
        theBall->ResetBall(
            Vector3(static_cast<float>(fieldEndX) * 0.5f, 0.0f, static_cast<float>(fieldEndY) * 0.5f));
    }
    if (Statistics) {
        Statistics->Dispose();
    }
    std::vector<int> ids;
    for (const std::shared_ptr<MatchTeam>& side : {team1, team2}) {
        if (!side) {
            continue;
        }
        for (const std::shared_ptr<MatchPlayer>& card : side->Players) {
            ids.push_back(card && card->Player ? card->Player->id : 0);
        }
    }
    Statistics = std::make_unique<Statistics::StatisticsManager>(ids, ball.Get());
    if (matchSceneManager) {
        matchSceneManager->Dispose();
    }
    matchSceneManager =
        std::make_unique<::MatchEngine::MatchScenes::MatchSceneManager>(Hooks.scenePresentation);
    EventManager::Trigger(Events::MatchInitializationCompletedEvent{});
    PrePositionTeamsForKickOff();
    if (Hooks.focusCameraOnBall) {
        Hooks.focusCameraOnBall();
    }
    LoadPlayTuning();
    StockBlockPool();
    // The restarts capture the view in play; the capture's still and lists are made now.
    if (CameraTransition* transition = CameraTransition::Current()) {
        transition->PrepareStill();
    }
}

Engine::Task<void> MatchManager::CreateReferees() {
    for (const auto& referee : refereeStore_) {
        referee->Dispose();
    }
    refereeStore_.clear();
    Referees.assign(3, nullptr);

    std::shared_ptr<Engine::Material> material;
    const Engine::CancellationToken cleared = matchCancellation_.Token();
    if (Hooks.refereeMaterial) {
        material = co_await Hooks.refereeMaterial();
    } else if (UI::Graphics::InGameKitMaterial* kits = UI::Graphics::InGameKitMaterial::Current()) {
        material = co_await kits->GetRefereeMaterial();
        if (material) {
            Graphics::ApplyRefereeColors(*material, CurrentMatchDetails);
        }
    }
    if (cleared.IsCancelled()) {
        co_return;
    }

    auto nearSide = std::make_unique<Players::Referee::LinemanReferee>(RefereeCard(), nullptr, material);
    auto middle = std::make_unique<Players::Referee::MiddleReferee>(RefereeCard(), nullptr, material);
    auto farSide = std::make_unique<Players::Referee::LinemanReferee>(RefereeCard(), nullptr, material);
    farSide->Side = true;
    refereeStore_.push_back(std::move(nearSide));
    refereeStore_.push_back(std::move(middle));
    refereeStore_.push_back(std::move(farSide));
    for (std::size_t i = 0; i < refereeStore_.size(); ++i) {
        Referees[i] = refereeStore_[i].get();
    }
}

void MatchManager::RandomizeKickOff() {
    halfIndex = 1;
    const GameTeam* side2 = GameTeam2.Get();
    whichTeamStarted = side2 != nullptr ? side2->TeamId : 1;
}

void MatchManager::OriginateAll() {
    const float n = static_cast<float>(AllPlayers.size());
    const float z = static_cast<float>(fieldEndY) / 3.0f;
    float x = static_cast<float>(fieldEndX / 2) - n * 0.375f;
    const Vector3 facing(0.0f, 0.0f, -1.0f);
    for (PlayerBase* player : AllPlayers) {
        x += LINE_UP_SPACING;
        PlaceInstantly(*player, Vector3(x, 0.0f, z), facing);
    }
    for (AbstractReferee* referee : Referees) {
        if (referee != nullptr) {
            x += LINE_UP_SPACING;
            PlaceInstantly(*referee, Vector3(x, 0.0f, z), facing);
        }
    }
}

// Kick-off ------------------------------------------------------------------------------------------

void MatchManager::PrePositionTeamsForKickOff() {
    Engine::Log::Info("[MatchManager] PrePositionTeamsForKickOff");
    for (AbstractReferee* referee : Referees) {
        if (referee != nullptr) {
            referee->InstantStop();
        }
    }
    const float halfX = static_cast<float>(fieldEndX) * 0.5f;
    const float lineX = static_cast<float>(fieldEndX / 2);
    const float width = static_cast<float>(fieldEndY);
    const Balls::Ball* theBall = ball.Get();
    const Vector3 ballPosition =
        theBall != nullptr ? theBall->Position() : Vector3(halfX, 0.0f, width * 0.5f);
    if (Referees.size() > 1 && Referees[1] != nullptr) {
        const Vector3 spot(halfX, 0.0f, width * 0.5f + REFEREE_KICK_OFF_OFFSET);
        PlaceInstantly(*Referees[1], spot, ballPosition - spot);
    }
    if (!Referees.empty() && Referees[0] != nullptr) {
        PlaceInstantly(*Referees[0], Vector3(lineX, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
    }
    if (Referees.size() > 2 && Referees[2] != nullptr) {
        PlaceInstantly(*Referees[2], Vector3(lineX, 0.0f, width), Vector3(0.0f, 0.0f, -1.0f));
    }

    GameTeam* side1 = GameTeam1.Get();
    GameTeam* side2 = GameTeam2.Get();
    const GoalNet* net1 = goalNet1.Get();
    const GoalNet* net2 = goalNet2.Get();
    if (side1 != nullptr && side2 != nullptr && net1 != nullptr && net2 != nullptr) {
        if (IsHomeKickOff()) {
            side1->PrePositionForOffensiveKickOff(fieldEndX, fieldEndY, *net1, KICKER_OFFSET,
                                                  Data::Positions::GK);
            side2->PrePositionDefensiveKickOff(fieldEndX, fieldEndY, *net2);
        } else {
            side1->PrePositionDefensiveKickOff(fieldEndX, fieldEndY, *net1);
            side2->PrePositionForOffensiveKickOff(fieldEndX, fieldEndY, *net2, KICKER_OFFSET,
                                                  Data::Positions::GK);
        }
    } else {
        Engine::Log::Error("[MatchManager] PrePositionTeamsForKickOff: the match has no sides or goals");
    }

    for (PlayerBase* player : AllPlayers) {
        if (auto* controller = player->PlayerController()) {
            controller->SetPhysicsEnabled(true);
        }
    }
    // The jump to the kick-off spots is a placement, not a run.
    if (Statistics) {
        Statistics->ResetPositions();
    }
    StartKickoffCounter();
}

void MatchManager::StartKickoffCounter() {
    Engine::Spawn(KickoffCounter(matchCancellation_.Token()));
}

Engine::Task<void> MatchManager::KickoffCounter(Engine::CancellationToken token) {
    co_await Engine::Delay(refereeWhistleForKickOffDelay, token);
    if (Hooks.stopSFX) {
        Hooks.stopSFX("GoalChant");
    }
    if (Hooks.stopBG) {
        Hooks.stopBG("MainBg");
        Hooks.stopBG("GamePlay");
    }
    if (Hooks.playBG) {
        Hooks.playBG("GamePlay");
    }
    EventManager::Trigger(Events::RefereeShortWhistleEvent{});
    EventManager::Trigger(Halvex::UI::Events::ShowScoreboardEvent{});

    co_await Engine::Delay(kickOffAfterMilliSecs, token);
    if (m_minutes == 0.0f) {
        EventManager::Trigger(Events::FirstWhistleEvent{});
    }
    EventManager::Trigger(Events::KickOffEvent{});

    using Halvex::Input::InputMobile;
    if (!Engine::Prefs::HasKey(InputMobile::TUT_FINISHED_KEY) &&
        !Engine::Prefs::HasKey(InputMobile::FIRST_TUT_STEP_KEY)) {
        if (InputMobile* controls = InputMobile::Instance()) {
            StartRoutine(controls->TurnbtnTutState(false));
        }
    }
}

// Clearing --------------------------------------------------------------------------------------------

void MatchManager::ClearMatch() {
    matchCancellation_.Cancel();
    matchCancellation_ = Engine::CancellationSource();
    MatchFlags = 0;

    if (generalInput) {
        generalInput->Clear();
        generalInput.reset();
    }
    for (GameTeam* side : {GameTeam1.Get(), GameTeam2.Get()}) {
        if (side != nullptr) {
            side->ClearAllInputListeners();
        }
    }

    // The ball lets go of every player before any of them (the referees first) is disposed.
    LetGoOfPlayers(ball.Get());
    for (const auto& referee : refereeStore_) {
        referee->Dispose();
    }
    Referees.clear();
    refereeStore_.clear();
    // The still taken with the set-up goes with the match.
    if (CameraTransition* transition = CameraTransition::Current()) {
        transition->ReleaseCapture();
    }

    ResetMatchState();
}

void MatchManager::ResetMatchState() {
    Engine::Log::Info("[MatchManager] ResetMatchState ()");
    Balls::Ball* theBall = ball.Get();
    LetGoOfPlayers(theBall);
    AllPlayers.clear();
    for (GameTeam* side : {GameTeam1.Get(), GameTeam2.Get()}) {
        if (side != nullptr) {
            side->ClearPlayers();
        }
    }
    if (theBall != nullptr) {
        theBall->ResetBall(
            Vector3(static_cast<float>(fieldEndX) * 0.5f, 0.0f, static_cast<float>(fieldEndY) * 0.5f));
    }
    MatchFlags = static_cast<std::uint32_t>(MatchStatus::NotPlaying);
}

} // namespace Halvex::MatchEngine
