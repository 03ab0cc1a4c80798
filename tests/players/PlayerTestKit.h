/*
 * A player test needs a live PlayerAssets first, because it registers the body template and writes
 * the asset that points to it. A card from Card and a list of behaviours then go into a
 * ListedPlayer, whose Body() gives back the FakeBody made from that template. From there the test
 * steers through plain fields: it sets what the body reports, such as speeds and playing clips,
 * and what each ScriptedBehaviour answers. Results are read back from the body's counters and last
 * values, and from the journal, which can be shared by several behaviours to show their order.
 */
#pragma once
/// What the player tests build players from: a small body that records what its player asks of
/// it, the body template and tuning assets written to a temporary resource root, cards with
/// identity skill curves, a player whose private list the test gives, and behaviours whose
/// answers the test scripts and whose calls land in a journal.

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/KeyframeCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/database/PlayerEntry.h"
#include "framework/engineoptions/EngineOptions_BallHitAnimations.h"
#include "framework/engineoptions/EngineSettings.h"
#include "framework/engineoptions/PlayerSkillCurves.h"
#include "match/MatchPlayer.h"
#include "players/PlayerBase.h"
#include "players/PlayerBodyTemplate.h"
#include "players/behaviours/BaseBehaviour.h"
#include "players/playercontroller/IPlayerController.h"
#include "tests/engine/assets/AssetTestFiles.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Halvex::Tests {

/// A body that keeps its state in plain fields and counts the calls it gets. It moves only when
/// told to be somewhere; nothing here runs physics.
class FakeBody : public Engine::Component,
                 public Halvex::MatchEngine::Players::PlayerController::IPlayerController {
public:
    using MovementType = Halvex::MatchEngine::Players::PlayerController::MovementType;

    // Not owned, and null until SetPlayer binds the body.
    Halvex::MatchEngine::Players::PlayerBase* player = nullptr;
    int number = -1;
    std::shared_ptr<Engine::Material> kit;
    // Counts SetPlayer calls. The other binding fields are simply overwritten, so only this one
    // shows that a body was bound twice.
    int bindings = 0;
    bool physics = true;
    bool debugger = false;
    // The body itself never writes the direction or the two speeds; they change only when a test
    // sets them, whatever MoveTo or Stop is asked.
    Engine::Vector3 direction{0.0f};
    float moveSpeed = 0.0f;
    float targetMoveSpeed = 0.0f;
    /// Names of the clips "playing" now.
    std::vector<std::string> playing;

    bool offsideShown = false;
    int offsideCalls = 0;
    bool labelShown = false;
    int labelCalls = 0;
    int stops = 0;
    // Starts below zero so that a stop with a delta of 0 can be told from no stop at all.
    float lastStop = -1.0f;
    int ups = 0;
    Engine::Vector3 headTarget{0.0f};
    int movements = 0;
    Engine::Vector3 lastLook{0.0f};
    // Starts at -1 so that a call with (0, 0) leaves a visible change.
    Engine::Vector3 movementAnimation{-1.0f};

    Engine::Object& SceneObject() override { return GetObject(); }
    Halvex::MatchEngine::Players::PlayerBase* BasePlayer() const override { return player; }
    Engine::Vector3 Position() const override { return GetTransform().Position(); }
    Engine::Vector3 Forward() const override { return GetTransform().Forward(); }
    Engine::Quaternion Rotation() const override { return GetTransform().Rotation(); }
    Engine::Vector3 Direction() const override { return direction; }
    float MoveSpeed() const override { return moveSpeed; }
    float TargetMoveSpeed() const override { return targetMoveSpeed; }
    bool IsPhysicsEnabled() const override { return physics; }
    void SetPhysicsEnabled(bool enabled) override { physics = enabled; }
    bool IsDebuggerEnabled() const override { return debugger; }
    void SetPlayer(int n, Halvex::MatchEngine::Players::PlayerBase& basePlayer,
                   std::shared_ptr<Engine::Material> kitMaterial) override {
        number = n;
        player = &basePlayer;
        kit = std::move(kitMaterial);
        ++bindings;
    }
    void SetOffside(bool offside) override {
        offsideShown = offside;
        ++offsideCalls;
    }
    void SetUI(bool show) override {
        labelShown = show;
        ++labelCalls;
    }
    // One match between the asked clips and the playing ones is enough. An empty list on either
    // side gives false.
    bool IsAnimationABlocker(std::span<const std::string> clips) const override {
        return std::any_of(clips.begin(), clips.end(), [&](const std::string& c) {
            return std::find(playing.begin(), playing.end(), c) != playing.end();
        });
    }
    // Reports arrival without moving: the target must be less than 0.1 away, so 0.05 gives true
    // and 0.5 gives false however often it is asked. To let the player arrive, put the body there
    // with SetInstantPosition.
    bool MoveTo(float, const Engine::Vector3& target, bool, MovementType) override {
        return Engine::Distance(Position(), target) < 0.1f;
    }
    void Stop(float deltaTime) override {
        ++stops;
        lastStop = deltaTime;
    }
    void SetInstantPosition(const Engine::Vector3& p) override { GetTransform().SetPosition(p); }
    void SetInstantRotation(const Engine::Quaternion& r) override { GetTransform().SetRotation(r); }
    // The parameter hides the field of the same name, so the field keeps its value. The transform
    // is not turned either, and the answer is true at once, as if the turn were finished.
    bool LookTo(float, const Engine::Vector3& direction) override {
        lastLook = direction;
        return true;
    }
    void Up(float, std::uint32_t, Halvex::MatchEngine::Balls::Ball*) override { ++ups; }
    void SetHeadLook(float, const Engine::Vector3& target, float) override { headTarget = target; }
    void ProcessMovement(float, float) override { ++movements; }
    void SetMovementAnimation(float horizontal, float vertical) override {
        movementAnimation = Engine::Vector3(horizontal, vertical, 0.0f);
    }
    Engine::Physics::CapsuleCollider* BodyCollider() const override { return nullptr; }
    // The callback is only stored, and a later one replaces it. A test delivers a collision by
    // calling collisionEnterEvent itself.
    void SetCollisionEnterEvent(std::function<void(const Engine::Physics::Collision&)> callback) override {
        collisionEnterEvent = std::move(callback);
    }
    // Grants the requested animation unchanged and records it through SetAnimatorTrigger, so a hit
    // shows up in triggers like any other trigger. The ball is not struck here; that moment comes
    // when the test calls BallHitEvent.
    bool HitBall(const Engine::Vector3&, Halvex::MatchEngine::Players::PlayerAnimatorVariable request,
                 Halvex::MatchEngine::Players::PlayerAnimatorVariable& result, float, bool) override {
        result = request;
        return SetAnimatorTrigger(request);
    }
    bool SetAnimatorTrigger(Halvex::MatchEngine::Players::PlayerAnimatorVariable trigger) override {
        triggers.push_back(trigger);
        return true;
    }
    // Passes the moment of contact on to the bound player; on an unbound body it does nothing.
    void BallHitEvent() override {
        if (player != nullptr) {
            player->BallHitEvent();
        }
    }

    // Empty until SetCollisionEnterEvent is called, and calling an empty std::function throws.
    std::function<void(const Engine::Physics::Collision&)> collisionEnterEvent;
    // Kept in order of request, repeats included, and not cleared by the body.
    std::vector<Halvex::MatchEngine::Players::PlayerAnimatorVariable> triggers;
};

/// A behaviour whose answer the test scripts; each call writes "<Name>(<isAlreadyActive>)"
/// into the journal.
class ScriptedBehaviour : public Halvex::MatchEngine::Players::Behaviours::BaseBehaviour {
public:
    // Not owned, so it must outlive the behaviour's calls. Null turns the recording off.
    std::vector<std::string>* journal = nullptr;
    // Declines by default, so a test scripts only the behaviours that should act.
    std::function<bool(bool isAlreadyActive)> answer = [](bool) { return false; };
    // The entry is written before the answer runs, so anything the answer itself adds to the
    // journal comes after it. A refused call is recorded as well.
    bool Behave(bool isAlreadyActive) override {
        if (journal != nullptr) {
            journal->push_back(TypeName() + (isAlreadyActive ? "(true)" : "(false)"));
        }
        return answer(isAlreadyActive);
    }
    using BaseBehaviour::IsOpponentGoalKeeperHasTheBallWithProtection;
    using BaseBehaviour::IsOurGoalKeeperHasTheBallWithProtection;
    using BaseBehaviour::IsPositionInField;
    using BaseBehaviour::IsRoughValidated;
    using BaseBehaviour::IsTheBallGoingOutside;
    using BaseBehaviour::KeepInField;
    using BaseBehaviour::Log;
    using BaseBehaviour::ShouldIAttackWhenNotHoldingTheBall;
};

// Distinct classes: selection by name and the traces go by the class name.
class Tackle : public ScriptedBehaviour {};
class Pass : public ScriptedBehaviour {};
class Position : public ScriptedBehaviour {};
/// A walk to a place that follows the play (may act every other tick); the journal also gets
/// the delta of the tick it is handed.
class Walk : public ScriptedBehaviour {
public:
    bool MayRest() const override { return true; }
    // The delta and the act are set before the scripted answer runs, so the answer already sees
    // TacticalPositioning, and the act stays set even when the answer is false. The behaviour must
    // belong to a player and have a tick by then.
    bool Behave(bool isAlreadyActive) override {
        deltas.push_back(Tick().deltaTime);
        Player()->CurrentAct = Halvex::MatchEngine::Enums::Acts::TacticalPositioning;
        return ScriptedBehaviour::Behave(isAlreadyActive);
    }
    std::vector<float> deltas;
};
class InputShootBehaviour : public ScriptedBehaviour {};
class InputShortPassBehaviour : public ScriptedBehaviour {};

/// A player whose whole list is the one the test hands over (no base list before it).
class ListedPlayer : public Halvex::MatchEngine::Players::PlayerBase {
public:
    // Moving the list does not move the behaviours themselves, so raw pointers a test took before
    // handing it over stay valid for as long as the player lives.
    ListedPlayer(Halvex::MatchEngine::GameTeam& team, std::shared_ptr<Halvex::MatchEngine::MatchPlayer> card,
                 std::vector<std::unique_ptr<Halvex::MatchEngine::Players::Behaviours::BaseBehaviour>> list,
                 std::shared_ptr<Engine::Material> kit = nullptr)
        : PlayerBase(&team, std::move(card), std::move(kit)), list_(std::move(list)) {
        for (const auto& behaviour : list_) {
            view_.push_back(behaviour.get());
        }
    }

    // Requires a body made from the template PlayerAssets registers. With another controller type
    // the cast yields null, which must not be dereferenced.
    FakeBody& Body() const { return *dynamic_cast<FakeBody*>(PlayerController()); }

    const std::vector<Halvex::MatchEngine::Players::Behaviours::BaseBehaviour*>& Behaviours() override {
        return view_;
    }

private:
    // Owns the behaviours; view_ borrows from it in the same order. Changing one without the other
    // would leave stale or absent entries.
    std::vector<std::unique_ptr<Halvex::MatchEngine::Players::Behaviours::BaseBehaviour>> list_;
    std::vector<Halvex::MatchEngine::Players::Behaviours::BaseBehaviour*> view_;
};

/// Writes the body template holder, the behaviour-blocking clips ("Tackled") and the
/// positioning settings into a fresh resource root, and registers the body template.
class PlayerAssets {
public:
    // Used both as the registration key and inside the holder asset, so the two cannot drift
    // apart.
    static constexpr const char* BODY_TEMPLATE = "Test/PlayerBody";

    PlayerAssets() {
        // Each run of the factory creates a new object, so two players do not share a body or its
        // counters.
        Engine::ObjectTemplates::Register(BODY_TEMPLATE, []() -> Engine::Object& {
            Engine::Object& o = Engine::Object::Create("PlayerBody");
            o.AddComponent<FakeBody>();
            return o;
        });
        // The raw string stops inside an open quote; the template name and the closing quote and
        // braces are appended to complete the JSON.
        root.Write("Singletons/PlayerBodyTemplate",
                   std::string(R"({"$type": "PlayerBodyTemplate", "PlayerController": {"$asset": ")") +
                       BODY_TEMPLATE + "\"}}");
        // With "Tackled" in FakeBody::playing, IsAnimationABlocker answers true for this list.
        root.Write("Singletons/EngineOptions_BallHitAnimations",
                   R"({"$type": "EngineOptions_BallHitAnimations",
                       "BlockBehavioursWhenThisClipsAreaPlaying": ["Tackled"]})");
        root.Write("Singletons/EngineSettings", R"({"$type": "EngineSettings",
                   "PositioningMistakeModifier": 0.1, "PositioningMistakeUpdateInPerSeconds": 3})");
        // Comes after the writes, so that instances held from an earlier test give way to the
        // files just written.
        Forget();
    }
    // Keeps instances read from this root from reaching the next test. The body of the destructor
    // runs before root is destroyed, so the files are let go of first.
    ~PlayerAssets() { Forget(); }
    PlayerAssets(const PlayerAssets&) = delete;
    PlayerAssets& operator=(const PlayerAssets&) = delete;

    static void Forget() {
        Halvex::MatchEngine::Players::PlayerBodyTemplate::ForgetCurrentForTests();
        Halvex::MatchEngine::EngineOptions::EngineOptions_BallHitAnimations::ForgetCurrentForTests();
        Halvex::MatchEngine::EngineOptions::EngineSettings::ForgetCurrentForTests();
    }

    /// A card at `position` with every raw skill at `skills`, mapped through identity curves.
    static std::shared_ptr<Halvex::MatchEngine::MatchPlayer> Card(Halvex::Data::Positions position,
                                                                  int number = 1, int skills = 50) {
        // Each curve is a straight line from (0, 0) to (1, 1), so 0.5 comes out as 0.5 and a test
        // can work out expected skills by hand.
        Halvex::MatchEngine::EngineOptions::PlayerSkillCurves curves;
        for (Engine::KeyframeCurve* c :
             {&curves.SpeedCurve, &curves.PassingCurve, &curves.ShootingCurve, &curves.DribbleSpeedCurve,
              &curves.AgilityCurve, &curves.StrengthCurve, &curves.TacklingCurve, &curves.PositioningCurve,
              &curves.ReactionCurve, &curves.BallControlCurve, &curves.JumpingCurve}) {
            *c = Engine::KeyframeCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
        }
        // Sets the fields through member pointers. A skill added to PlayerEntry has to be added to
        // this list too, or it keeps its default whatever `skills` says.
        auto raw = std::make_shared<Halvex::Database::PlayerEntry>();
        for (int Halvex::Database::PlayerEntry::*field :
             {&Halvex::Database::PlayerEntry::strength, &Halvex::Database::PlayerEntry::acceleration,
              &Halvex::Database::PlayerEntry::topSpeed, &Halvex::Database::PlayerEntry::dribbleSpeed,
              &Halvex::Database::PlayerEntry::passing, &Halvex::Database::PlayerEntry::longBall,
              &Halvex::Database::PlayerEntry::agility, &Halvex::Database::PlayerEntry::shooting,
              &Halvex::Database::PlayerEntry::shootPower, &Halvex::Database::PlayerEntry::positioning,
              &Halvex::Database::PlayerEntry::reaction, &Halvex::Database::PlayerEntry::ballControl,
              &Halvex::Database::PlayerEntry::tackling, &Halvex::Database::PlayerEntry::ballKeeping,
              &Halvex::Database::PlayerEntry::jump}) {
            (*raw).*field = skills;
        }
        return std::make_shared<Halvex::MatchEngine::MatchPlayer>(number, raw, position, curves);
    }

    // Public so that a test can write further assets; call Forget after rewriting one of the three
    // above.
    TempResourceRoot root;
};

/// 32 bits that make the next integer draw in [0, 100) come out at `roll`.
inline std::uint32_t RollBits(int roll) {
    // Rounds roll * 2^32 / 100 up, giving the smallest bits whose product with 100 has `roll` in
    // its upper 32 bits. For 1 that is 42949673: times 100 it is 4294967300, just past 2^32, while
    // one less would draw 0. The roll must be 0 to 99, since 100 gives 2^32, which the cast wraps
    // to 0. The shift needs 64 bits.
    return static_cast<std::uint32_t>(((static_cast<std::uint64_t>(roll) << 32u) + 99u) / 100u);
}

} // namespace Halvex::Tests
