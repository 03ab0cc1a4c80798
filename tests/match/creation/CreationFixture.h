#pragma once
/// A match built the way the game builds it: the shipped content (team database, position
/// tables, player body and match object template) on the headless world, and a journal of the
/// match events with the real time at which each arrived.

#include "framework/database/TeamEntry.h"
#include "framework/shared/responses/MatchCreateRequest.h"
#include "match/GameTeam.h"
#include "match/MatchDetails.h"
#include "match/MatchManager.h"
#include "tests/support/HeadlessWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {

class CreationFixture : public HeadlessWorld {
protected:
    CreationFixture();
    ~CreationFixture() override;
    void TearDown() override;

    struct Entry {
        std::string name;
        double realTime;
        std::uint32_t flags;
        /// The side a TeamChangedTactic names.
        const MatchEngine::GameTeam* team = nullptr;
    };

    /// The first two teams of the database, as a request with `userTeam` and `level`.
    MatchEngine::MatchDetails Details(Shared::Responses::MatchCreateRequest::UserTeam userTeam =
                                          Shared::Responses::MatchCreateRequest::UserTeam::None,
                                      Data::AILevel level = Data::AILevel::SemiPro) const;
    /// Creates the match of `details` and runs frames until the build completes (it must).
    void Create(const MatchEngine::MatchDetails& details);
    void Create() { Create(Details()); }

    int Count(const std::string& name) const;
    /// Real time of the first journal entry of that name; −1 when there is none.
    double TimeOf(const std::string& name) const;
    double Now() { return World().GetClock().RealTime(); }
    Engine::Vector3 CentreSpot() const;

    /// Real time at which the last `Create` completed (the kick-off counter starts then).
    double buildDoneAt = 0.0;
    Engine::Object* root = nullptr;
    MatchEngine::MatchManager* manager = nullptr;
    std::vector<Entry> journal;
    std::vector<std::shared_ptr<Database::TeamEntry>> teams;

private:
    class Recorder;
    Recorder* recorder_ = nullptr;
};

} // namespace Halvex::Tests
