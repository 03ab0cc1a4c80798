/*
 * Turns a player's database entry into material colours, text textures, hair visibility and a
 * build value on model parts handed in beforehand. The setters store references without dressing
 * anything, so they have to run before SetNewPlayer, which does the whole job in one pass. Colours
 * go through one table lookup that yields nothing when its table is absent, and the material then
 * keeps the colour it has. The two text textures are held between calls and are replaced as a
 * pair.
 */
#include "players/playercontroller/PlayerGraphic.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/database/PlayerEntry.h"
#include "players/playercontroller/PlayerWeight.h"
#include "presentation/graphics/BootColors.h"
#include "presentation/graphics/KitShader.h"
#include "presentation/graphics/PlayerHairColors.h"
#include "presentation/graphics/SkinColors.h"
#include "presentation/graphics/SockAccessoryColors.h"
#include "presentation/graphics/TextCreator.h"

#include <algorithm>
#include <string>

namespace Halvex::MatchEngine::Players::PlayerController {

namespace {

// Keeps null entries in place, because a hair style is looked up by its position in the list.
std::vector<Engine::Ref<Engine::Renderer>> Refs(const std::vector<Engine::Renderer*>& renderers) {
    std::vector<Engine::Ref<Engine::Renderer>> out;
    out.reserve(renderers.size());
    for (Engine::Renderer* r : renderers) {
        out.emplace_back(r);
    }
    return out;
}

/// The kit copy takes a texture property; when its shader does not draw it but the skin
/// material's does (our model prints lettering in the body shader), that one takes it, tinted
/// in the kit's lettering colour.
void SetLettering(Engine::Material* kit, Engine::Material* skin, const char* property,
                  const Engine::Owned<Engine::RenderTexture>& texture) {
    // The kit stays the target when neither material has the property. With no kit and no matching
    // skin, nothing is set.
    Engine::Material* target = kit;
    if ((kit == nullptr || !kit->HasProperty(property)) && skin != nullptr && skin->HasProperty(property)) {
        target = skin;
        // Without a lettering colour on the kit, the skin material keeps the tint it already has.
        if (kit != nullptr && kit->HasProperty(Graphics::KitProperties::TEXT_COLOR)) {
            skin->SetColor(PlayerGraphic::LETTERING_COLOR_MATERIAL_PROPERTY,
                           kit->GetColor(Graphics::KitProperties::TEXT_COLOR));
        }
    }
    if (target != nullptr) {
        target->SetTexture(property, texture);
    }
}

/// The colour of `value` in the colour table T, or none without the table.
template <class T, class E> std::optional<Engine::Color> TableColor(E value) {
    if (const T* table = T::Current()) {
        return table->GetColor(value);
    }
    // The key carries the table's name, so a missing boot table does not silence the warning about
    // a missing hair table.
    Engine::Log::WarningOnce("PlayerGraphic.No" + T::ObjectName(),
                             "[PlayerGraphic] No Singletons/" + T::ObjectName() + ": players keep their model's colours");
    return std::nullopt;
}

} // namespace

// Slot 0 of this renderer takes the kit; slot 1, if there is one, is treated as the skin.
void PlayerGraphic::SetBodyRenderer(Engine::Renderer* renderer) {
    newmainRenderer_ = Engine::Ref<Engine::Renderer>(renderer);
}

void PlayerGraphic::SetHairRenderers(const std::vector<Engine::Renderer*>& renderers) {
    hairRenderers_ = Refs(renderers);
}

void PlayerGraphic::SetFacialHairRenderers(const std::vector<Engine::Renderer*>& renderers) {
    facialHairRenderers_ = Refs(renderers);
}

void PlayerGraphic::SetPlayerWeight(PlayerWeight* weight) {
    playerWeight_ = Engine::Ref<PlayerWeight>(weight);
}

void PlayerGraphic::SetRefereeFlagObject(Engine::Object* flag) {
    refereeFlag_ = Engine::Ref<Engine::Object>(flag);
}

std::optional<Engine::Color> PlayerGraphic::SkinColorOf(Data::SkinColor tone) {
    return TableColor<Graphics::SkinColors>(tone);
}

void PlayerGraphic::SetNewPlayer(int playerNumber, std::shared_ptr<Engine::Material> kitMaterial,
                                 const Database::PlayerEntry& player) {
    Engine::Renderer* body = newmainRenderer_.Get();
    // Hair, build and the textures of an earlier dressing are left untouched as well.
    if (body == nullptr) {
        return;
    }
    // The name is read before the pointer is moved into the renderer below.
    Engine::Log::Info("SetPlayerof {0}", kitMaterial ? kitMaterial->Name() : std::string("null"));
    if (kitMaterial) {
        body->SetSharedMaterial(0, std::move(kitMaterial));
    }
    // With a single material there is no skin slot, so both the tone and the lettering fallback
    // are skipped.
    Engine::Material* skin = body->MaterialCount() > 1 ? body->GetMaterial(1) : nullptr;
    if (const std::optional<Engine::Color> tone = SkinColorOf(player.SkinColor); skin != nullptr && tone) {
        skin->SetColor(SKIN_COLOR_MATERIAL_PROPERTY, *tone);
    }

    // The player's own copy of the kit: his boots and sock band are his.
    Engine::Material* kit = body->GetMaterial(0);
    // The kit was fetched after the new shared material went on slot 0, so these colours land on
    // the new kit and not on the one worn before.
    if (kit != nullptr) {
        if (const auto boots = TableColor<Graphics::BootColors>(player.BootColor)) {
            kit->SetColor(BOOT_COLOR_MATERIAL_PROPERTY, *boots);
        }
        if (const auto band = TableColor<Graphics::SockAccessoryColors>(player.SockAccessoryColor)) {
            kit->SetColor(SOCK_ACCESSORIES_COLOR__MATERIAL_PROPERTY, *band);
        }
    }

    // Runs for number 0 too, so a model dressed again as a referee does not hold on to its former
    // number and name textures.
    ReleaseTextures();
    if (playerNumber > 0) {
        Engine::Log::Info("Player number: " + std::to_string(playerNumber));
        const Engine::Color white{1, 1, 1, 1};
        numberTexture_ = Graphics::TextCreator::RenderText(std::to_string(playerNumber), white,
                                                           NUMBER_TEXT_SIZE, &GetObject());
        nameTexture_ =
            Graphics::TextCreator::RenderText(player.AssetName(), white, NAME_TEXT_SIZE, &GetObject());
        SetLettering(kit, skin, PLAYER_NUMBER_RENDER_TEXTURE, numberTexture_);
        SetLettering(kit, skin, PLAYER_NAME_RENDER_TEXTURE, nameTexture_);
    }

    // Hiding every style first means that dressing again cannot leave two showing, and style 0
    // ends with none.
    for (const auto& hair : hairRenderers_) {
        if (Engine::Renderer* r = hair.Get()) {
            r->SetEnabled(false);
        }
    }
    const int style = static_cast<int>(player.HairStyles);
    if (style > 0) {
        // Style 1 is index 0. With four renderers, style 4 takes index 3, while style 5 gives
        // index 4, fails the bounds check and ends in the warning.
        const auto index = static_cast<std::size_t>(style - 1);
        Engine::Renderer* r = index < hairRenderers_.size() ? hairRenderers_[index].Get() : nullptr;
        if (r != nullptr) {
            r->SetEnabled(true);
            // The renderer is already enabled here, so a missing colour table still leaves the
            // hair visible.
            const auto hair = TableColor<Graphics::PlayerHairColors>(player.HairColor);
            if (Engine::Material* own = r->GetMaterial(0); own != nullptr && hair) {
                own->SetColor(HAIR_COLOR_MATERIAL_PROPERTY, *hair);
            }
        } else {
            Engine::Log::Warning("[PlayerGraphic] {0} has no hair renderer for style {1}", GetObject().Name(),
                                 style);
        }
    }

    // The build value is the height in cm minus 100 (the weight divides out).
    if (PlayerWeight* weight = playerWeight_.Get()) {
        // A height of 183 passes 83 to the weight curve.
        weight->SetWeight(static_cast<float>(player.height - 100));
    }
}

void PlayerGraphic::SetRefereeFlag(bool show) {
    if (Engine::Object* flag = refereeFlag_.Get()) {
        flag->SetActive(show);
    }
}

void PlayerGraphic::ReleaseTextures() {
    numberTexture_.Release();
    nameTexture_.Release();
    // Empty handles replace the released ones, so the accessors give empty owners until new text
    // is rendered.
    numberTexture_ = {};
    nameTexture_ = {};
}

void PlayerGraphic::OnDestroy() {
    ReleaseTextures();
}

} // namespace Halvex::MatchEngine::Players::PlayerController
