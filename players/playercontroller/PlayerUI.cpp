/*
 * Keeps a registry of enabled labels, draws each name into a texture and turns the label with the
 * camera late in the frame. Animator bools are written and read through hashes that OnCreate
 * resolves by name, so SetBool and ShowsAnything rely on it having run. The name and its quad may
 * arrive in either order, because the text is remembered until there is a quad to draw it on.
 */
#include "players/playercontroller/PlayerUI.h"

#include "engine/animation/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextTexture.h"
#include "players/playercontroller/AnimatorEnumHasher.h"

#include <algorithm>

namespace Halvex::MatchEngine::Players::PlayerController {

namespace {
/// The name's texture: a 4:1 strip, the glyphs taking this share of its height (a long name
/// is shrunk to fit its width).
constexpr int NAME_TEXTURE_WIDTH = 512;
constexpr int NAME_TEXTURE_HEIGHT = 128;
// At 128 pixels of height, 0.62 gives glyphs about 79 pixels tall.
constexpr float NAME_TEXT_SCALE = 0.62f;
} // namespace

std::vector<PlayerUI*>& PlayerUI::List() {
    static std::vector<PlayerUI*> list;
    return list;
}

const std::vector<PlayerUI*>& PlayerUI::Members() {
    return List();
}

PlayerUI::~PlayerUI() {
    Leave();
}

void PlayerUI::SetAnimator(Engine::Animator* animator) {
    animator_ = Engine::Ref<Engine::Animator>(animator);
}

void PlayerUI::SetNameText(Engine::Renderer* renderer) {
    nameText_ = Engine::Ref<Engine::Renderer>(renderer);
    if (!name_.empty()) {
        SetName(name_);
    }
}

Engine::Animator* PlayerUI::GetAnimator() {
    // A dead or unset animator is searched for again on each call, so one added later is still
    // found.
    if (!animator_.IsAlive()) {
        animator_ = Engine::Ref<Engine::Animator>(GetObject().GetComponentInChildren<Engine::Animator>(true));
    }
    return animator_.Get();
}

void PlayerUI::OnCreate() {
    const auto hashes = AnimatorEnumHasher::GetHashes<UIAnimatorVariable>(GetAnimator());
    constexpr auto names = Engine::EnumNames<UIAnimatorVariable>();
    // Covers indexes 0 and 1; ParameterCount only sizes the array. The order of the names has to
    // match the enum values.
    for (std::size_t i = 0; i < animatorVariableHashes_.size(); ++i) {
        animatorVariableHashes_[i] = hashes.at(std::string(names[i]));
    }
}

void PlayerUI::OnEnable() {
    auto& list = List();
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
}

void PlayerUI::OnDisable() {
    Leave();
}

void PlayerUI::Leave() {
    auto& list = List();
    // Does nothing when the label is absent, so the repeated calls from disable, destroy and the
    // destructor are harmless.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void PlayerUI::OnDestroy() {
    Leave();
    nameTexture_.Release();
}

void PlayerUI::SetBool(UIAnimatorVariable variable, bool value) {
    const int i = static_cast<int>(variable);
    // Also rejects ParameterCount, which has no hash.
    if (i < 0 || i >= static_cast<int>(animatorVariableHashes_.size())) {
        return;
    }
    Engine::Animator* animator = GetAnimator();
    if (animator == nullptr || !animator->IsEnabledInTree()) {
        return;
    }
    animator->SetBool(animatorVariableHashes_[static_cast<std::size_t>(i)], value);
}

void PlayerUI::SetName(const std::string& name) {
    // Stored before the early returns, so GetName answers and SetNameText can draw it later.
    name_ = name;
    Engine::Renderer* quad = nameText_.Get();
    if (quad == nullptr) {
        return;
    }
    Engine::Material* material = quad->GetMaterial(0);
    if (material == nullptr) {
        return;
    }
    // Released only once a material is there to take the replacement.
    nameTexture_.Release();
    Engine::TextTextureDesc desc;
    desc.text = name;
    desc.scale = NAME_TEXT_SCALE;
    desc.resolution = NAME_TEXTURE_WIDTH;
    desc.height = NAME_TEXTURE_HEIGHT;
    desc.outlinePixels = 3;
    nameTexture_ = Engine::TextTexture::Create(desc, &GetObject());
    material->SetMainTexture(nameTexture_);
}

bool PlayerUI::ShowsAnything() {
    const Engine::Animator* animator = GetAnimator();
    // Without an animator the label counts as shown and keeps turning.
    if (animator == nullptr) {
        return true;
    }
    for (const int hash : animatorVariableHashes_) {
        if (animator->GetBool(hash)) {
            return true;
        }
    }
    return false;
}

void PlayerUI::OnLateUpdate() {
    // A label is only ever looked at: when nothing draws the frames (a headless match) it is
    // not turned. A label with nothing shown has nothing to turn; it turns again the frame it
    // shows.
    const Engine::World* world = Engine::World::Active();
    if ((world != nullptr && !world->FramesDrawn()) || !ShowsAnything()) {
        return;
    }
    if (!mainCamera_.IsAlive()) {
        mainCamera_ = Engine::Ref<Engine::Camera>(Engine::Camera::Main());
    }
    const Engine::Camera* camera = mainCamera_.Get();
    if (camera == nullptr) {
        return;
    }
    Engine::Transform& t = GetTransform();
    // Points from the camera to the label, so the label looks the same way as the viewer: camera
    // (0, 10, -20) and label (0, 2, 0) give (0, -8, 20).
    const Engine::Vector3 view = t.Position() - camera->GetTransform().Position();
    const Engine::Vector3 euler = Engine::ToEuler(Engine::LookRotation(view));
    // Zero roll keeps the text level.
    t.SetRotation(Engine::Euler(euler.x, euler.y, 0.0f));
}

} // namespace Halvex::MatchEngine::Players::PlayerController
