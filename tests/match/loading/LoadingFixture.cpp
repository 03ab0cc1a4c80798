/*
 * Builds and tears down the world the loading tests share, and keeps the events they assert on.
 * SetUp makes the render, audio and input systems first, then the scenes and control hooks, then
 * the recorder, and last the framework root, so that the recorder hears the first menu event.
 * TearDown clears a match still standing while the systems live, then drops the systems, then the
 * world. Match state held in statics outlives a world, so it is reset both before and after a
 * test. Counts and Inventory take readings for a test to compare before and after a match.
 */
#include "tests/match/loading/LoadingFixture.h"

#include "content/match/HeadlessMatch.h"
#include "content/scenes/ContentScenes.h"
#include "content/ui/UITemplates.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioClipFiles.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "framework/database/DatabaseService.h"
#include "framework/events/EventManager.h"
#include "match/MatchEngineLoader.h"
#include "match/MatchManager.h"
#include "match/statistics/StatisticsManager.h"
#include "match/tactics/PlayableFormations.h"
#include "match/tournament/TournamentManager.h"
#include "players/PlayerBodyTemplate.h"
#include "presentation/UserControlHooks.h"
#include "tests/support/OffscreenGl.h"
#include "ui/UILoader.h"

#include <algorithm>
#include <ostream>

namespace Halvex::Tests {

using Halvex::Events::EventManager;
using MatchEngine::MatchManager;
using UpcomingMatchEvent = UI::MatchThemes::MatchEvents::UpcomingMatchEvent;

// Matches whole records: Big does not count BigHidden, and an error is found by the prefix
// together with its full text.
int LoadingRecorder::Count(const std::string& record) const {
    return static_cast<int>(std::count(records.begin(), records.end(), record));
}

// Searches from the newest record back, so MainMenu, Big, BigHidden, Upcoming gives BigHidden.
std::string LoadingRecorder::LastBig() const {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (*it == "Big" || *it == "BigHidden") {
            return *it;
        }
    }
    return {};
}

// The manager is handed a raw this, so each subscription here needs its twin in OnDisable.
void LoadingRecorder::OnEnable() {
    EventManager::Subscribe<UI::Events::MainMenuEvent>(this, &LoadingRecorder::OnMenu);
    EventManager::Subscribe<UI::Events::BigLoadingEvent>(this, &LoadingRecorder::OnBig);
    EventManager::Subscribe<UI::Events::ErrorEvent>(this, &LoadingRecorder::OnError);
    EventManager::Subscribe<UpcomingMatchEvent>(this, &LoadingRecorder::OnUpcoming);
}

void LoadingRecorder::OnDisable() {
    EventManager::UnSubscribe<UI::Events::MainMenuEvent>(this, &LoadingRecorder::OnMenu);
    EventManager::UnSubscribe<UI::Events::BigLoadingEvent>(this, &LoadingRecorder::OnBig);
    EventManager::UnSubscribe<UI::Events::ErrorEvent>(this, &LoadingRecorder::OnError);
    EventManager::UnSubscribe<UpcomingMatchEvent>(this, &LoadingRecorder::OnUpcoming);
}

void LoadingRecorder::OnMenu(const UI::Events::MainMenuEvent*) {
    records.emplace_back("MainMenu");
}

// A null record means that the screen is hidden, so it is recorded under its own name and not
// skipped.
void LoadingRecorder::OnBig(const UI::Events::BigLoadingEvent* e) {
    records.emplace_back(e != nullptr ? "Big" : "BigHidden");
}

void LoadingRecorder::OnError(const UI::Events::ErrorEvent* e) {
    records.push_back("Error:" + (e != nullptr ? e->Error : std::string()));
}

void LoadingRecorder::OnUpcoming(const UpcomingMatchEvent* e) {
    records.emplace_back("Upcoming");
    // Copied, so a test can keep the record after the event is over and hand it to the loader; a
    // null record clears the one kept before.
    upcoming = e != nullptr ? std::make_shared<UpcomingMatchEvent>(*e) : nullptr;
}

std::ostream& operator<<(std::ostream& out, const LeakCounts& c) {
    return out << "{objects " << c.objects << ", components " << c.components << ", materials " << c.materials
               << ", textures " << c.textures << ", render targets " << c.renderTargets << ", clips " << c.clips
               << ", asset references " << c.assetReferences << ", template instances " << c.templateInstances
               << "}";
}

namespace {
// Puts back statics that would carry one test's match into the next. The hooks go too, so whatever
// installs hooks has to run after this, as SetUp does after the constructor.
void ForgetMatchState() {
    MatchManager::Hooks = MatchEngine::MatchManager::CreationHooks{};
    MatchEngine::MatchManager::AllPlayers.clear();
    MatchEngine::MatchManager::Statistics.reset();
    MatchEngine::MatchManager::CurrentMatchDetails = MatchEngine::MatchDetails{};
    MatchEngine::TournamentManager::Hooks = MatchEngine::TournamentManager::MatchHooks{};
    MatchEngine::TournamentManager::ForgetForTests();
    MatchEngine::Players::PlayerBodyTemplate::ForgetCurrentForTests();
    MatchEngine::Tactics::PlayableFormations::ForgetCurrentForTests();
}
} // namespace

LoadingFixture::LoadingFixture() {
    // At 1.5, one real second is 1.5 seconds of game time, so tests of real-time waits measure on
    // RealTime.
    World().GetClock().SetTimeScale(1.5f);
    Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
    Database::DatabaseService::ForgetTeamsForTests();
    ForgetMatchState();
}

LoadingFixture::~LoadingFixture() {
    // TearDown resets the statics before the world's own teardown runs; this second reset catches
    // what that teardown may still write.
    ForgetMatchState();
}

void LoadingFixture::SetUp() {
    HeadlessWorld::SetUp();
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
    // The sizes must be set by a derived constructor, as they are read here once. If no off-screen
    // display can be opened, the pointer stays null, drawn_ stays false and the null renderer
    // below takes over.
    if (drawWidth > 0) {
        render_ = Tests::OpenOffscreenGl(World(), drawWidth, drawHeight);
        drawn_ = render_ != nullptr;
    }
    if (!render_) {
        render_ = Engine::RenderSystem::Create(World(), Engine::RenderSystemOptions{});
    }
    audio_ = Engine::Audio::AudioSystem::Create(World());
    input_ = std::make_unique<Engine::InputSystem>(World());
    Content::RegisterContentScenes();
    MatchEngine::UserInput::InstallUserControlHooks();
    // Made before the framework root, or the first menu event would be missed, and marked
    // persistent so that it lives through the scene loads of a match.
    Engine::Object& recorderObject = Make("LoadingRecorder");
    World().MarkPersistent(recorderObject);
    recorder = &recorderObject.AddComponent<LoadingRecorder>();
    ASSERT_NE(nullptr, Engine::Instantiate(Content::FRAMEWORK_ROOT_TEMPLATE));
    // Start-up: the general interface, then the empty scene.
    ASSERT_TRUE(RunUntil([&] { return recorder->Count("MainMenu") == 1; }, 600));
    ASSERT_NE(nullptr, GeneralUI());
    Step(5);
}

void LoadingFixture::TearDown() {
    // The match is cleared and given a frame while the render, audio and input systems still
    // exist.
    if (MatchManager* manager = MatchManager::Current()) {
        manager->ClearMatch();
        Step(1);
    }
    // The formations are released before ForgetMatchState drops the current table, after which
    // they could not be reached from here.
    if (MatchEngine::Tactics::PlayableFormations* table = MatchEngine::Tactics::PlayableFormations::Current()) {
        table->Formations.ReleaseAll();
    }
    // The systems were created on this world, so they go before it does, in the reverse of the
    // order they were made.
    input_.reset();
    audio_.reset();
    render_.reset();
    ForgetMatchState();
    HeadlessWorld::TearDown();
}

Shared::Responses::MatchCreateRequest LoadingFixture::Request(int home, int away) {
    const std::vector<std::string> teams = Content::HeadlessMatch::TeamNames();
    // The indices are positions in TeamNames; at throws for one outside the list instead of
    // reading past it.
    Shared::Responses::MatchCreateRequest request(Content::HeadlessMatch::FindTeam(teams.at(home)),
                                                  Content::HeadlessMatch::FindTeam(teams.at(away)));
    request.userTeam = Shared::Responses::MatchCreateRequest::UserTeam::Home;
    return request;
}

MatchEngine::MatchEngineLoader& LoadingFixture::Loader() {
    MatchEngine::MatchEngineLoader* loader = MatchEngine::MatchEngineLoader::Current();
    EXPECT_NE(nullptr, loader);
    return *loader;
}

Engine::Object* LoadingFixture::GeneralUI() {
    UI::UILoader* ui = UI::UILoader::Current();
    // Null stands both for no loader and for no interface held; the tests read it as the interface
    // being released.
    return ui != nullptr ? ui->GeneralUILoader.CurrentInstantiated() : nullptr;
}

Engine::Object* LoadingFixture::MatchUI() {
    UI::UILoader* ui = UI::UILoader::Current();
    return ui != nullptr ? ui->MatchUILoader.CurrentInstantiated() : nullptr;
}

std::string LoadingFixture::Inventory() {
    std::string out = "roots:";
    std::vector<Engine::Scene*> scenes = World().LoadedScenes();
    // The list is a copy, so adding the persistent scene, which LoadedScenes leaves out, changes
    // nothing in the world.
    scenes.push_back(&World().PersistentScene());
    for (Engine::Scene* scene : scenes) {
        for (Engine::Object* root : scene->Roots()) {
            out += " " + root->Name();
        }
    }
    out += "\nreferences:";
    for (const auto& [key, count] : Engine::AssetCatalogue::HeldReferences()) {
        out += " " + key + "=" + std::to_string(count);
    }
    return out;
}

LeakCounts LoadingFixture::Counts() {
    LeakCounts c;
    c.objects = Engine::Object::LiveCount();
    c.components = World().LiveComponentCount();
    c.materials = Engine::Material::LiveCount();
    c.textures = Engine::Texture::LiveCount();
    c.renderTargets = Engine::RenderTexture::LiveCount();
    c.clips = Engine::Audio::AudioClipFiles::LoadedCount();
    c.assetReferences = Engine::AssetCatalogue::TotalReferenceCount();
    c.templateInstances = Engine::ObjectTemplates::TotalReferenceCount();
    return c;
}

} // namespace Halvex::Tests
