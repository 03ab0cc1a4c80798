#pragma once
/// The tournament over the shipped team database and a fresh in-memory preference store, with
/// a live manager and a journal of the screens it asked for.

#include "engine/assets/ResourceStore.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "framework/database/DatabaseService.h"
#include "framework/events/EventManager.h"
#include "framework/events/UIEvents.h"
#include "match/tournament/TournamentManager.h"
#include "tests/support/HeadlessWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {

class TournamentFixture : public HeadlessWorld {
protected:
    using Manager = MatchEngine::TournamentManager;
    using Team = Manager::Team;

    TournamentFixture() {
        Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot());
        Database::DatabaseService::ForgetTeamsForTests();
        auto store = std::make_unique<Engine::MemoryPreferenceStore>();
        store_ = store.get();
        Engine::Prefs::Install(std::move(store));
        Manager::ForgetForTests();
        Manager::Hooks = {};
        manager = &Make("Tournament").AddComponent<Manager>();
        Events::EventManager::Subscribe(this, &TournamentFixture::OnPanel);
        Events::EventManager::Subscribe(this, &TournamentFixture::OnSetup);
    }
    ~TournamentFixture() override {
        Events::EventManager::UnSubscribe(this, &TournamentFixture::OnPanel);
        Events::EventManager::UnSubscribe(this, &TournamentFixture::OnSetup);
        Manager::ForgetForTests();
        Manager::Hooks = {};
        Engine::Prefs::Install(nullptr);
        Database::DatabaseService::ForgetTeamsForTests();
    }

    const std::vector<Team>& Teams() const { return Database::DatabaseService::LoadTeams(); }
    /// A new draw for the database's team `index` under `seed`; it must succeed.
    void Draw(std::uint64_t seed, size_t index = 0) {
        Engine::Random::Seed(seed);
        ASSERT_TRUE(Manager::StartNewTournament(Teams().at(index)));
    }
    /// The app's restart: the bracket leaves memory, and the tournament button is pressed.
    void RestartAndPress() {
        Manager::ForgetForTests();
        screens.clear();
        manager->OnTournamentButtonClicked();
    }
    int SaveCount() const { return store_->SaveCount(); }
    static int Int(const char* key) { return Engine::Prefs::GetInt(key, -99); }
    static std::string Str(const char* key) { return Engine::Prefs::GetString(key, "<none>"); }

    Manager* manager = nullptr;
    /// "panel" or "setup" for each screen the manager showed.
    std::vector<std::string> screens;
    std::shared_ptr<UI::Tournament::TournamentData> shownData;

private:
    void OnPanel(const UI::Events::TournamentPanelEvent* e) {
        screens.push_back("panel");
        shownData = e != nullptr ? e->Data : nullptr;
    }
    void OnSetup(const UI::Events::TournamentSetupEvent*) { screens.push_back("setup"); }

    Engine::MemoryPreferenceStore* store_ = nullptr;
};

} // namespace Halvex::Tests
