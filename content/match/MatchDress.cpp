#include "content/match/MatchDress.h"

#include "content/match/DistinctKitColours.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/database/KitEntry.h"
#include "framework/database/TeamEntry.h"
#include "framework/events/EventManager.h"
#include "framework/events/MatchEvents.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"
#include "match/MatchTeam.h"
#include "players/PlayerBase.h"

namespace Halvex::Content {

namespace {

using MatchEngine::GameTeam;
using MatchEngine::MatchManager;

/// The body material's tint of the shirt number and name (see MediaShaders::PLAYER_BODY).
constexpr const char* LETTERING_COLOR = "_LetteringColor";

/// The kit the side of `away` wears in the match being built (none before one is).
const Database::KitEntry* WornKitOf(const MatchEngine::MatchDetails& details, bool away) {
    const Database::TeamEntry* team = (away ? details.awayTeam : details.homeTeam).get();
    if (team == nullptr) {
        return nullptr;
    }
    const bool awayKit = away ? details.awayKitSelection : details.homeKitSelection;
    return (awayKit ? team->AwayKit : team->HomeKit).get();
}

/// The kit material factory of one side. The side asks for its outfield kit and then its
/// keeper's, each by pattern mask; the colours come from the kit the side wears. Two kits with
/// the same mask are told apart by the order: the outfield kit is already made when the keeper's
/// is asked for.
std::function<std::shared_ptr<Engine::Material>(const std::string&)> KitFactory(GameTeam& side) {
    return [&side](const std::string& mask) -> std::shared_ptr<Engine::Material> {
        const Database::KitEntry* kit = WornKit(side);
        if (kit == nullptr) {
            return nullptr;
        }
        bool keeper = side.mainKit != nullptr && side.gkKit == nullptr;
        if (mask != kit->GKKitMaterial) {
            keeper = false;
        } else if (mask != kit->KitMaterial) {
            keeper = true;
        }
        KitDesc desc = KitDescOf(*kit, keeper);
        desc.pattern = KitPatternFromMask(mask);
        if (keeper) {
            // Never the colour of the other side's shirts, nor of his own side's.
            if (const Database::KitEntry* other = WornKitOf(MatchManager::CurrentMatchDetails, side.TeamId == 0)) {
                desc.shirt = KeeperShirt(*kit, *other);
                desc.socks = desc.shirt;
            }
        }
        const std::string name = (side.teamEntry ? side.teamEntry->TeamName : std::string("Side")) +
                                 (keeper ? " Keeper Kit" : " Kit");
        return MakeKitMaterial(desc, name);
    };
}

/// Prints the shirt numbers and names of both sides in their kits' text colour once a match is
/// built (the player graphic draws them white).
class MatchLettering : public Engine::Component {
public:
    Engine::Ref<MatchManager> manager;

protected:
    void OnEnable() override {
        Events::EventManager::Subscribe<MatchEngine::Events::MatchInitializationCompletedEvent>(
            this, &MatchLettering::OnBuilt);
    }
    void OnDisable() override {
        Events::EventManager::UnSubscribe<MatchEngine::Events::MatchInitializationCompletedEvent>(
            this, &MatchLettering::OnBuilt);
    }

private:
    void OnBuilt(const MatchEngine::Events::MatchInitializationCompletedEvent*) {
        MatchManager* m = manager.Get();
        if (m == nullptr) {
            return;
        }
        for (GameTeam* side : {m->GameTeam1.Get(), m->GameTeam2.Get()}) {
            const Database::KitEntry* kit = side != nullptr ? WornKit(*side) : nullptr;
            if (kit == nullptr) {
                continue;
            }
            for (MatchEngine::Players::PlayerBase* player : side->GamePlayers()) {
                Engine::Object* body = player != nullptr ? player->body.Get() : nullptr;
                auto* renderer = body != nullptr
                                     ? body->GetComponentInChildren<Engine::SkinnedMeshRenderer>(true)
                                     : nullptr;
                if (renderer == nullptr || renderer->MaterialCount() < 2) {
                    continue;
                }
                // The player's own copy: the colour must not reach the other players' bodies.
                if (Engine::Material* skin = renderer->GetMaterial(1)) {
                    skin->SetColor(LETTERING_COLOR, player->IsGK ? kit->GKTextColor : kit->TextColor);
                }
            }
        }
    }
};

} // namespace

KitDesc KitDescOf(const Database::KitEntry& kit, bool keeper) {
    KitDesc desc;
    desc.shirt = keeper ? kit.GKColor1 : kit.Color1;
    desc.trim = keeper ? kit.GKColor2 : kit.Color2;
    desc.shorts = desc.trim;
    desc.socks = desc.shirt;
    desc.lettering = keeper ? kit.GKTextColor : kit.TextColor;
    desc.pattern = KitPatternFromMask(keeper ? kit.GKKitMaterial : kit.KitMaterial);
    return desc;
}

KitDesc RefereeKit(const Engine::Color& shirt) {
    KitDesc desc;
    desc.shirt = shirt;
    desc.trim = Engine::Color{0.92f, 0.92f, 0.92f, 1};
    desc.shorts = desc.shirt;
    desc.socks = desc.shirt;
    desc.lettering = desc.trim;
    desc.pattern = KitPattern::Plain;
    return desc;
}

const Database::KitEntry* WornKit(const GameTeam& side) {
    const Database::TeamEntry* team = side.teamEntry.get();
    if (team == nullptr || !side.Team) {
        return nullptr;
    }
    return side.Team->Kit ? team->AwayKit.get() : team->HomeKit.get();
}

void DressMatches(MatchManager& manager) {
    for (GameTeam* side : {manager.GameTeam1.Get(), manager.GameTeam2.Get()}) {
        if (side != nullptr) {
            side->kitMaterialFactory = KitFactory(*side);
        } else {
            Engine::Log::Error("[MatchDress] The match has a side missing: it plays undressed");
        }
    }
    if (manager.GetObject().GetComponent<MatchLettering>() == nullptr) {
        manager.GetObject().AddComponent<MatchLettering>().manager = Engine::Ref<MatchManager>(&manager);
    }
    MatchManager::Hooks.refereeMaterial = []() -> Engine::Task<std::shared_ptr<Engine::Material>> {
        const Database::KitEntry* home = WornKitOf(MatchManager::CurrentMatchDetails, false);
        const Database::KitEntry* away = WornKitOf(MatchManager::CurrentMatchDetails, true);
        co_return MakeKitMaterial(RefereeKit(home != nullptr && away != nullptr ? RefereeShirt(*home, *away)
                                                                                : REFEREE_BLACK),
                                  "Referee Kit");
    };
}

} // namespace Halvex::Content
