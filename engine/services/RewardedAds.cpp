/*
 * Keeps one shared provider in a function-local static, built on first use, and forwards advert
 * requests to it. Installing another hands the old one back to the caller. The scripted provider's
 * completions run oldest first.
 */
#include "engine/services/RewardedAds.h"

#include "engine/core/Log.h"

#include <utility>

namespace Engine::Services {

namespace {
std::shared_ptr<RewardedAdProvider>& Slot() {
    static std::shared_ptr<RewardedAdProvider> provider;
    return provider;
}
} // namespace

void RewardedAds::Show(RewardedAdProvider::Completion done) {
    // Held for the call, so a provider that replaces itself from inside Show stays alive.
    const std::shared_ptr<RewardedAdProvider> provider = Slot();
    if (!provider) {
        Log::Warning("[RewardedAds] No rewarded advert is available.");
        return;
    }
    provider->Show(std::move(done));
}

std::shared_ptr<RewardedAdProvider> RewardedAds::Install(std::shared_ptr<RewardedAdProvider> provider) {
    return std::exchange(Slot(), std::move(provider));
}

const std::shared_ptr<RewardedAdProvider>& RewardedAds::Installed() {
    return Slot();
}

bool ScriptedRewardedAds::Finish(bool rewarded) {
    if (pending_.empty()) {
        return false;
    }
    // The request leaves the queue and is counted before its completion runs, so a completion that
    // asks for another advert finds the totals already settled.
    Completion done = std::move(pending_.front());
    pending_.pop_front();
    ++requested_;
    if (done) {
        done(rewarded);
    }
    return true;
}

} // namespace Engine::Services
