/*
 * Checks a team side in isolation, from building players out of cards to its frame, its marking of
 * opponents and its input listener slots. The fixture fills the two sides with players whose
 * behaviours write to a shared journal, builds the tick context by hand and calls the side
 * directly, so a test reads the outcome from the journal, from counters on the fake bodies or from
 * log lines. Factories and choosers have to be set on a side before the call that uses them, and
 * match flags before the context is built, because the context copies them. Positions lie on a
 * pitch 100 long in x and 60 wide in z, with the home goal at the low x end.
 */
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "framework/database/KitEntry.h"
#include "framework/database/TeamEntry.h"
#include "framework/fieldpositions/FieldPosition.h"
#include "match/ITeamInputListener.h"
#include "match/MatchTeam.h"
#include "match/aimanager/IManager.h"
#include "match/aimanager/UserManager.h"
#include "tests/match/MatchFixture.h"
#include "tests/players/PlayerTestKit.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Halvex::Tests {
namespace {

using namespace Halvex::MatchEngine;
using Data::Positions;
using Engine::Vector3;
using Players::PlayerBase;
using Tactics::TeamBehaviour;
using ::testing::ElementsAre;

/// A listener that writes its frames into a journal and controls the player the test names.
class FakeListener : public ITeamInputListener {
public:
    // The journal is borrowed, so the vector has to outlive the side that keeps this listener.
    // Several fakes may share one vector, which is how a test sees the order of calls across them.
    FakeListener(int index, std::vector<std::string>* journal) : index_(index), journal_(journal) {}
    ~FakeListener() override = default;
    // Null means that this listener controls nobody, which is the state of a newly made one.
    PlayerBase* controlled = nullptr;
    int clears = 0;
    void Update(float) override { journal_->push_back("listener" + std::to_string(index_)); }
    PlayerBase* ActivePlayer() const override { return controlled; }
    void Clear() override {
        ++clears;
        journal_->push_back("clear" + std::to_string(index_));
    }

private:
    int index_;
    std::vector<std::string>* journal_;
};

// Stands in for a computer coach and leaves one "coach" entry per run, so a test can place the
// coach between the listeners and the players.
class FakeCoach : public AIManager::IManager {
public:
    explicit FakeCoach(std::vector<std::string>* journal) : journal_(journal) {}
    void Run() override { journal_->push_back("coach"); }

private:
    std::vector<std::string>* journal_;
};

/// The match fixture's two sides, with players built by the test from cards; each player has
/// one behaviour that answers true and journals its calls.
class TeamController : public MatchFixture {
protected:
    // Both sides start with an empty team that has a computer level, so a test can call Behave
    // with players from Side without building a team from cards first.
    TeamController() {
        home->Team = std::make_shared<MatchTeam>();
        home->Team->AILevel = Data::AILevel::Legendary;
        away->Team = std::make_shared<MatchTeam>();
        away->Team->AILevel = Data::AILevel::Legendary;
    }

    /// Players of `side` at these x (z = 30), physics on; the first is the keeper.
    std::vector<ListedPlayer*> Side(RecordingTeam& side, const std::vector<float>& xs) {
        std::vector<std::unique_ptr<PlayerBase>> made;
        std::vector<ListedPlayer*> result;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            std::vector<std::unique_ptr<Players::Behaviours::BaseBehaviour>> list;
            auto acts = std::make_unique<Position>();
            // The behaviour keeps a pointer to the fixture's own vector, so players of both sides
            // write into one journal and a test that runs several frames clears it in between.
            acts->journal = &selections;
            acts->answer = [](bool) { return true; };
            list.push_back(std::move(acts));
            // The index decides the role and the shirt number: xs of {2, 30} gives a keeper with
            // number 1 at x = 2 and a centre back with number 2 at x = 30.
            auto p = std::make_unique<ListedPlayer>(
                side, PlayerAssets::Card(i == 0 ? Positions::GK : Positions::CB, static_cast<int>(i) + 1),
                std::move(list));
            p->Body().physics = true;
            p->SetPosition({xs[i], 0.0f, 30.0f});
            // The plain pointer is taken before the move, since `p` is empty afterwards. The side
            // owns the player from SetPlayers on, so the returned pointers are good only while the
            // side keeps this list.
            result.push_back(p.get());
            made.push_back(std::move(p));
        }
        side.SetPlayers(std::move(made));
        return result;
    }

    // Builds the tick as the given side sees it. Flags and game time are read at the moment of the
    // call, so SetFlags and Advance have to come first, and a context from before a wait carries
    // the old time.
    BehaveContext Context(RecordingTeam& side, TeamBehaviour tactics = TeamBehaviour::Attacking) {
        BehaveContext c;
        c.time = Engine::Time::GameTime();
        c.deltaTime = 0.025f;
        c.fieldEndX = 100;
        c.fieldEndY = 60;
        c.matchFlags = manager->MatchFlags;
        c.tactics = tactics;
        // The sides attack in opposite directions, so the values mirror each other: home gets the
        // line at x = 100 and goalNet1 as its own goal, away gets x = 0 and goalNet2.
        c.offsideLine = &side == home ? 100.0f : 0.0f;
        c.ball = ball;
        c.goalNet = &side == home ? manager->goalNet1.Get() : manager->goalNet2.Get();
        c.targetGoalNet = &side == home ? manager->goalNet2.Get() : manager->goalNet1.Get();
        // This is the address of the other side's list and not a copy of it, so the context must
        // not outlive that side.
        c.opponents = &(&side == home ? away : home)->GamePlayers();
        return c;
    }

    /// Lets game time pass without the driver running the sides.
    void Advance(double realSeconds) {
        // The flags are kept and put back after the wait, so a test that has set Playing is still
        // in Playing for its next Behave call, with nothing but the clock moved on.
        const std::uint32_t flags = manager->MatchFlags;
        SetFlags(MatchStatus::NotPlaying);
        RunFor(realSeconds);
        manager->MatchFlags = flags;
    }

    PlayerAssets assets;
    // Journal of the behaviours made by Side. An entry such as "Position(false)" names the
    // behaviour but not the player, so tests count entries or point one player's behaviour at
    // another vector.
    std::vector<std::string> selections;
};

// Build --------------------------------------------------------------------------------------------

class TeamBuild : public TeamController {
protected:
    // Makes a team whose four kit materials have different names, so a mix-up of home and away or
    // of keeper and field player shows up in KitOf. Shirt numbers follow the order of the
    // positions, from 1.
    std::shared_ptr<MatchTeam> Cards(const std::vector<Positions>& positions) {
        auto team = std::make_shared<MatchTeam>();
        team->Team = std::make_shared<Database::TeamEntry>();
        team->Team->TeamName = "Harbour Town";
        team->Team->HomeKit = std::make_shared<Database::KitEntry>();
        team->Team->HomeKit->KitMaterial = "home";
        team->Team->HomeKit->GKKitMaterial = "home-gk";
        team->Team->AwayKit = std::make_shared<Database::KitEntry>();
        team->Team->AwayKit->KitMaterial = "away";
        team->Team->AwayKit->GKKitMaterial = "away-gk";
        for (std::size_t i = 0; i < positions.size(); ++i) {
            team->Players.push_back(PlayerAssets::Card(positions[i], static_cast<int>(i) + 1));
        }
        return team;
    }
    // Gives "none" both for a player without a fake body and for a body that was handed no kit, so
    // a missing kit fails as a text comparison instead of a crash.
    static std::string KitOf(const PlayerBase* p) {
        auto* body = dynamic_cast<FakeBody*>(p->PlayerController());
        return body != nullptr && body->kit ? body->kit->Name() : std::string("none");
    }
    // The material takes the mask text as its name, so the name read back by KitOf is the kit
    // string that the side chose. It has to be set before SetTeam, which dresses the players.
    void Kits(GameTeam& side) {
        side.kitMaterialFactory = [](const std::string& mask) {
            return std::make_shared<Engine::Material>(nullptr, mask);
        };
    }
};

TEST_F(TeamBuild, EachPositionMakesItsClassAndCombinationsMakeNone) {
    struct Case {
        Positions position;
        const char* className;
    };
    // The class name is not always the enumerator's name: CM, CM_L and CM_R make CMF, CMF_L and
    // CMF_R.
    const Case cases[] = {
        {Positions::GK, "GK"},       {Positions::RB, "RB"},       {Positions::LB, "LB"},
        {Positions::CB, "CB"},       {Positions::CB_R, "CB_R"},   {Positions::CB_L, "CB_L"},
        {Positions::DMF, "DMF"},     {Positions::DMF_R, "DMF_R"}, {Positions::DMF_L, "DMF_L"},
        {Positions::CM, "CMF"},      {Positions::CM_L, "CMF_L"},  {Positions::CM_R, "CMF_R"},
        {Positions::LMF, "LMF"},     {Positions::RMF, "RMF"},     {Positions::AMF, "AMF"},
        {Positions::AMF_R, "AMF_R"}, {Positions::AMF_L, "AMF_L"}, {Positions::LW, "LW"},
        {Positions::RW, "RW"},       {Positions::ST, "ST"},       {Positions::ST_L, "ST_L"},
        {Positions::ST_R, "ST_R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        std::unique_ptr<PlayerBase> p = home->CreateBasePlayer(PlayerAssets::Card(c.position));
        ASSERT_TRUE(p);
        // The type is taken from the dereferenced pointer, which gives the class of the object
        // made and not the PlayerBase of the pointer.
        EXPECT_EQ(c.className, Engine::ShortTypeName(typeid(*p)));
    }
    // Position values are flags that can be combined, but a player class stands for exactly one of
    // them. Two flags together, no flag and the ParametersCount value therefore give a null
    // pointer, which callers have to expect.
    EXPECT_FALSE(home->CreateBasePlayer(PlayerAssets::Card(Positions::CB | Positions::ST)));
    EXPECT_FALSE(home->CreateBasePlayer(PlayerAssets::Card(static_cast<Positions>(0))));
    EXPECT_FALSE(home->CreateBasePlayer(PlayerAssets::Card(Positions::ParametersCount)));
}

TEST_F(TeamBuild, MoreThanElevenCardsMakeElevenPlayersWithTheirKits) {
    Kits(*away);
    auto team = Cards(std::vector<Positions>(13, Positions::CB));
    // The first card becomes a keeper so that both away materials are used: "away-gk" for index 0
    // and "away" for the field players.
    team->Players[0] = PlayerAssets::Card(Positions::GK, 1);
    // True selects the away kit, as the expected names below show.
    team->Kit = true;
    away->SetTeam(team);
    ASSERT_EQ(11u, away->GamePlayers().size());
    EXPECT_EQ(11u, away->PlayerSlots().size());
    EXPECT_TRUE(away->HasPlayers());
    EXPECT_EQ(team->Team, away->teamEntry);
    // Shirt number 11 at index 10 shows that the first eleven cards are taken in order and the
    // last two of the thirteen are dropped. The log counts from 0, so "Created player 10" is the
    // eleventh and there is no 11.
    EXPECT_EQ(11, away->GamePlayers()[10]->matchPlayer->Number);
    EXPECT_EQ("away-gk", KitOf(away->GamePlayers()[0]));
    EXPECT_EQ("away", KitOf(away->GamePlayers()[1]));
    EXPECT_EQ(away, away->GamePlayers()[3]->team);
    EXPECT_EQ(1, LogLines().Count("[GameTeam] Set Team to Harbour Town"));
    EXPECT_EQ(1, LogLines().Count("Created player 10"));
    EXPECT_EQ(0, LogLines().Count("Created player 11"));
}

TEST_F(TeamBuild, AnUnmappablePositionLeavesAnEmptySlotThatEveryFrameSkips) {
    Side(*home, {2}); // the driver runs the sides only once both are built
    away->SetTeam(Cards({Positions::GK, Positions::CB | Positions::ST, Positions::ST}));
    // The message prints the combined flags as one number: 1048576 + 16 = 1048592.
    EXPECT_EQ(1, LogLines().Count("Position 1048592 is not implemented."));
    const auto slots = away->PlayerSlots();
    ASSERT_EQ(3u, slots.size());
    // PlayerSlots keeps the gap so that an index still matches its card, while GamePlayers closes
    // it. The striker is therefore slot 2 but game player 1, and an index from one list must not
    // be used on the other.
    EXPECT_EQ(nullptr, slots[1]);
    ASSERT_EQ(2u, away->GamePlayers().size()) << "the side's list has no empty slot";
    EXPECT_EQ(slots[2], away->GamePlayers()[1]);

    for (PlayerBase* p : away->GamePlayers()) {
        // Players built by SetTeam do not pass through Side, so their physics has to be switched
        // on here.
        dynamic_cast<FakeBody*>(p->PlayerController())->physics = true;
    }
    SetFlags(MatchStatus::Playing);
    Step(2);
    // The empty slot is reported once per frame, so two steps give two lines.
    EXPECT_EQ(2, LogLines().Count("Player is null."));
    EXPECT_GE(dynamic_cast<FakeBody*>(slots[2]->PlayerController())->ups, 2) << "the others still play";
}

TEST_F(TeamBuild, RebuildingDisposesTheOldPlayers) {
    away->SetTeam(Cards({Positions::GK, Positions::CB}));
    // The body is remembered before the second SetTeam, because afterwards index 1 holds a new
    // player.
    Engine::Object* oldBody = away->GamePlayers()[1]->body.Get();
    away->SetTeam(Cards({Positions::GK, Positions::ST, Positions::ST}));
    EXPECT_TRUE(oldBody->IsDestroyed());
    EXPECT_EQ(3u, away->GamePlayers().size());
    away->ClearPlayers();
    EXPECT_FALSE(away->HasPlayers());
}

TEST_F(TeamBuild, TheUserSideGetsACoachThatDoesNothingAndAComputerSideItsOwn) {
    std::vector<std::string> made;
    for (GameTeam* side : {static_cast<GameTeam*>(home), static_cast<GameTeam*>(away)}) {
        side->computerCoachFactory = [&made](bool homeOrAway, GameTeam& team, GameTeam* opponent) {
            made.push_back(
                fmt::format("{} {} {}", homeOrAway, team.TeamId, opponent != nullptr ? opponent->TeamId : 9));
            return std::make_unique<FakeCoach>(&made);
        };
    }
    // The user's side has to be known before SetTeam, because that call picks the coach. Home then
    // gets the UserManager and its factory is not called, which leaves one entry in `made`.
    manager->UserTeam = home;
    home->SetTeam(Cards({Positions::GK}));
    away->SetTeam(Cards({Positions::GK}));
    EXPECT_NE(nullptr, dynamic_cast<AIManager::UserManager*>(home->TacticManager()));
    EXPECT_NE(nullptr, dynamic_cast<FakeCoach*>(away->TacticManager()));
    EXPECT_THAT(made, ElementsAre("true 1 0")) << "the away side, against the home side";
}

// The frame ----------------------------------------------------------------------------------------

TEST_F(TeamController, TheFrameRunsListenersThenTheCoachThenThePlayers) {
    std::vector<std::string> order;
    home->inputListenerFactory = [&order](int index, GameTeam&) {
        return std::make_unique<FakeListener>(index, &order);
    };
    home->computerCoachFactory = [&order](bool, GameTeam&, GameTeam*) {
        return std::make_unique<FakeCoach>(&order);
    };
    // SetTeam is called for the coach, which is made in that call from the factory set above. The
    // team given has no cards, so Side supplies the players afterwards, and the new team object
    // needs its level set again.
    home->SetTeam(std::make_shared<MatchTeam>());
    home->Team->AILevel = Data::AILevel::Legendary;
    // Slot 2 is filled before slot 0 on purpose: the expected "listener0", "listener2" shows that
    // listeners run by slot index and not in the order they were added.
    home->AddInputListener(2);
    home->AddInputListener(0);
    auto players = Side(*home, {2, 30});
    players[1]->Behaviours();
    // Only this player's behaviour is redirected. The keeper still writes to `selections`, so
    // `order` ends with a single "Position(false)".
    dynamic_cast<ScriptedBehaviour*>(players[1]->Behaviours()[0])->journal = &order;
    SetFlags(MatchStatus::Playing);
    // The qualified name calls GameTeam's own Behave directly, past an override in the
    // RecordingTeam that the fixture uses.
    home->GameTeam::Behave(Context(*home));
    EXPECT_THAT(order, ElementsAre("listener0", "listener2", "coach", "Position(false)"));
}

TEST_F(TeamController, BallProgressCountsFromTheOwnGoalLine) {
    Side(*home, {2});
    Side(*away, {98});
    // The ball at 25 of 100 is a quarter of the way from the home line, 0.25, and three quarters
    // from the away line, 1 - 0.25 = 0.75.
    BallAt(25.0f);
    home->GameTeam::Behave(Context(*home));
    away->GameTeam::Behave(Context(*away));
    EXPECT_FLOAT_EQ(0.25f, home->BallProgress);
    EXPECT_FLOAT_EQ(0.75f, away->BallProgress);
}

TEST_F(TeamController, TheSelectionGateFollowsTheFlagsAndTheTeamBehaviour) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        TeamBehaviour tactics;
        bool holderSelects;
        bool othersSelect;
    };
    const std::uint32_t celebration = MatchStatus::Freeze | MatchStatus::Special;
    const Case cases[] = {
        {"freeze stops everyone", 8, TeamBehaviour::Attacking, false, false},
        {"freeze with special is not freeze", celebration, TeamBehaviour::Attacking, true, false},
        {"waiting for the kick-off: only the holder", 2, TeamBehaviour::Attacking, true, false},
        {"playing", 4, TeamBehaviour::Attacking, true, true},
        {"playing, our throw-in", 4, TeamBehaviour::TeamThrowIn, true, false},
        {"playing, their throw-in", 4, TeamBehaviour::OpponentThrowIn, true, false},
        // The taker holds the ball from the placement on; he waits for the counter's kick-off.
        {"before the kick-off counter", 0, TeamBehaviour::BallChasing, false, false},
    };
    // Three players separate the roles: index 1 holds the ball, while the keeper and index 2 are
    // the others. A case therefore gives 0 entries when nobody may select, 1 for the holder alone
    // and 3 for everyone.
    auto players = Side(*home, {2, 30, 40});
    players[1]->IsHoldingBall = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->MatchFlags = c.flags;
        // The body's stop counter runs on through all the cases, so each case compares with its
        // value just before the frame.
        const int stopsBefore = players[2]->Body().stops;
        selections.clear();
        home->GameTeam::Behave(Context(*home, c.tactics));
        std::vector<std::string> expected;
        if (c.holderSelects) {
            expected.push_back("Position(false)");
        }
        if (c.othersSelect) {
            expected.push_back("Position(false)");
            expected.push_back("Position(false)");
        }
        // Every player acts from the top each frame: the hold of 0.2 s is reset by the test.
        for (ListedPlayer* p : players) {
            p->ResetBehaviours();
        }
        EXPECT_EQ(expected.size(), selections.size());
        EXPECT_EQ(c.othersSelect ? stopsBefore : stopsBefore + 1, players[2]->Body().stops)
            << "a player who may not select is stopped";
    }
}

TEST_F(TeamController, APendingKickOrPhysicsOffSkipsTheSelection) {
    auto players = Side(*home, {2, 30});
    SetFlags(MatchStatus::Playing);
    // A kick whose animation event is still to come blocks a new selection but does not stop the
    // player, so he keeps moving through the kick. With physics off, in the second half, he is
    // stopped instead.
    players[1]->ballHitAnimationEvent = Players::BallHitAnimationEvent::Pass;
    home->GameTeam::Behave(Context(*home));
    EXPECT_EQ(1u, selections.size()) << "only the keeper";
    EXPECT_EQ(1, players[1]->Body().ups) << "the upkeep still runs";
    EXPECT_EQ(0, players[1]->Body().stops);

    // The pending kick is taken away first, so that physics is the one reason left for the skipped
    // selection.
    players[1]->ballHitAnimationEvent = Players::BallHitAnimationEvent::None;
    players[1]->Body().physics = false;
    selections.clear();
    for (ListedPlayer* p : players) {
        p->ResetBehaviours();
    }
    home->GameTeam::Behave(Context(*home));
    EXPECT_EQ(1u, selections.size());
    EXPECT_EQ(1, players[1]->Body().stops);
    // The stop is given a quarter of the frame time, 0.025 * 0.25 = 0.00625, unlike the immediate
    // stop used when a player is placed.
    EXPECT_FLOAT_EQ(0.025f * 0.25f, players[1]->Body().lastStop);
}

TEST_F(TeamController, EveryBehaviourGetsTheTicksContextBeforeThePlayersUpkeep) {
    auto players = Side(*home, {2, 30});
    auto opponents = Side(*away, {98});
    home->inputListenerFactory = [this](int index, GameTeam&) {
        return std::make_unique<FakeListener>(index, &selections);
    };
    home->AddInputListener(0);
    // The listener names the field player, so control has to reach him and not the keeper. The
    // checks cover both the tick's flag and the player's own.
    dynamic_cast<FakeListener*>(home->InputListener(0))->controlled = players[1];
    SetFlags(MatchStatus::WaitingForKickOff);
    // The goals face the pitch, as in a match.
    manager->goalNet1->GetTransform().SetRotation(Engine::LookRotation(Engine::Vector3(1.0f, 0.0f, 0.0f)));
    manager->goalNet2->GetTransform().SetRotation(Engine::LookRotation(Engine::Vector3(-1.0f, 0.0f, 0.0f)));
    BehaveContext c = Context(*home, TeamBehaviour::Defending);
    // Context leaves this field alone. The value 12 differs from the offside line of 100, so
    // swapping the two lines on the way to the behaviour would show.
    c.ourOffsideLine = 12.0f;
    home->GameTeam::Behave(c);
    const auto& b = *dynamic_cast<ScriptedBehaviour*>(players[1]->Behaviours()[0]);
    EXPECT_EQ(players[1], b.Player());
    EXPECT_TRUE(b.Tick().isInputControlled);
    EXPECT_EQ(c.time, b.Tick().time);
    EXPECT_EQ(0.025f, b.Tick().deltaTime);
    EXPECT_EQ(100, b.Tick().fieldEndX);
    EXPECT_EQ(60, b.Tick().fieldEndY);
    EXPECT_EQ(static_cast<std::uint32_t>(MatchStatus::WaitingForKickOff), b.Tick().matchStatus);
    EXPECT_EQ(TeamBehaviour::Defending, b.Tick().teamBehaviour);
    EXPECT_EQ(100.0f, b.Tick().offsideLine);
    EXPECT_EQ(12.0f, b.Tick().ourOffsideLine);
    EXPECT_EQ(ball, b.Tick().ball.Get());
    EXPECT_EQ(manager->goalNet1.Get(), b.Tick().goalNet.Get());
    EXPECT_EQ(manager->goalNet2.Get(), b.Tick().targetGoalNet.Get());
    EXPECT_THAT(std::vector<PlayerBase*>(b.Tick().teammates.begin(), b.Tick().teammates.end()),
                ElementsAre(players[0], players[1]));
    EXPECT_THAT(std::vector<PlayerBase*>(b.Tick().opponents.begin(), b.Tick().opponents.end()), ElementsAre(opponents[0]));
    EXPECT_TRUE(players[1]->isInputControlled);
    EXPECT_FALSE(players[0]->isInputControlled);
    // The side reads its goals once for the tick: every player's upkeep has them as they are.
    ASSERT_GT(manager->goalNet1->Direction().x, 0.5f);
    for (const PlayerBase* p : players) {
        EXPECT_EQ(manager->goalNet2->Position(), p->TargetGoalNet);
        EXPECT_EQ(manager->goalNet1->Direction().x, p->toGoalXDirection);
    }
}

TEST_F(TeamController, AllBehavioursOfAPlayerReadTheTickTheSideHandedHimAlsoAfterTheListsChange) {
    // The side stores each player's tick once, in a record his whole list reads.
    const auto listOf = [this](RecordingTeam& side, const std::vector<float>& xs, std::size_t behaviours) {
        std::vector<std::unique_ptr<PlayerBase>> made;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            std::vector<std::unique_ptr<Players::Behaviours::BaseBehaviour>> list;
            for (std::size_t k = 0; k < behaviours; ++k) {
                list.push_back(std::make_unique<Position>());
            }
            auto p = std::make_unique<ListedPlayer>(side, PlayerAssets::Card(Positions::CB, static_cast<int>(i) + 1),
                                                    std::move(list));
            p->Body().physics = true;
            p->SetPosition({xs[i], 0.0f, 30.0f});
            made.push_back(std::move(p));
        }
        side.SetPlayers(std::move(made));
    };
    const auto expectEveryBehaviourReads = [this](RecordingTeam& side, const BehaveContext& c) {
        // Copied into plain vectors so that the behaviours' views can be compared by content and
        // order. Both lists are read when the check runs, so it has to come before the next change
        // of players.
        const std::vector<PlayerBase*> mates(side.GamePlayers().begin(), side.GamePlayers().end());
        const std::vector<PlayerBase*> others(c.opponents->begin(), c.opponents->end());
        for (PlayerBase* p : mates) {
            for (const Players::Behaviours::BaseBehaviour* b : p->Behaviours()) {
                EXPECT_EQ(p, b->Player());
                EXPECT_EQ(c.time, b->Tick().time);
                EXPECT_EQ(c.tactics, b->Tick().teamBehaviour);
                EXPECT_EQ(c.offsideLine, b->Tick().offsideLine);
                EXPECT_EQ(ball, b->Tick().ball.Get());
                EXPECT_EQ(c.targetGoalNet, b->Tick().targetGoalNet.Get());
                EXPECT_EQ(mates, std::vector<PlayerBase*>(b->Tick().teammates.begin(), b->Tick().teammates.end()));
                EXPECT_EQ(others, std::vector<PlayerBase*>(b->Tick().opponents.begin(), b->Tick().opponents.end()));
            }
        }
    };
    SetFlags(MatchStatus::Playing);
    listOf(*home, {10, 30}, 3);
    listOf(*away, {90}, 1);
    BehaveContext first = Context(*home, TeamBehaviour::Defending);
    home->GameTeam::Behave(first);
    {
        SCOPED_TRACE("first tick");
        expectEveryBehaviourReads(*home, first);
    }

    // The other side's list changes under the same players, then the side's own list.
    listOf(*away, {88, 70}, 1);
    Advance(0.5);
    BehaveContext second = Context(*home, TeamBehaviour::Attacking);
    // A value other than the usual 100 tells this tick's line from the one stored in the first
    // tick.
    second.offsideLine = 64.0f;
    home->GameTeam::Behave(second);
    {
        SCOPED_TRACE("after the opponents changed");
        expectEveryBehaviourReads(*home, second);
    }
    // Now the players themselves are new, three instead of two and with two behaviours instead of
    // three, so the stored ticks have to fit both new counts.
    listOf(*home, {12, 32, 52}, 2);
    Advance(0.5);
    const BehaveContext third = Context(*home, TeamBehaviour::Defending);
    home->GameTeam::Behave(third);
    {
        SCOPED_TRACE("after the teammates changed");
        expectEveryBehaviourReads(*home, third);
    }
}

TEST_F(TeamController, TwoNameLabelsShowPerSideTheFirstInFormationOrderOnATie) {
    // A still ball is reached where it lies: the nearest two show their names.
    auto players = Side(*home, {2, 52, 40, 40, 10});
    // Measured in x, the players are 48, 2, 10, 10 and 40 away from the ball. Index 1 is nearest,
    // and indexes 2 and 3 tie at 10 for the second label, which goes to the earlier one.
    BallAt(50.0f);
    Advance(0.5);
    home->GameTeam::Behave(Context(*home));
    std::vector<bool> shown;
    for (ListedPlayer* p : players) {
        shown.push_back(p->Body().labelShown);
    }
    EXPECT_THAT(shown, ElementsAre(false, true, true, false, false));
    // Not again within the second.
    players[4]->SetPosition({50.0f, 0.0f, 30.0f});
    home->GameTeam::Behave(Context(*home));
    EXPECT_FALSE(players[4]->Body().labelShown);
    EXPECT_EQ(1, players[4]->Body().labelCalls);
    Advance(1.1);
    home->GameTeam::Behave(Context(*home));
    EXPECT_TRUE(players[4]->Body().labelShown);
}

TEST_F(TeamController, AKickKeepsEveryPlayersBehaviourForATenthOfASecond) {
    auto players = Side(*home, {2, 30});
    Advance(0.5);
    home->KeepPlayerBehavioursForAShortTime();
    for (ListedPlayer* p : players) {
        // The hold is an absolute game time, so it is compared with the current time plus 0.1 s
        // and not with a duration.
        EXPECT_FLOAT_EQ(Engine::Time::GameTime() + 0.1f, p->NextBehaviour);
    }
}

TEST_F(TeamController, APlayerIsPlacedOnHisTableSpotFacingTheBall) {
    auto players = Side(*home, {2, 30});
    FieldPositions::FieldPosition spot(Positions::CB);
    spot.VerticalPlacement = 0.25f;
    spot.HorizontalPlacement = 0.5f;
    manager->goalNet1->GetTransform().SetRotation(Engine::Euler(0.0f, 90.0f, 0.0f));
    // Set to a nonzero value so that the reset to 0 by the placement can be seen.
    players[1]->animatorHorizontal = 1.0f;
    // Placements are fractions of the pitch: 0.25 * 100 gives x = 25 and 0.5 * 60 gives z = 30.
    // The ball at (25, 0, 50) is then straight ahead in z, so the expected facing is (0, 0, 1).
    home->PutPlayerToFieldPosition(*players[1], spot, *manager->goalNet1, 100, 60, {25.0f, 0.0f, 50.0f});
    EXPECT_EQ(Vector3(25.0f, 0.0f, 30.0f), players[1]->Position());
    EXPECT_TRUE(std::isinf(players[1]->Body().lastStop)) << "stopped at once";
    EXPECT_EQ(0.0f, players[1]->animatorHorizontal);
    const Vector3 facing = Engine::Forward(players[1]->Rotation());
    EXPECT_NEAR(0.0f, facing.x, 1e-5f);
    EXPECT_NEAR(1.0f, facing.z, 1e-5f);
    EXPECT_EQ(1, LogLines().Count("Player prepositioned: CB to (25.00, 0.00, 30.00)"));
}

// Marking ------------------------------------------------------------------------------------------

/// The nearest players first, at most `howMany`, leaving caught-offside players out.
GameTeam::MarkerChooser Nearest() {
    return [](const PlayerBase& target, const PlayerBase::Chasers& candidates, float, int howMany,
              std::vector<PlayerBase*>& list) {
        // Assigning replaces what the list held, so nothing is carried over from an earlier
        // target. The stable sort keeps candidates at equal distance in their given order, and the
        // marking tests rely on that for their ties.
        list.assign(candidates.Kept().begin(), candidates.Kept().end());
        std::stable_sort(list.begin(), list.end(), [&](const PlayerBase* a, const PlayerBase* b) {
            return Engine::Distance(a->Position(), target.Position()) <
                   Engine::Distance(b->Position(), target.Position());
        });
        if (list.size() > static_cast<std::size_t>(howMany)) {
            list.resize(static_cast<std::size_t>(howMany));
        }
    };
}

std::vector<PlayerBase*> Members(const PlayerBase* p) {
    return p->Markers.Members();
}

TEST_F(TeamController, MarkersAreListedPerOpponentAndTheFirstFreeOneMarksHim) {
    home->markerChooser = Nearest();
    auto defenders = Side(*home, {2, 20, 22, 40});
    auto attackers = Side(*away, {98, 21, 23, 60});
    attackers[3]->Body().physics = false; // not a target
    // Progress toward x = 0 for the away side: 21 is the most advanced, then 23.
    attackers[1]->PlayerFieldProgress = 0.79f;
    attackers[2]->PlayerFieldProgress = 0.77f;
    attackers[3]->PlayerFieldProgress = 0.9f;
    defenders[1]->Markers.Add(attackers[0]); // stale: cleared by the opponents' refresh only
    attackers[2]->Markers.Add(defenders[3]); // stale: cleared

    // For the target at 21 the distances are 1 for 20 and 22, and 19 for 2 and 40. Ties keep the
    // formation order, so the players are picked as 20, 22, 2, 40, and 20 marks him.
    home->UpdateMarkings(away->GamePlayers());

    // The most advanced (x 21) lists 20, 22, 2, 40 by nearness (the keeper of this side too);
    // newest first, so the list reads backwards.
    EXPECT_THAT(Members(attackers[1]), ElementsAre(defenders[3], defenders[0], defenders[2], defenders[1]));
    EXPECT_EQ(attackers[1], defenders[1]->MarkingTarget);
    // x 23 lists 22, 20, 40, 2: 22 is still free.
    EXPECT_EQ(attackers[2], defenders[2]->MarkingTarget);
    EXPECT_THAT(Members(attackers[2]), ElementsAre(defenders[0], defenders[3], defenders[1], defenders[2]));
    EXPECT_THAT(Members(attackers[3]), ElementsAre()) << "physics off: no target";
    EXPECT_THAT(Members(attackers[0]), ElementsAre()) << "the keeper is no target";
    // Being listed is not the same as marking: he is in both targets' lists, but each target takes
    // one marker, the first still free, and those are 20 and 22.
    EXPECT_EQ(nullptr, defenders[3]->MarkingTarget);
    // The opponents' keeper joins every candidate's markers.
    EXPECT_THAT(Members(defenders[1]), ElementsAre(attackers[0], attackers[0]));
}

TEST_F(TeamController, AMarkerAlreadyTakenIsSkippedSoALaterTargetMayHaveNone) {
    // Picks the second candidate for whichever target is asked about, so both compete for the same
    // defender. At least two candidates have to be kept for the index to exist.
    home->markerChooser = [](const PlayerBase&, const PlayerBase::Chasers& candidates, float, int,
                             std::vector<PlayerBase*>& picked) { picked.assign({candidates.Kept()[1]}); };
    auto defenders = Side(*home, {2, 20});
    auto attackers = Side(*away, {98, 21, 23});
    attackers[1]->PlayerFieldProgress = 0.8f;
    attackers[2]->PlayerFieldProgress = 0.7f;
    home->UpdateMarkings(away->GamePlayers());
    // The target with progress 0.8 is served before the one with 0.7 and takes the defender. The
    // later target does not fall back on a player outside the chosen list.
    EXPECT_EQ(attackers[1], defenders[1]->MarkingTarget);
    EXPECT_THAT(Members(attackers[2]), ElementsAre(defenders[1])) << "listed, yet no one marks him";
}

TEST_F(TeamController, TheSecondSidesRefreshClearsTheFirstSidesLists) {
    home->markerChooser = Nearest();
    away->markerChooser = Nearest();
    auto homePlayers = Side(*home, {2, 20});
    auto awayPlayers = Side(*away, {98, 25});
    // The home refresh leaves the away player at 25 with home 2 and home 20, newest first, and
    // puts the away keeper into home 20's list. The away refresh clears home 20's list and refills
    // it, then adds the home keeper to its own players, so he appears twice at 25. Swapping the
    // two calls would swap these results.
    home->UpdateMarkings(away->GamePlayers());
    away->UpdateMarkings(home->GamePlayers());
    // Side 1's players were given the away keeper by their own refresh, then side 2 cleared
    // their lists and listed its markers of them.
    EXPECT_THAT(Members(homePlayers[1]), ElementsAre(awayPlayers[0], awayPlayers[1]));
    // Only side 2's lists end with the opponents' keeper.
    EXPECT_THAT(Members(awayPlayers[1]), ElementsAre(homePlayers[0], homePlayers[0], homePlayers[1]));
}

TEST_F(TeamController, WithoutAChooserOnlyTheKeeperStepRuns) {
    auto defenders = Side(*home, {2, 20});
    auto attackers = Side(*away, {98, 21});
    // An old target is set by hand to show that the refresh drops it even when there is no chooser
    // to supply a new one.
    defenders[1]->MarkingTarget = attackers[1];
    home->UpdateMarkings(away->GamePlayers());
    EXPECT_EQ(nullptr, defenders[1]->MarkingTarget);
    EXPECT_THAT(Members(attackers[1]), ElementsAre());
    EXPECT_THAT(Members(defenders[1]), ElementsAre(attackers[0]));
}

// Input listeners ----------------------------------------------------------------------------------

TEST_F(TeamController, ListenerSlotsRefuseIndexesOutsideZeroToThree) {
    std::vector<std::string> journal;
    int made = 0;
    home->inputListenerFactory = [&](int index, GameTeam&) {
        ++made;
        return std::make_unique<FakeListener>(index, &journal);
    };
    // The values cover both sides of the range 0 to 3. A refused index does not reach the factory,
    // so `made` stays at 0, and looking it up gives null.
    for (int bad : {-1, 4, 7}) {
        SCOPED_TRACE(bad);
        home->AddInputListener(bad);
        home->RemoveInputListener(bad);
        EXPECT_EQ(nullptr, home->InputListener(bad));
    }
    EXPECT_EQ(0, made);
    EXPECT_EQ(1, LogLines().Count("[GameTeam] AddInputListener failed. Player Index cannot be bigger than 3, "
                                  "but given is 4"));
    EXPECT_EQ(1,
              LogLines().Count("[GameTeam] RemoveInputListener failed. Player Index cannot be bigger than 3, "
                               "but given is -1"));
    // Index 3 is the highest slot allowed.
    home->AddInputListener(3);
    EXPECT_NE(nullptr, home->InputListener(3));
    EXPECT_EQ(1, LogLines().Count("[GameTeam] Input listener added to the team."));
}

TEST_F(TeamController, ReAddingASlotClearsTheOldListenerAndControlIsByActivePlayer) {
    std::vector<std::string> journal;
    home->inputListenerFactory = [&](int index, GameTeam&) {
        return std::make_unique<FakeListener>(index, &journal);
    };
    auto players = Side(*home, {2, 30});
    home->AddInputListener(1);
    auto* first = dynamic_cast<FakeListener*>(home->InputListener(1));
    first->controlled = players[1];
    EXPECT_TRUE(home->IsPlayerInputControlled(players[1]));
    EXPECT_FALSE(home->IsPlayerInputControlled(players[0]));
    // A null player is not controlled, even though a listener is present.
    EXPECT_FALSE(home->IsPlayerInputControlled(nullptr));
    // Filling a used slot calls Clear on the old listener before it is replaced. The slot owns its
    // listener, so `first` must not be used from here on.
    home->AddInputListener(1);
    EXPECT_THAT(journal, ElementsAre("clear1"));
    EXPECT_FALSE(home->IsPlayerInputControlled(players[1])) << "the new listener controls nobody yet";
    home->AddInputListener(0);
    home->ClearAllInputListeners();
    // The first "clear1" comes from the replacement. The other two come from clearing the slots by
    // index, 0 before 1, although slot 1 was filled first.
    EXPECT_THAT(journal, ElementsAre("clear1", "clear0", "clear1"));
    EXPECT_EQ(nullptr, home->InputListener(0));
    EXPECT_EQ(nullptr, home->InputListener(1));
}

TEST_F(TeamController, WithoutAListenerMakerNoListenerIsAdded) {
    // No factory is set in this test, so the valid index 0 is refused for lack of a maker, and the
    // slot stays empty with a log line of its own.
    home->AddInputListener(0);
    EXPECT_EQ(nullptr, home->InputListener(0));
    EXPECT_EQ(1, LogLines().Count("[GameTeam] AddInputListener failed. No input listener can be made."));
}

} // namespace
} // namespace Halvex::Tests
