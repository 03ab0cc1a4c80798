#pragma once
/// The player's animation front: every animator parameter of the player goes through here by
/// its `PlayerAnimatorVariable`, and here the kick clip is chosen (volley, ground header and
/// header bands right after taking the ball, the throw-in override, the flag table's
/// fallback) and the foot that plays it.

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "players/PlayerAnimatorVariable.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace Halvex::Graphics {
class HeadLook;
class IKController;
} // namespace Halvex::Graphics

namespace Halvex::MatchEngine::EngineOptions {
class EngineOptions_BallHitAnimations;
}

namespace Halvex::MatchEngine::Balls {
class Ball;
}

namespace Halvex::MatchEngine::Players::PlayerController {

class PlayerGraphic;

class PlayerAnimator : public Engine::Component {
public:
    /// The float of the carried ball's own animator that sets the dribble touch rate.
    static constexpr const char* BALL_DRIBBLE_SPEED_ANIMATOR_FLOAT_NAME = "Speed";

    float footShadowForwardOffset = 0.2f;
    Engine::Vector3 AnimatorDirection{0.0f};

    /// Companions from the body template. The skeletal animator is looked up on this object
    /// and its children when none is set.
    void SetAnimatorComponent(Engine::Animator* animator) {
        animator_ = Engine::Ref<Engine::Animator>(animator);
    }
    void SetHeadLook(Graphics::HeadLook* headLook);
    void SetGKIKController(Graphics::IKController* ik);
    /// The animator of the match ball's model, whose "Speed" this player writes while he holds
    /// the ball. Without one set, the current match ball's model is searched for it.
    void SetBallDribbleAnimator(Engine::Animator* animator) {
        ballDribbleAnimator_ = Engine::Ref<Engine::Animator>(animator);
    }
    Engine::Animator* BallDribbleAnimator();
    void SetFootShadows(Engine::Object* left, Engine::Object* right);
    void SetPlayerGraphic(PlayerGraphic* graphic);

    Engine::Animator* GetAnimator() {
        // One handle check on the way every parameter takes: inline, as a player's body asks
        // several times a tick.
        if (Engine::Animator* a = animator_.Get()) {
            return a;
        }
        return FindAnimator();
    }
    Graphics::IKController* GKIKController() const;
    PlayerGraphic* GetPlayerGraphic() const;

    /// Name → hash of every parameter, built when the component wakes (before the body's
    /// binding), or on first use when it has not woken yet.
    const std::unordered_map<std::string, int>& AnimatorVariableHashes();
    int HashOf(PlayerAnimatorVariable variable);

    // Parameters: nothing happens (0, false) while this object is inactive. ------------------
    void SetFloat(PlayerAnimatorVariable variable, float value);
    void SetBool(PlayerAnimatorVariable variable, bool value);
    /// True when the animator took the trigger (it has it and is active and enabled).
    bool SetTrigger(PlayerAnimatorVariable variable);
    float GetFloat(PlayerAnimatorVariable variable);
    bool GetBool(PlayerAnimatorVariable variable);

    /// The walk blend as the animator keeps it after a movement step.
    struct MovementBlend {
        float horizontal = 0.0f;
        float vertical = 0.0f;
    };
    /// A tick of movement in one pass: sets MoveSpeed to `moveSpeed`, eases Horizontal and
    /// Vertical by `ease` from their values toward the given ones, sets IsHoldingBall, and reads
    /// the blend back; the same as those calls one by one, with the animator found once.
    MovementBlend StepMovement(float moveSpeed, float towardHorizontal, float towardVertical, float ease,
                               bool holding);

    /// Starts a kick clip aimed along `targetVelocity`: reads the match ball's height and the
    /// game time. `result` is the clip chosen before the foot (Header_R, Throw_R, ...).
    /// False when a blocking clip plays or the animator refused the trigger.
    bool PlayBallHitAnimation(const Engine::Vector3& targetVelocity, PlayerAnimatorVariable defaultAnim,
                              PlayerAnimatorVariable& result, float ballHoldTime, bool disableVolley);
    /// The same with the ball's height (m) and the game time (s) given.
    bool PlayBallHitAnimation(const Engine::Vector3& targetVelocity, PlayerAnimatorVariable defaultAnim,
                              PlayerAnimatorVariable& result, float ballHoldTime, bool disableVolley,
                              float ballHeight, float now);

    /// True while layer 0 plays a state named like one of `blockers` or its
    /// "<name>Transition". Names that are not PlayerAnimatorVariable members never match (one
    /// warning each).
    bool IsCurrentClipBlocker(std::span<const std::string> blockers);
    /// Readies the look-up of a list of `blockers` now, so that its first use in play takes no
    /// heap memory: for a list the match asks for, at its set-up.
    static void RememberBlockers(std::span<const std::string> blockers);

    /// The member of `defaultAnim`'s prefix with "_R" when `targetVelocity` goes to the left
    /// of the facing (positive signed angle from it to the forward), else "_L"; `defaultAnim`
    /// itself when that member does not exist (clips without a foot).
    PlayerAnimatorVariable FootedAnim(PlayerAnimatorVariable defaultAnim,
                                      const Engine::Vector3& targetVelocity) const;

    void SetLook(float deltaTime, const Engine::Vector3& worldPosition, float weight);
    void SetLayerWeight(int layerIndex, float value);
    void SetAnimatorSpeed(float speed);
    /// The skeletal animator on or off (off keeps the pose).
    void SetAnimator(bool enabled);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void BuildHashes();
    /// The index of `variable`'s parameter of `type` in the animator's controller, or -1:
    /// looked up once per animator and controller.
    int SlotOf(Engine::Animator& animator, PlayerAnimatorVariable variable, Engine::AnimatorParameterType type) {
        const int i = static_cast<int>(variable);
        if (i < 0 || i >= static_cast<int>(hashByVariable_.size())) {
            return -1;
        }
        if (slotsFor_ != &animator || slotsStamp_ != animator.ControllerStamp()) {
            FindSlots(animator);
        }
        const auto& slots = type == Engine::AnimatorParameterType::Float ? floatSlots_ : boolSlots_;
        return slots[static_cast<std::size_t>(i)];
    }
    /// Looks the slots up in `animator` as it plays its controller now.
    void FindSlots(Engine::Animator& animator);
    Engine::Animator* FindAnimator();
    bool Active() const { return GetObject().IsActiveInTree(); }
    static const EngineOptions::EngineOptions_BallHitAnimations& Settings();

    Engine::Ref<Engine::Animator> animator_;
    Engine::Ref<Graphics::HeadLook> headLook_;
    Engine::Ref<Graphics::IKController> gkIkController_;
    Engine::Ref<Engine::Animator> ballDribbleAnimator_;
    /// The ball whose model was last searched for its animator.
    Engine::Ref<Balls::Ball> searchedBall_;
    /// The drawn ball (the first child of its model holder) searched then; empty for none.
    Engine::Ref<Engine::Object> searchedModel_;
    /// This player set the ball's touch rate last frame.
    bool dribbling_ = false;
    Engine::Ref<Engine::Object> footLShadow_;
    Engine::Ref<Engine::Object> footRShadow_;
    Engine::Ref<PlayerGraphic> playerGraphic_;

    bool hashesBuilt_ = false;
    std::unordered_map<std::string, int> animatorVariableHashes_;
    std::array<int, static_cast<int>(PlayerAnimatorVariable::ParameterCount)> hashByVariable_{};
    /// Compared, never followed: which animator and controller the slots were found in.
    const Engine::Animator* slotsFor_ = nullptr;
    std::uint64_t slotsStamp_ = 0;
    std::array<int, static_cast<int>(PlayerAnimatorVariable::ParameterCount)> floatSlots_{};
    std::array<int, static_cast<int>(PlayerAnimatorVariable::ParameterCount)> boolSlots_{};
};

} // namespace Halvex::MatchEngine::Players::PlayerController
