/*
 * Switches the stadium entrance between its two intro objects and paints the team flags from the
 * current match details. The Show methods set both objects each time, so the result doesn't depend
 * on which was on before. Flags are separate from that switch: ApplyFlags must be called after the
 * match details are set.
 */
#include "ui/matchthemes/entrance/StadiumEntraceCo.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/database/LogoEntry.h"
#include "framework/database/TeamEntry.h"
#include "match/MatchManager.h"
#include "ui/matchthemes/entrance/TeamFlagTexture.h"

namespace Halvex::UI::MatchThemes {

namespace {

void Show(const Engine::Ref<Engine::Object>& object, bool on) {
    if (Engine::Object* o = object.Get()) {
        o->SetActive(on);
    }
}

void Paint(const Engine::Ref<Engine::SkinnedMeshRenderer>& flag, const Database::TeamEntry* team) {
    Engine::SkinnedMeshRenderer* renderer = flag.Get();
    // A side without a team or logo keeps the flag texture it already had.
    if (renderer == nullptr || team == nullptr || team->TeamLogo == nullptr) {
        return;
    }
    if (Engine::Material* material = renderer->GetMaterial(0)) {
        material->SetMainTexture(TeamFlagTexture(*team->TeamLogo));
        // White leaves the texture's own two colours untinted.
        material->SetMainColor(Engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    }
}

} // namespace

void StadiumEntraceCo::ShowWalkIntro() {
    Show(WalkIntro, true);
    Show(StandingIntro, false);
}

void StadiumEntraceCo::ShowStandingIntro() {
    Show(WalkIntro, false);
    Show(StandingIntro, true);
}

void StadiumEntraceCo::HideAll() {
    Show(WalkIntro, false);
    Show(StandingIntro, false);
}

void StadiumEntraceCo::ApplyFlags() {
    const MatchEngine::MatchDetails& details = MatchEngine::MatchManager::CurrentMatchDetails;
    // Only a match with neither team counts as missing; with one team set, Paint skips the other
    // flag.
    if (details.homeTeam == nullptr && details.awayTeam == nullptr) {
        Engine::Log::Error("MatchDetails NULL");
        return;
    }
    Paint(TeamFlag1, details.homeTeam.get());
    Paint(TeamFlag2, details.awayTeam.get());
}

} // namespace Halvex::UI::MatchThemes
