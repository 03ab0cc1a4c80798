#pragma once
/// The label above a player: his name and the offside marker, shown and hidden through the
/// label's own animator bools "ShowName" and "ShowOffside", and turned to face the main camera
/// after every frame's updates.
///
/// The name is drawn as a text texture on a quad renderer of the label (until the UI toolkit
/// gives world-space canvases and text elements, the quad stands in for the label's text).
/// Every enabled label is in `Members()`; a label leaves it when it is disabled, which always
/// happens before it is destroyed, so the list never holds a dead label.

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Handle.h"
#include "engine/render/Owned.h"
#include "engine/render/RenderTexture.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Animator;
class Camera;
class Renderer;
} // namespace Engine

namespace Halvex::MatchEngine::Players::PlayerController {

class PlayerUI : public Engine::Component {
public:
    enum class UIAnimatorVariable : int {
        ShowName = 0,
        ShowOffside = 1,
        ParameterCount = 2,
    };

    /// Every enabled label, in the order they were enabled. Valid until a label is enabled or
    /// disabled.
    static const std::vector<PlayerUI*>& Members();

    ~PlayerUI() override;

    /// The label's animator; the one on this object (or below) when none is set.
    void SetAnimator(Engine::Animator* animator);
    /// The quad that shows the name; its own copy of material 0 takes the name texture as its
    /// main texture.
    void SetNameText(Engine::Renderer* renderer);

    /// Writes the animator bool, only while the label's animator is active and enabled.
    void SetBool(UIAnimatorVariable variable, bool value);
    void ShowName(bool show) { SetBool(UIAnimatorVariable::ShowName, show); }
    void ShowOffside(bool show) { SetBool(UIAnimatorVariable::ShowOffside, show); }
    void SetName(const std::string& name);
    const std::string& GetName() const { return name_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Animator* GetAnimator();
    /// The name or the offside marker is asked for (either bool set).
    bool ShowsAnything();
    void Leave();

    static std::vector<PlayerUI*>& List();

    std::array<int, static_cast<int>(UIAnimatorVariable::ParameterCount)> animatorVariableHashes_{};
    Engine::Ref<Engine::Camera> mainCamera_;
    Engine::Ref<Engine::Animator> animator_;
    Engine::Ref<Engine::Renderer> nameText_;
    Engine::Owned<Engine::RenderTexture> nameTexture_;
    std::string name_;
};

} // namespace Halvex::MatchEngine::Players::PlayerController

template <>
struct Engine::EnumInfo<Halvex::MatchEngine::Players::PlayerController::PlayerUI::UIAnimatorVariable> {
    using E = Halvex::MatchEngine::Players::PlayerController::PlayerUI::UIAnimatorVariable;
    static constexpr std::array MEMBERS{
        std::pair{E::ShowName, std::string_view("ShowName")},
        std::pair{E::ShowOffside, std::string_view("ShowOffside")},
        std::pair{E::ParameterCount, std::string_view("ParameterCount")},
    };
};
