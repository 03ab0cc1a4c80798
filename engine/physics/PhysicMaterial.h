#pragma once
/// Surface properties of colliders: friction, bounciness and how two surfaces combine them.
///
/// A material is shared: colliders hold it by `std::shared_ptr`, and a change shows in every
/// contact made after it. When the two surfaces of a contact ask for different combine modes,
/// the mode ranked higher wins: Average < Minimum < Multiply < Maximum.
/// The simulation has one Coulomb friction coefficient per contact and uses the dynamic
/// friction for it; the static friction is kept for authored data and read by nothing else.

#include <string>
#include <string_view>

namespace Engine::Physics {

enum class CombineMode { Average, Minimum, Multiply, Maximum };

class PhysicMaterial {
public:
    explicit PhysicMaterial(std::string_view name = "") : name_(name) {}

    const std::string& Name() const { return name_; }

    float DynamicFriction() const { return dynamicFriction_; }
    /// >= 0; a negative value is clamped to 0, a non-finite one refused.
    void SetDynamicFriction(float friction);
    float StaticFriction() const { return staticFriction_; }
    void SetStaticFriction(float friction);
    /// 0 (no bounce) .. 1 (no loss); clamped into that range, a non-finite value refused.
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    /// Resistance to rolling, 0 by default: a rolling ball then slows through damping alone.
    float RollingFriction() const { return rollingFriction_; }
    void SetRollingFriction(float friction);

    CombineMode FrictionCombine() const { return frictionCombine_; }
    void SetFrictionCombine(CombineMode mode) { frictionCombine_ = mode; }
    CombineMode BounceCombine() const { return bounceCombine_; }
    void SetBounceCombine(CombineMode mode) { bounceCombine_ = mode; }

    /// The material of colliders that have none.
    static const PhysicMaterial& Default();

    /// Combines two values by the winning mode of `a` and `b` (see the class comment).
    static float Combine(float a, CombineMode modeA, float b, CombineMode modeB);

private:
    bool Refuse(float value, const char* what) const;

    std::string name_;
    float dynamicFriction_ = 0.6f;
    float staticFriction_ = 0.6f;
    float bounciness_ = 0.0f;
    float rollingFriction_ = 0.0f;
    CombineMode frictionCombine_ = CombineMode::Average;
    CombineMode bounceCombine_ = CombineMode::Average;
};

} // namespace Engine::Physics
