#pragma once
/// The rewarded-advert network as the game sees it: ask for one advert and be told, once it
/// is dismissed, whether its reward was earned. No network is reached: a local stand-in is
/// installed (the game's windowed stand-in shows a short advert overlay; tests install the
/// scripted one), and with none installed no advert is ever shown and no completion runs.
///
/// Main thread only; a completion runs on the main thread, at most once.

#include <deque>
#include <functional>
#include <memory>

namespace Engine::Services {

class RewardedAdProvider {
public:
    /// Told whether the reward was earned.
    using Completion = std::function<void(bool rewarded)>;

    virtual ~RewardedAdProvider() = default;
    /// Shows one advert; `done` runs when it is dismissed. A provider that shows nothing (no
    /// advert ready, one already showing) drops `done` without calling it.
    virtual void Show(Completion done) = 0;
};

class RewardedAds {
public:
    /// Asks the installed provider for an advert. With none installed: nothing happens.
    static void Show(RewardedAdProvider::Completion done);
    /// Makes `provider` the installed one (null: none) and returns the previous one.
    static std::shared_ptr<RewardedAdProvider> Install(std::shared_ptr<RewardedAdProvider> provider);
    static const std::shared_ptr<RewardedAdProvider>& Installed();
};

/// The test driver: it keeps every request until the test finishes it, granting or refusing.
class ScriptedRewardedAds : public RewardedAdProvider {
public:
    void Show(Completion done) override { pending_.push_back(std::move(done)); }

    int Pending() const { return static_cast<int>(pending_.size()); }
    int Requested() const { return requested_ + Pending(); }
    /// Dismisses the oldest advert, with the reward earned or not; false when none is shown.
    bool Finish(bool rewarded);

private:
    std::deque<Completion> pending_;
    int requested_ = 0;
};

} // namespace Engine::Services
