/*
 * Turns enum members into animator calls, chooses and fires the ball-hit clip, and sets the touch
 * rate of the ball's own animator. A member becomes a name hash once, then a slot index that is
 * looked up again when the animator or its controller stamp changes; float and bool calls use the
 * slot and fall back to the hash without one. A kick passes the blocker test, the height bands,
 * the enabled table, the throw-in override and the foot choice before its trigger is sent. Blocker
 * lists are parsed and hashed into a memo kept per thread.
 */
#include "players/playercontroller/PlayerAnimator.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/engineoptions/EngineOptions_BallHitAnimations.h"
#include "match/balls/Ball.h"
#include "players/playercontroller/AnimatorEnumHasher.h"
#include "players/playercontroller/PlayerGraphic.h"
#include "presentation/graphics/HeadLook.h"
#include "presentation/graphics/IKController.h"

#include <algorithm>

namespace Halvex::MatchEngine::Players::PlayerController {

using Var = PlayerAnimatorVariable;

void PlayerAnimator::SetHeadLook(Graphics::HeadLook* headLook) {
    headLook_ = Engine::Ref<Graphics::HeadLook>(headLook);
}

void PlayerAnimator::SetGKIKController(Graphics::IKController* ik) {
    gkIkController_ = Engine::Ref<Graphics::IKController>(ik);
}

void PlayerAnimator::SetFootShadows(Engine::Object* left, Engine::Object* right) {
    footLShadow_ = Engine::Ref<Engine::Object>(left);
    footRShadow_ = Engine::Ref<Engine::Object>(right);
}

void PlayerAnimator::SetPlayerGraphic(PlayerGraphic* graphic) {
    playerGraphic_ = Engine::Ref<PlayerGraphic>(graphic);
}

Graphics::IKController* PlayerAnimator::GKIKController() const {
    return gkIkController_.Get();
}

PlayerGraphic* PlayerAnimator::GetPlayerGraphic() const {
    return playerGraphic_.Get();
}

// An animator on this object wins over one in its children. A search that finds nothing leaves the
// reference empty, so the next GetAnimator call searches again and picks up one that was added
// later.
Engine::Animator* PlayerAnimator::FindAnimator() {
    Engine::Animator* found = GetObject().GetComponent<Engine::Animator>();
    if (found == nullptr) {
        found = GetObject().GetComponentInChildren<Engine::Animator>(true);
    }
    animator_ = Engine::Ref<Engine::Animator>(found);
    return animator_.Get();
}

void PlayerAnimator::OnCreate() {
    BuildHashes();
}

// Keeps the hashes twice: by name for AnimatorVariableHashes, and by enum value for HashOf, which
// then needs no string. The array relies on the members being numbered from 0 without gaps, in the
// order EnumNames lists them.
void PlayerAnimator::BuildHashes() {
    animatorVariableHashes_ = AnimatorEnumHasher::GetHashes<Var>(GetAnimator());
    constexpr auto names = Engine::EnumNames<Var>();
    for (std::size_t i = 0; i < hashByVariable_.size(); ++i) {
        // `at` throws when the map lacks a name, so GetHashes has to deliver an entry for each
        // member below ParameterCount. The flag is set after the loop, so a throw leaves the
        // hashes marked as not built.
        hashByVariable_[i] = animatorVariableHashes_.at(std::string(names[i]));
    }
    hashesBuilt_ = true;
}

const std::unordered_map<std::string, int>& PlayerAnimator::AnimatorVariableHashes() {
    if (!hashesBuilt_) {
        BuildHashes();
    }
    return animatorVariableHashes_;
}

int PlayerAnimator::HashOf(PlayerAnimatorVariable variable) {
    const int i = static_cast<int>(variable);
    // ParameterCount itself is out of range here: it sizes the array and has no hash.
    if (i < 0 || i >= static_cast<int>(hashByVariable_.size())) {
        return 0;
    }
    if (!hashesBuilt_) {
        BuildHashes();
    }
    return hashByVariable_[static_cast<std::size_t>(i)];
}

// The enum does not tell a parameter's type, so each member is looked up both as a float and as a
// bool, and the table of the wrong type gets -1. The stamp is stored with the animator's address
// because the same animator may be given another controller, which makes the old indices invalid.
void PlayerAnimator::FindSlots(Engine::Animator& animator) {
    slotsFor_ = &animator;
    slotsStamp_ = animator.ControllerStamp();
    for (std::size_t k = 0; k < floatSlots_.size(); ++k) {
        const int hash = HashOf(static_cast<PlayerAnimatorVariable>(k));
        floatSlots_[k] = animator.ParameterIndex(hash, Engine::AnimatorParameterType::Float);
        boolSlots_[k] = animator.ParameterIndex(hash, Engine::AnimatorParameterType::Bool);
    }
}

void PlayerAnimator::SetFloat(PlayerAnimatorVariable variable, float value) {
    if (!Active()) {
        return;
    }
    if (Engine::Animator* a = GetAnimator()) {
        // A parameter the controller lacks, or has of another type, takes the way that warns.
        if (const int slot = SlotOf(*a, variable, Engine::AnimatorParameterType::Float); slot >= 0) {
            a->SetFloatAt(slot, value);
        } else {
            a->SetFloat(HashOf(variable), value);
        }
    }
}

void PlayerAnimator::SetBool(PlayerAnimatorVariable variable, bool value) {
    if (!Active()) {
        return;
    }
    if (Engine::Animator* a = GetAnimator()) {
        if (const int slot = SlotOf(*a, variable, Engine::AnimatorParameterType::Bool); slot >= 0) {
            a->SetBoolAt(slot, value);
        } else {
            a->SetBool(HashOf(variable), value);
        }
    }
}

// Triggers have no slot table and go by hash. The log line is written before the animator is
// asked, so it also appears for a trigger that is then refused.
bool PlayerAnimator::SetTrigger(PlayerAnimatorVariable variable) {
    if (!Active()) {
        return false;
    }
    Engine::Log::Info("[PlayerRenderer] SetTrigger () => {0}", Engine::EnumName(variable));
    Engine::Animator* a = GetAnimator();
    return a != nullptr && a->SetTrigger(HashOf(variable));
}

float PlayerAnimator::GetFloat(PlayerAnimatorVariable variable) {
    if (!Active()) {
        return 0.0f;
    }
    Engine::Animator* a = GetAnimator();
    if (a == nullptr) {
        return 0.0f;
    }
    const int slot = SlotOf(*a, variable, Engine::AnimatorParameterType::Float);
    return slot >= 0 ? a->FloatAt(slot) : a->GetFloat(HashOf(variable));
}

// Horizontal and Vertical move a share of the remaining way: from 0.2 toward 1.0 with an ease of
// 0.25, the new value is 0.2 + 0.8 * 0.25 = 0.4. MoveSpeed is set outright.
PlayerAnimator::MovementBlend PlayerAnimator::StepMovement(float moveSpeed, float towardHorizontal,
                                                          float towardVertical, float ease, bool holding) {
    if (!Active()) {
        return {};
    }
    Engine::Animator* a = GetAnimator();
    if (a == nullptr) {
        return {};
    }
    using Type = Engine::AnimatorParameterType;
    // The first look-up refreshes the slots for this animator and controller; the rest read them.
    const int speed = SlotOf(*a, Var::MoveSpeed, Type::Float);
    const int horizontal = floatSlots_[static_cast<std::size_t>(Var::Horizontal)];
    const int vertical = floatSlots_[static_cast<std::size_t>(Var::Vertical)];
    const int hold = boolSlots_[static_cast<std::size_t>(Var::IsHoldingBall)];
    // One missing slot sends all four parameters through the single calls, so those that do exist
    // are still written.
    if (speed < 0 || horizontal < 0 || vertical < 0 || hold < 0) {
        // A controller short of one of them takes the way that warns about it.
        SetFloat(Var::MoveSpeed, moveSpeed);
        SetFloat(Var::Horizontal, Engine::Lerp(GetFloat(Var::Horizontal), towardHorizontal, ease));
        SetFloat(Var::Vertical, Engine::Lerp(GetFloat(Var::Vertical), towardVertical, ease));
        SetBool(Var::IsHoldingBall, holding);
        return {GetFloat(Var::Horizontal), GetFloat(Var::Vertical)};
    }
    a->SetFloatAt(speed, moveSpeed);
    a->SetFloatAt(horizontal, Engine::Lerp(a->FloatAt(horizontal), towardHorizontal, ease));
    a->SetFloatAt(vertical, Engine::Lerp(a->FloatAt(vertical), towardVertical, ease));
    a->SetBoolAt(hold, holding);
    // Read back: a refused value (not finite) leaves the one before.
    return {a->FloatAt(horizontal), a->FloatAt(vertical)};
}

bool PlayerAnimator::GetBool(PlayerAnimatorVariable variable) {
    if (!Active()) {
        return false;
    }
    Engine::Animator* a = GetAnimator();
    if (a == nullptr) {
        return false;
    }
    const int slot = SlotOf(*a, variable, Engine::AnimatorParameterType::Bool);
    return slot >= 0 ? a->BoolAt(slot) : a->GetBool(HashOf(variable));
}

// The current options are asked for on each call, so a set that becomes current later replaces the
// defaults. The defaults are a function-local static, which keeps the returned reference valid
// after the call.
const EngineOptions::EngineOptions_BallHitAnimations& PlayerAnimator::Settings() {
    if (const auto* current = EngineOptions::EngineOptions_BallHitAnimations::Current()) {
        return *current;
    }
    static const EngineOptions::EngineOptions_BallHitAnimations defaults;
    return defaults;
}

bool PlayerAnimator::PlayBallHitAnimation(const Engine::Vector3& targetVelocity,
                                          PlayerAnimatorVariable defaultAnim, PlayerAnimatorVariable& result,
                                          float ballHoldTime, bool disableVolley) {
    const Balls::Ball* ball = Balls::Ball::Current();
    // Without a match ball the height is 0 and goes through the band tests like any other height.
    const float height = ball != nullptr ? ball->Position().y : 0.0f;
    return PlayBallHitAnimation(targetVelocity, defaultAnim, result, ballHoldTime, disableVolley, height,
                                Engine::Time::GameTime());
}

bool PlayerAnimator::PlayBallHitAnimation(const Engine::Vector3& targetVelocity,
                                          PlayerAnimatorVariable defaultAnim, PlayerAnimatorVariable& result,
                                          float ballHoldTime, bool disableVolley, float ballHeight,
                                          float now) {
    const auto& settings = Settings();
    // Set before the blocker test, so a caller whose kick is blocked still gets the requested clip
    // back.
    result = defaultAnim;
    if (IsCurrentClipBlocker(settings.BallHitActionBlockers)) {
        return false;
    }
    const auto enabled = [&settings](Var v) { return settings.AnimSettings.Find(v); };
    const float h = ballHeight;
    // Both ends are excluded, as in the tests below. With a volley band from 0.5 to 1.2, a ball at
    // exactly 0.5 or 1.2 matches no band and keeps the requested clip.
    const bool volleyBand = settings.BALL_HEIGHT_VOLLEY_START < h && h < settings.BALL_HEIGHT_VOLLEY_END;

    bool chosen = false;
    Var choice = defaultAnim;
    // The height clips count only until shortly after the ball was taken: with a hold time of 10.0
    // s and an offset of 0.5 s, a kick at 10.4 may become a volley and one at 10.5 may not.
    if (now < ballHoldTime + settings.SPECIAL_BALL_HIT_TIME_OFFSET) {
        // A ball in the volley band becomes a header only when the caller disables volleys. When
        // the table has Volley_R switched off instead, no height clip is chosen and the requested
        // one stands.
        if (volleyBand && !disableVolley && enabled(Var::Volley_R)) {
            choice = Var::Volley_R;
            chosen = true;
        } else if (settings.BALL_HEIGHT_GROUND_HEADER_UNTIL < h && h < settings.BALL_HEIGHT_VOLLEY_START &&
                   enabled(Var::GroundHeader_R)) {
            choice = Var::GroundHeader_R;
            chosen = true;
        } else if ((h > settings.BALL_HEIGHT_VOLLEY_END || (volleyBand && disableVolley)) &&
                   enabled(Var::Header_R)) {
            choice = Var::Header_R;
            chosen = true;
        }
    }
    // A height clip has already passed the enabled test, so only the requested clip is tested
    // here. Its substitute is the first enabled entry in table order, whatever kind of clip that
    // is.
    if (!chosen && !enabled(defaultAnim)) {
        const auto& entries = settings.AnimSettings.Entries;
        const auto first = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.Val; });
        if (first != entries.end()) {
            choice = first->Id;
        } else {
            Engine::Log::WarningOnce(
                "PlayerAnimator.NoClipEnabled",
                "[PlayerRenderer] No ball-hit animation is enabled; playing the requested one");
        }
    }
    // Comes after the other choices so that a throw-in overrides them, height clips included.
    // Clearing the flag lets the next kick be chosen by the rules above again.
    if (GetBool(Var::ThrowInIdle)) {
        choice = Var::Throw_R;
        SetBool(Var::ThrowInIdle, false);
    }
    // The caller gets the clip without the foot choice: `result` can be Header_R while the trigger
    // sent is the left-footed member.
    result = choice;
    return SetTrigger(FootedAnim(choice, targetVelocity));
}

namespace {

/// A blocker name's state and transition hashes; `known` false for a name that is no
/// PlayerAnimatorVariable member.
struct BlockerHashes {
    bool known = false;
    int state = 0;
    int transition = 0;
};

// The returned reference points into the memo and holds only until the next call on the same
// thread, which may drop or shift entries. Use it up before asking for another list.
const std::vector<BlockerHashes>& HashesOf(std::span<const std::string> blockers) {
    // Asked several times a tick by every player with the same few lists: each list's names
    // are parsed and hashed once (a list is recognised by its names, so an edited one is new).
    struct Memo {
        // Own copies, since the caller's span may be gone by the next look-up.
        std::vector<std::string> names;
        std::vector<BlockerHashes> hashes;
    };
    // A bounded memo: lists made on the fly (tests) do not pile up.
    constexpr std::size_t MEMO_LIMIT = 32;
    // Each thread fills its own memo, so no lock is needed, but a list readied on one thread is
    // not ready on another.
    thread_local std::vector<Memo> memos;
    // Takes the room for all entries on the first call and does nothing afterwards. As the size
    // never passes the limit, adding a list does not reallocate the vector.
    memos.reserve(MEMO_LIMIT);
    for (const Memo& m : memos) {
        // Length and order count too: the same names in another order are a separate list.
        if (std::equal(m.names.begin(), m.names.end(), blockers.begin(), blockers.end())) {
            return m.hashes;
        }
    }
    Memo memo;
    memo.names.assign(blockers.begin(), blockers.end());
    for (const std::string& name : blockers) {
        PlayerAnimatorVariable member{};
        BlockerHashes h;
        // ParameterCount is refused even if it parses, as it is a count and no parameter. A
        // refused name still gets an entry, with `known` left false, which the blocker test skips.
        if (!Engine::TryParseEnum(name, member) || member == PlayerAnimatorVariable::ParameterCount) {
            Engine::Log::WarningOnce("PlayerAnimator.UnknownBlocker." + name,
                                     "[PlayerRenderer] '" + name + "' is no animator variable and blocks nothing");
        } else {
            h.known = true;
            h.state = Engine::Animator::Hash(name);
            h.transition = Engine::Animator::Hash(name + "Transition");
        }
        memo.hashes.push_back(h);
    }
    // Drops the list that was added first, however recently it was used: a 33rd list pushes out
    // the first one.
    if (memos.size() >= MEMO_LIMIT) {
        memos.erase(memos.begin());
    }
    memos.push_back(std::move(memo));
    return memos.back().hashes;
}

} // namespace

// Called only for its effect on the memo, which belongs to the calling thread; call it from the
// thread that will later test the list.
void PlayerAnimator::RememberBlockers(std::span<const std::string> blockers) {
    (void)HashesOf(blockers);
}

bool PlayerAnimator::IsCurrentClipBlocker(std::span<const std::string> blockers) {
    Engine::Animator* a = GetAnimator();
    if (a == nullptr || a->LayerCount() == 0) {
        return false;
    }
    const int stateHash = a->CurrentStateFullPathHash(0);
    const bool inTransition = a->IsInTransition(0);
    // 0 stands for no transition, and the loop below refuses it as a match.
    const int transitionHash = inTransition ? a->CurrentTransition(0).nameHash : 0;
    for (const BlockerHashes& b : HashesOf(blockers)) {
        if (!b.known) {
            continue;
        }
        if (stateHash == b.state) {
            return true;
        }
        if (inTransition && transitionHash != 0 && transitionHash == b.transition) {
            return true;
        }
    }
    return false;
}


// With the prefix "Header", an angle of 30 degrees asks for "Header_R", and -30 asks for
// "Header_L". An angle of exactly 0, the ball going straight ahead, counts as "_L".
PlayerAnimatorVariable PlayerAnimator::FootedAnim(PlayerAnimatorVariable defaultAnim,
                                                  const Engine::Vector3& targetVelocity) const {
    const Engine::Vector3 up(0, 1, 0);
    const float angle = Engine::SignedAngle(targetVelocity, GetTransform().Forward(), up);
    const std::string name = Engine::EnumName(defaultAnim);
    const std::string footed = std::string(Engine::EnumPrefix(name)) + (angle > 0.0f ? "_R" : "_L");
    Var member{};
    if (Engine::TryParseEnum(footed, member)) {
        return member;
    }
    return defaultAnim;
}

void PlayerAnimator::SetLook(float deltaTime, const Engine::Vector3& worldPosition, float weight) {
    if (Graphics::HeadLook* look = headLook_.Get()) {
        look->SetTarget(deltaTime, worldPosition, weight);
    }
}

// Unlike the parameter calls, this and the two methods below do not ask whether the object is
// active; they need only an animator.
void PlayerAnimator::SetLayerWeight(int layerIndex, float value) {
    if (Engine::Animator* a = GetAnimator()) {
        a->SetLayerWeight(layerIndex, value);
    }
}

void PlayerAnimator::SetAnimatorSpeed(float speed) {
    if (Engine::Animator* a = GetAnimator()) {
        a->SetSpeed(speed);
    }
}

void PlayerAnimator::SetAnimator(bool enabled) {
    if (Engine::Animator* a = GetAnimator()) {
        a->SetEnabled(enabled);
    }
}

// The result may be null, and callers have to expect that: there may be no match ball, or its
// model may carry no animator.
Engine::Animator* PlayerAnimator::BallDribbleAnimator() {
    if (ballDribbleAnimator_.IsAlive()) {
        return ballDribbleAnimator_.Get();
    }
    // The match ball's model carries it; looked for once per model, since a model without one
    // stays without one. The model comes under its holder after the match is built, and
    // another may replace it.
    Balls::Ball* ball = Balls::Ball::Current();
    if (ball == nullptr) {
        return nullptr;
    }
    Engine::Object* holder = ball->ballAssetPoint.Get();
    Engine::Object* model = holder != nullptr && holder->ChildCount() > 0 ? holder->Child(0) : nullptr;
    // Reached only without a live animator, so the same ball and model mean that another search is
    // pointless. An empty holder is remembered as a null model, and the first child to arrive
    // under it makes the pair differ and starts a new search.
    if (searchedBall_.Get() == ball && searchedModel_.Get() == model) {
        return nullptr;
    }
    // Stored before the search so that a miss is remembered as well. OnUpdate also reads the ball
    // from here.
    searchedBall_ = Engine::Ref<Balls::Ball>(ball);
    searchedModel_ = Engine::Ref<Engine::Object>(model);
    Engine::Object* where = holder != nullptr ? holder : &ball->GetObject();
    ballDribbleAnimator_ =
        Engine::Ref<Engine::Animator>(where->GetComponentInChildren<Engine::Animator>(true));
    return ballDribbleAnimator_.Get();
}

void PlayerAnimator::OnUpdate() {
    // One ball, twenty-two players: only the holder sets its touch rate. The blend speed the
    // body writes is at least 0.5, so the rate never runs backwards. A ball let go keeps
    // rolling on its own: the touch animation stops with the last holder.
    const bool holding = GetBool(Var::IsHoldingBall);
    // `dribbling_` grants a pass after the ball is let go, in which the touch rate can be stopped.
    // Players with neither flag leave after one bool read.
    if (!holding && !dribbling_) {
        return;
    }
    Engine::Animator* ballAnimator = BallDribbleAnimator();
    if (ballAnimator == nullptr) {
        // `dribbling_` stays as it is, so a stop that finds no animator now is tried again next
        // frame.
        return;
    }
    if (holding) {
        // A MoveSpeed of 0.5 gives a rate of 0, and 1.5 gives 1.
        ballAnimator->SetFloat(BALL_DRIBBLE_SPEED_ANIMATOR_FLOAT_NAME, GetFloat(Var::MoveSpeed) - 0.5f);
        dribbling_ = true;
        return;
    }
    dribbling_ = false;
    const Balls::Ball* ball = searchedBall_.Get();
    // If another player already holds the ball, the rate is his to set, and a 0 written here could
    // overwrite his value in the same frame. No searched ball, as when the animator was set from
    // outside, counts as no holder.
    if (ball == nullptr || ball->HolderPlayer == nullptr) {
        ballAnimator->SetFloat(BALL_DRIBBLE_SPEED_ANIMATOR_FLOAT_NAME, 0.0f);
    }
}

// The foot shadows are separate objects that would otherwise stay visible; they are switched off
// here, not destroyed.
void PlayerAnimator::OnDestroy() {
    if (Engine::Object* left = footLShadow_.Get()) {
        left->SetActive(false);
    }
    if (Engine::Object* right = footRShadow_.Get()) {
        right->SetActive(false);
    }
}

} // namespace Halvex::MatchEngine::Players::PlayerController
