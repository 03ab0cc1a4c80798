#pragma once
/// Builds the materials of team logos and of the scoreboards' team-colour bars, for every
/// screen that shows a team: the menus' pickers, the pre-match screen, the boards of the match
/// and the statistics. A singleton data asset ("Singletons/TeamLogoMaterial").
///
/// A logo's texture is the crest shape named by `LogoEntry::TeamLogoMaterial` (a generated mask
/// by reference key, "Logos/Shield" and the rest) filled with the logo's two colours. The
/// interface draws a material by its main texture and main colour only, so the colour bar's
/// material also carries its two colours as a two-texel main texture (first colour on top).
///
/// Every call makes a new material that the caller keeps; it goes when the last holder drops
/// it (a graphic holding it, for one). Coloured logo textures are shared between the materials
/// of one logo while any of them lives.

#include "engine/assets/AssetFields.h"
#include "engine/assets/AssetRef.h"
#include "engine/async/Task.h"
#include "engine/core/MathTypes.h"
#include "engine/render/MaterialAsset.h"
#include "framework/scriptables/SerializedSingletonScriptable.h"

#include <map>
#include <memory>
#include <string>

namespace Engine {
class Material;
class Texture;
} // namespace Engine
namespace Halvex::Database {
class LogoEntry;
}

namespace Halvex::UI::Graphics {

class TeamLogoMaterial : public Scriptables::SerializedSingletonScriptable<TeamLogoMaterial> {
public:
    static constexpr const char* MASK_TEXTURE = "_BaseMap";
    static constexpr const char* MASK_COLOR_1 = "_FirstColor";
    static constexpr const char* MASK_COLOR_2 = "_SecondColor";
    /// The shaders the two authored materials use: the logo's ("_BaseMap", "_EmissionMap",
    /// "_EmissionColor", keyword "_EMISSION") and the colour bar's ("_FirstColor",
    /// "_SecondColor", with "_MainTex" for the interface).
    static constexpr const char* LOGO_SHADER = "Halvex/UI/TeamLogo";
    static constexpr const char* SCOREBOARD_SHADER = "Halvex/UI/ScoreboardColors";

    /// The colour-bar material, loaded by reference.
    Engine::AssetRef<Engine::MaterialAsset> ScoreboardMaterial;
    /// The base material of logos.
    std::shared_ptr<Engine::MaterialAsset> mainMaterial;

    /// A new logo material: a copy of `mainMaterial` with the logo's coloured texture as
    /// "_BaseMap" and "_EmissionMap", "_EmissionColor" opaque white and "_EMISSION" on.
    std::shared_ptr<Engine::Material> GetColoredMaterial(const Database::LogoEntry& logo);
    /// A new colour-bar material: `ScoreboardMaterial` loaded by reference (and kept loaded),
    /// copied, with "_FirstColor" = `color1` and "_SecondColor" = `color2`.
    Engine::Task<std::shared_ptr<Engine::Material>> GetScoreboardMaterial(Engine::Color color1, Engine::Color color2);

    /// Registers the two shaders above (once; later calls do nothing).
    static void RegisterShaders();

    void Describe(Engine::AssetFields& f) override;

private:
    std::shared_ptr<Engine::Material> GetColoredMaterial(const std::shared_ptr<Engine::Texture>& texture);
    std::shared_ptr<Engine::Texture> ColoredTexture(const Database::LogoEntry& logo);

    /// Coloured logo textures by mask and colours, while some material holds them.
    std::map<std::string, std::weak_ptr<Engine::Texture>> coloured_;
};

} // namespace Halvex::UI::Graphics
