#pragma once
/// A team's tactic indicator: a label with the preset's name and a marker that slides to the
/// preset's place on a scale and takes its colour from a gradient. Each change shows it until
/// 4 s of game time after the latest change; a slide waits for the previous slide's tween.
///
/// The close check runs on game time (it stands still while the match is paused); the tweens
/// run on unscaled time. Both live on this component and end with it.

#include "engine/async/Routine.h"
#include "engine/core/Gradient.h"
#include "engine/core/Handle.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "framework/animation/AnimationQuery.h"
#include "framework/animation/IDynamicFloat.h"
#include "framework/animation/IMovable.h"
#include "match/tactics/TacticEnums.h"
#include "ui/Panel.h"

#include <optional>
#include <string>
#include <vector>

namespace Halvex::MatchEngine::UI {

class TacticPresenter : public Halvex::UI::Panel, public Animation::IMovable, public Animation::IDynamicFloat {
public:
    /// Seconds of game time the indicator stays after the latest change.
    static constexpr float SHOW_SECONDS = 4.0f;

    Engine::Ref<Engine::Gui::Text> tacticText;
    Engine::Ref<Halvex::UI::Panel> tacticTextPanel;
    Engine::Ref<Engine::Gui::RectTransform> imageRect;
    Engine::Ref<Engine::Gui::Image> image;
    Engine::KeyframeCurve movementCurve;
    float movementSpeed = 3.0f;
    /// The marker's horizontal place per preset, indexed by the preset's value.
    std::vector<float> xPoints;
    Engine::Gradient colorGradient;
    Engine::KeyframeCurve colorCurve;
    float colorSpeed = 3.0f;
    float colorPoint = 0.0f;
    std::optional<Animation::AnimationQuery> currentAnimQuery;
    Tactics::TacticPresetTypes tacticPreset = Tactics::TacticPresetTypes::Balanced;
    /// Game time at which the indicator closes.
    float closeIn = 0.0f;
    bool isAppearing = false;

    /// Shows `preset`: opens the indicator, or slides it when it is already open.
    void Set(Tactics::TacticPresetTypes preset);
    /// The name shown for `preset`; a value outside the six presets shows its number.
    static std::string PresetText(Tactics::TacticPresetTypes preset);

    Engine::Vector3 GetPosition() override;
    void SetPosition(const Engine::Vector3& position) override;
    Engine::Quaternion GetRotation() override;
    /// The marker cannot turn: always fails.
    void SetRotation(const Engine::Quaternion& rotation) override;
    float GetFloat() override { return colorPoint; }
    void SetFloat(float value) override;
    void SetAlpha(float alpha);

protected:
    void OnAppearing() override;
    void OnAppeared() override;

private:
    void Slide();
    Engine::Routine SlideRoutine();
    Engine::Routine CloseWhenDue();
};

} // namespace Halvex::MatchEngine::UI
