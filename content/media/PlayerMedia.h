#pragma once
/// Low-poly footballers: a jointed body of rigid parts, each attached to a named bone object
/// that an animation can pose, dressed by a team's kit material (slot 0) and the player's own
/// body material (slot 1: skin colour, shirt number and name from text textures), with six
/// hair styles and a blob shadow.
///
/// Hierarchy (the root stands on the ground at its origin, facing +z):
///   <root> / Model / Hips / Spine / Chest / Neck / Head / Hair0..Hair5
///                          Chest / LeftUpperArm / LeftLowerArm / LeftHand (and Right…)
///                   Hips / LeftUpperLeg / LeftLowerLeg / LeftFoot (and Right…)
///   <root> / Shadow

#include "engine/core/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Owned.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureRef.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class MeshRenderer;
class Object;
class SkinnedMeshRenderer;
} // namespace Engine

namespace Halvex::Content {

namespace PlayerBones {
inline constexpr const char* HIPS = "Hips";
inline constexpr const char* SPINE = "Spine";
inline constexpr const char* CHEST = "Chest";
inline constexpr const char* NECK = "Neck";
inline constexpr const char* HEAD = "Head";
inline constexpr const char* LEFT_UPPER_ARM = "LeftUpperArm";
inline constexpr const char* LEFT_LOWER_ARM = "LeftLowerArm";
inline constexpr const char* LEFT_HAND = "LeftHand";
inline constexpr const char* RIGHT_UPPER_ARM = "RightUpperArm";
inline constexpr const char* RIGHT_LOWER_ARM = "RightLowerArm";
inline constexpr const char* RIGHT_HAND = "RightHand";
inline constexpr const char* LEFT_UPPER_LEG = "LeftUpperLeg";
inline constexpr const char* LEFT_LOWER_LEG = "LeftLowerLeg";
inline constexpr const char* LEFT_FOOT = "LeftFoot";
inline constexpr const char* RIGHT_UPPER_LEG = "RightUpperLeg";
inline constexpr const char* RIGHT_LOWER_LEG = "RightLowerLeg";
inline constexpr const char* RIGHT_FOOT = "RightFoot";
} // namespace PlayerBones

inline constexpr int HAIR_STYLE_COUNT = 6;

struct PlayerLook {
    int number = 10;
    /// Printed on the back as given (upper-case it first for the usual look).
    std::string name = "PLAYER";
    Engine::Color skin{0.8f, 0.62f, 0.5f, 1};
    Engine::Color hair{0.15f, 0.1f, 0.07f, 1};
    /// 0..HAIR_STYLE_COUNT−1; any other value: no hair.
    int hairStyle = 0;
    /// Shirt number and name colour.
    Engine::Color lettering{1, 1, 1, 1};
    /// Every body of this look wears the same lettering textures instead of targets of its own
    /// (the templates' stand-in look, worn by dozens of bodies until each is dressed as its
    /// player).
    bool sharedLettering = false;
};

/// The look a template's body is built in: the default look, its lettering shared by every
/// body built so.
inline PlayerLook TemplateLook() {
    PlayerLook look;
    look.sharedLettering = true;
    return look;
}

struct PlayerBody {
    Engine::Object* root = nullptr;
    Engine::Object* model = nullptr;
    Engine::SkinnedMeshRenderer* body = nullptr;
    std::array<Engine::MeshRenderer*, HAIR_STYLE_COUNT> hair{};
    /// Owned by the root: it goes when the player is destroyed.
    Engine::Owned<Engine::Material> bodyMaterial;
    /// Render targets owned by the root, or the look's shared textures (`sharedLettering`);
    /// empty when the text could not be drawn.
    Engine::TextureRef numberTexture;
    Engine::TextureRef nameTexture;
};

/// Builds a player under `parent` (null: at the scene root) wearing `kit` (shared by the
/// team; see KitMedia.h).
PlayerBody BuildPlayer(const std::string& objectName, const PlayerLook& look,
                       std::shared_ptr<Engine::Material> kit, Engine::Object* parent);

/// The bone called `name` under `model`, or null.
Engine::Object* FindBone(Engine::Object& model, std::string_view name);

/// Poses the bones under `model` in a running cycle: `phase` in radians (one stride per 2π),
/// `amount` 0 (standing) to 1 (sprinting).
void PoseRun(Engine::Object& model, float phase, float amount);

} // namespace Halvex::Content
