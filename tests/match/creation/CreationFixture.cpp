/*
 * Builds a match from the shipped teams and template on a headless world and journals the events
 * it raises, so tests can check what happened and when. The constructor resets shared caches,
 * loads the teams, instantiates the template and adds a recorder that writes into the journal
 * through a back pointer. Create then runs the build to its end and stamps the real time from
 * which tests measure. TearDown releases the formations, and the destructor afterwards blanks the
 * manager's static state, so one test's match does not leak into the next.
 */
#include "tests/match/creation/CreationFixture.h"

#include "content/scenes/ContentScenes.h"
#include "content/templates/MatchTemplateBuilder.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Component.h"
#include "framework/database/DatabaseService.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "framework/events/UIEvents.h"
#include "match/statistics/StatisticsManager.h"
#include "match/tactics/PlayableFormations.h"
#include "players/PlayerBodyTemplate.h"
#include "tests/support/LogLines.h"

namespace Halvex::Tests {

using namespace Halvex::MatchEngine;
using Halvex::Events::EventManager;

/// Writes every match event of creation and kick-off into the fixture's journal.
class CreationFixture::Recorder : public Engine::Component {
public:
    // Not owned. Note dereferences it unchecked, so it has to be set before the first event
    // arrives.
    CreationFixture* fixture = nullptr;

protected:
    // Each subscription here has its counterpart in OnDisable. A handler added to one list belongs
    // in the other too, or it could be called on a component that is switched off.
    void OnEnable() override {
        EventManager::Subscribe(this, &Recorder::OnDetails);
        EventManager::Subscribe(this, &Recorder::OnInitialized);
        EventManager::Subscribe(this, &Recorder::OnWhistle);
        EventManager::Subscribe(this, &Recorder::OnScoreboard);
        EventManager::Subscribe(this, &Recorder::OnFirstWhistle);
        EventManager::Subscribe(this, &Recorder::OnKickOff);
        EventManager::Subscribe(this, &Recorder::OnTactic);
    }
    void OnDisable() override {
        EventManager::UnSubscribe(this, &Recorder::OnDetails);
        EventManager::UnSubscribe(this, &Recorder::OnInitialized);
        EventManager::UnSubscribe(this, &Recorder::OnWhistle);
        EventManager::UnSubscribe(this, &Recorder::OnScoreboard);
        EventManager::UnSubscribe(this, &Recorder::OnFirstWhistle);
        EventManager::UnSubscribe(this, &Recorder::OnKickOff);
        EventManager::UnSubscribe(this, &Recorder::OnTactic);
    }

private:
    void Note(const char* name, const GameTeam* team = nullptr) {
        // The flags are sampled as the event arrives, because later steps change them. An event
        // heard with no current manager is still journaled, with flags 0.
        const MatchManager* m = MatchManager::Current();
        fixture->journal.push_back({name, fixture->Now(), m != nullptr ? m->MatchFlags : 0u, team});
    }
    void OnDetails(const MatchEngine::Events::MatchDetailsEvent*) { Note("MatchDetails"); }
    void OnInitialized(const MatchEngine::Events::MatchInitializationCompletedEvent*) { Note("Initialized"); }
    void OnWhistle(const MatchEngine::Events::RefereeShortWhistleEvent*) { Note("ShortWhistle"); }
    void OnScoreboard(const Halvex::UI::Events::ShowScoreboardEvent*) { Note("Scoreboard"); }
    void OnFirstWhistle(const MatchEngine::Events::FirstWhistleEvent*) { Note("FirstWhistle"); }
    void OnKickOff(const MatchEngine::Events::KickOffEvent*) { Note("KickOff"); }
    void OnTactic(const MatchEngine::Events::TeamChangedTactic* e) {
        // Other presets leave no entry, so counting this name counts Balanced announcements, and
        // the stored team tells whose they were.
        if (e != nullptr && e->TacticPreset == Tactics::TacticPresetTypes::Balanced) {
            Note("TeamChangedTactic", e->Team);
        }
    }
};

CreationFixture::CreationFixture() {
    // Game time runs faster than real time here, so a wait on the wrong clock shows: 2 s of game
    // time pass in about 1.33 s of real time.
    World().GetClock().SetTimeScale(1.5f);
    Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
    // Forgetting has to precede LoadTeams below, so that the teams come from the root just set and
    // not from an earlier test.
    Database::DatabaseService::ForgetTeamsForTests();
    Players::PlayerBodyTemplate::ForgetCurrentForTests();
    // Every test loads the tactics afresh, by reference, from the store it points at.
    Tactics::PlayableFormations::ForgetCurrentForTests();
    Content::RegisterContentScenes();
    teams = Database::DatabaseService::LoadTeams();

    root = Engine::Instantiate(Content::MATCH_TEMPLATE);
    // A template that fails to instantiate leaves the manager null, which Create reports along
    // with the log.
    manager = root != nullptr ? root->GetComponent<MatchManager>() : nullptr;
    // After the template, so the manager hears each event first (as the game's panels do).
    auto& recorderObject = Make("Recorder");
    recorder_ = &recorderObject.AddComponent<Recorder>();
    recorder_->fixture = this;
}

void CreationFixture::TearDown() {
    // The table's references go with the test, so the next test's store loads them afresh.
    if (Tactics::PlayableFormations* table = Tactics::PlayableFormations::Current()) {
        table->Formations.ReleaseAll();
    }
    // Forgetting comes after the release, which needs Current() to still return the table.
    Tactics::PlayableFormations::ForgetCurrentForTests();
    HeadlessWorld::TearDown();
}

CreationFixture::~CreationFixture() {
    // Tests install hooks that capture their local variables by reference, so the hooks must not
    // outlast the test.
    MatchManager::Hooks = MatchManager::CreationHooks{};
    MatchManager::AllPlayers.clear();
    MatchManager::Statistics.reset();
    MatchManager::CurrentMatchDetails = MatchDetails{};
    Players::PlayerBodyTemplate::ForgetCurrentForTests();
    Tactics::PlayableFormations::ForgetCurrentForTests();
}

MatchDetails CreationFixture::Details(Shared::Responses::MatchCreateRequest::UserTeam userTeam,
                                      Data::AILevel level) const {
    // at() throws if the database holds fewer than two teams. The first is home, the second away.
    auto request = std::make_shared<Shared::Responses::MatchCreateRequest>(teams.at(0), teams.at(1));
    request->userTeam = userTeam;
    request->aiLevel = level;
    return MatchDetails(request, false, true);
}

// A failed ASSERT leaves this function but not the calling test, which carries on with buildDoneAt
// unchanged.
void CreationFixture::Create(const MatchDetails& details) {
    ASSERT_NE(nullptr, manager) << JoinLines(LogLines());
    Engine::Task<void> build = MatchManager::CreateMatch(details);
    // The tactics load by reference, which completes in a later frame.
    RunUntil([&] { return build.IsDone(); }, 60);
    // A faulted build is done as well, so the wait alone does not prove success.
    ASSERT_TRUE(build.IsCompleted()) << JoinLines(LogLines());
    buildDoneAt = Now();
}

int CreationFixture::Count(const std::string& name) const {
    int n = 0;
    for (const Entry& e : journal) {
        n += e.name == name ? 1 : 0;
    }
    return n;
}

double CreationFixture::TimeOf(const std::string& name) const {
    // Entries are appended as events arrive, so the first match is also the earliest.
    for (const Entry& e : journal) {
        if (e.name == name) {
            return e.realTime;
        }
    }
    return -1.0;
}

// Halving the far ends takes the field to start at the origin: ends of 100 and 60 give (50, 0,
// 30).
Engine::Vector3 CreationFixture::CentreSpot() const {
    return Engine::Vector3(static_cast<float>(manager->fieldEndX) * 0.5f, 0.0f,
                           static_cast<float>(manager->fieldEndY) * 0.5f);
}

} // namespace Halvex::Tests
