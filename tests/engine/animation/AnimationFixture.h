#pragma once
/// A headless world with a resource root of its own, for animator tests: controllers and clips
/// are written as JSON files and loaded the way the game loads them; a small humanoid rig
/// carries the bones; a recorder component counts the events it receives and the frame of each.

#include "engine/animation/AnimationEventHandlers.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/engine/assets/AssetTestFiles.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogLines.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvex::Tests {

/// The humanoid bones under `model`, at a player's proportions.
inline void AddHumanoidBones(Engine::Object& model) {
    using Engine::HumanBone;
    using Engine::Vector3;
    struct BoneSlot {
        HumanBone bone;
        int parent; // index in this table, -1: the model
        Vector3 offset;
    };
    const BoneSlot slots[] = {
        {HumanBone::Hips, -1, Vector3(0, 0.95f, 0)},
        {HumanBone::Spine, 0, Vector3(0, 0.08f, 0)},
        {HumanBone::Chest, 1, Vector3(0, 0.2f, 0)},
        {HumanBone::Neck, 2, Vector3(0, 0.26f, 0)},
        {HumanBone::Head, 3, Vector3(0, 0.07f, 0)},
        {HumanBone::LeftUpperArm, 2, Vector3(-0.235f, 0.23f, 0)},
        {HumanBone::LeftLowerArm, 5, Vector3(0, -0.27f, 0)},
        {HumanBone::LeftHand, 6, Vector3(0, -0.24f, 0)},
        {HumanBone::RightUpperArm, 2, Vector3(0.235f, 0.23f, 0)},
        {HumanBone::RightLowerArm, 8, Vector3(0, -0.27f, 0)},
        {HumanBone::RightHand, 9, Vector3(0, -0.24f, 0)},
        {HumanBone::LeftUpperLeg, 0, Vector3(-0.095f, -0.08f, 0)},
        {HumanBone::LeftLowerLeg, 11, Vector3(0, -0.43f, 0)},
        {HumanBone::LeftFoot, 12, Vector3(0, -0.37f, 0)},
        {HumanBone::RightUpperLeg, 0, Vector3(0.095f, -0.08f, 0)},
        {HumanBone::RightLowerLeg, 14, Vector3(0, -0.43f, 0)},
        {HumanBone::RightFoot, 15, Vector3(0, -0.37f, 0)},
    };
    std::vector<Engine::Object*> made;
    for (const BoneSlot& s : slots) {
        Engine::Object* parent = s.parent < 0 ? &model : made[static_cast<std::size_t>(s.parent)];
        Engine::Object& bone = Engine::Object::Create(Engine::HumanBoneName(s.bone), parent);
        bone.GetTransform().SetLocalPosition(s.offset);
        made.push_back(&bone);
    }
}

/// Receives the clip events "Hit" and "Other" on its object.
class EventRecorder : public Engine::Component {
public:
    struct Call {
        std::uint64_t frame;
        std::string function;
        int intParameter;
    };
    std::vector<Call> calls;
    std::function<void(const Engine::AnimationEvent&)> onHit;

    void Hit(const Engine::AnimationEvent& e) {
        calls.push_back({Engine::Time::FrameCount(), e.function, e.intParameter});
        if (onHit) {
            onHit(e);
        }
    }
    void Other() { calls.push_back({Engine::Time::FrameCount(), "Other", 0}); }

    int Count(const std::string& function) const {
        int n = 0;
        for (const Call& c : calls) {
            n += c.function == function ? 1 : 0;
        }
        return n;
    }
};

class AnimationTest : public HeadlessWorld {
protected:
    AnimationTest() {
        Engine::AnimationEventHandlers::Register("Hit", &EventRecorder::Hit);
        Engine::AnimationEventHandlers::Register("Other", &EventRecorder::Other);
    }

    /// Writes `json` as the asset at `path` and loads it.
    template <class T> std::shared_ptr<T> Load(const std::string& path, const std::string& json) {
        root_.Write(path, json);
        return Engine::ResourceStore::Get<T>(path);
    }
    void WriteAsset(const std::string& path, const std::string& json) { root_.Write(path, json); }

    /// A clip file "Clips/<name>" of `length` seconds keying Spine's x angle from `from` to `to`.
    void WriteSpineClip(const std::string& name, float length, bool loop, float from, float to,
                        const std::string& events = "[]") {
        root_.Write("Clips/" + name,
                    R"({"$type": "AnimationClip", "length": )" + std::to_string(length) + R"(, "loop": )" +
                        (loop ? "true" : "false") + R"(, "poses": [{"time": 0, "Spine": [)" +
                        std::to_string(from) + R"(, 0, 0]}, {"time": )" + std::to_string(length) +
                        R"(, "Spine": [)" + std::to_string(to) + R"(, 0, 0]}], "events": )" + events + "}");
    }

    /// A model object with the humanoid bones below it (a player's proportions), an animator
    /// playing `controller`, and an event recorder.
    Engine::Animator& MakeRig(const std::string& name,
                              std::shared_ptr<const Engine::AnimatorController> controller) {
        Engine::Object& model = Make(name);
        auto& animator = model.AddComponent<Engine::Animator>(std::move(controller));
        recorder_ = &model.AddComponent<EventRecorder>();
        AddHumanoidBones(model);
        return animator;
    }

    EventRecorder& Recorder() { return *recorder_; }
    Engine::Object* Bone(Engine::Animator& animator, Engine::HumanBone bone) {
        Engine::Transform* t = animator.BoneTransform(bone);
        return t != nullptr ? &t->GetObject() : nullptr;
    }

private:
    TempResourceRoot root_;
    EventRecorder* recorder_ = nullptr;
};

/// The x angle (degrees, signed) of a rotation that turns only about x.
inline float PitchOf(const Engine::Quaternion& q) {
    const Engine::Vector3 up = Engine::Rotate(q, Engine::Vector3(0, 1, 0));
    return std::atan2(up.z, up.y) * Engine::RAD_TO_DEG;
}

} // namespace Halvex::Tests
