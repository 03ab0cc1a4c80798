#pragma once
/// Dresses a player's model: the side's kit on material 0 of the body mesh (the player's own
/// copy gets his boot and sock-band colours), the skin colour on material 1, the shirt number
/// and name as text textures on the player's own copy of the kit, one hair style in his hair
/// colour, and the bone scales of his build. The colours come from the colour tables.
///
/// Ownership: the body mesh's per-renderer material copies go with the renderer; the two text
/// textures are owned by this object and are released when the player is dressed again or
/// when the body is destroyed, so a match leaves no texture behind.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Owned.h"
#include "engine/render/RenderTexture.h"
#include "framework/data/Appearance.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Material;
class Object;
class Renderer;
} // namespace Engine

namespace Halvex::Database {
class PlayerEntry;
}

namespace Halvex::MatchEngine::Players::PlayerController {

class PlayerWeight;

class PlayerGraphic : public Engine::Component {
public:
    static constexpr const char* BOOT_COLOR_MATERIAL_PROPERTY = "_BootColor";
    static constexpr const char* SOCK_ACCESSORIES_COLOR__MATERIAL_PROPERTY = "_SockAccessoriesColor";
    static constexpr const char* GK_GLOVES_COLOR_MATERIAL_PROPERTY = "_GKGlovesColor";
    static constexpr const char* HAIR_COLOR_MATERIAL_PROPERTY = "_Color";
    static constexpr const char* SKIN_COLOR_MATERIAL_PROPERTY = "_SkinColor";
    static constexpr const char* FAKE_CLOTH_POWER = "_FakeClothPower";
    static constexpr const char* PLAYER_NAME_RENDER_TEXTURE = "_PlayerNameRenderTexture";
    static constexpr const char* PLAYER_NUMBER_RENDER_TEXTURE = "_PlayerNumberRenderTexture";
    static constexpr const char* FIRST_COLOR = "_FirstColor";
    static constexpr const char* SECOND_COLOR = "_SecondColor";
    /// The body material's tint of the lettering when the body, not the kit, prints it.
    static constexpr const char* LETTERING_COLOR_MATERIAL_PROPERTY = "_LetteringColor";
    /// Text scales of the shirt number and the name.
    static constexpr float NUMBER_TEXT_SIZE = 3.0f;
    static constexpr float NAME_TEXT_SIZE = 0.75f;

    /// Parts of the model (from the body template).
    void SetBodyRenderer(Engine::Renderer* renderer);
    /// Hair style n shows renderer n − 1.
    void SetHairRenderers(const std::vector<Engine::Renderer*>& renderers);
    void SetFacialHairRenderers(const std::vector<Engine::Renderer*>& renderers);
    void SetPlayerWeight(PlayerWeight* weight);
    void SetRefereeFlagObject(Engine::Object* flag);

    /// Dresses the model for `player` wearing `kitMaterial` (shared by the side; null keeps
    /// the model's own). Numbers above 0 get the number and name textures; referees (0) get
    /// neither.
    void SetNewPlayer(int playerNumber, std::shared_ptr<Engine::Material> kitMaterial,
                      const Database::PlayerEntry& player);
    /// Shows or hides the linesman's flag, when the model has one.
    void SetRefereeFlag(bool show);

    /// The skin tone's colour from the skin-colour table; none without the table (the model
    /// then keeps the skin it was built with).
    static std::optional<Engine::Color> SkinColorOf(Data::SkinColor tone);

    const Engine::Owned<Engine::RenderTexture>& NumberTexture() const { return numberTexture_; }
    const Engine::Owned<Engine::RenderTexture>& NameTexture() const { return nameTexture_; }

protected:
    void OnDestroy() override;

private:
    void ReleaseTextures();

    Engine::Ref<Engine::Renderer> newmainRenderer_;
    std::vector<Engine::Ref<Engine::Renderer>> hairRenderers_;
    std::vector<Engine::Ref<Engine::Renderer>> facialHairRenderers_;
    Engine::Ref<PlayerWeight> playerWeight_;
    Engine::Ref<Engine::Object> refereeFlag_;
    Engine::Owned<Engine::RenderTexture> numberTexture_;
    Engine::Owned<Engine::RenderTexture> nameTexture_;
};

} // namespace Halvex::MatchEngine::Players::PlayerController
