#pragma once
/// Clips: our own key-posed animations of the humanoid bones, and curves of object properties,
/// with events at normalised times. A data asset ("$type": "AnimationClip"):
///
///     {"$type": "AnimationClip", "length": 0.9, "loop": false,
///      "poses": [{"time": 0.0, "RightUpperLeg": [20, 0, 0], "HipsOffset": [0, -0.03, 0]},
///                {"time": 0.3, "RightUpperLeg": [-75, 0, 0], "RightLowerLeg": [15, 0, 0]}],
///      "properties": [{"path": "Name", "property": "localScale.x", "curve": [[0, 0], [0.15, 1]]}],
///      "events": [{"normalizedTime": 0.38, "function": "BallHitEvent"}]}
///
/// A pose key gives, for the bones it names, the local rotation as Euler angles in degrees
/// (about z, then x, then y, as Engine::Euler), and "HipsOffset", the hips' offset in metres from
/// their rest position. Each bone and the offset move smoothly through the keys that name them
/// (holding still at turning points); a bone no key names stays at its rest rotation (identity).
/// A looping clip runs from its last key back into its first. Times are seconds, ascending,
/// within [0, length]. `{"mirror": {"$ref": "<clip>"}}` makes the clip the other side's copy of
/// another: left and right bones swapped, turns about y and z and the offset's x negated.

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimationPose.h"
#include "engine/animation/HumanBone.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/KeyframeCurve.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// One key pose. Unnamed bones are not keyed here.
struct AnimationPoseKey {
    float time = 0.0f;

    AnimationPoseKey();
    bool Keys(HumanBone bone) const;
    /// Keys `bone` at these Euler angles (degrees).
    void Set(HumanBone bone, const Vector3& degrees);
    const Vector3& Get(HumanBone bone) const { return bones_[static_cast<int>(bone)]; }
    bool KeysHipsOffset() const;
    void SetHipsOffset(const Vector3& metres) { hipsOffset_ = metres; }
    const Vector3& HipsOffset() const { return hipsOffset_; }

    void Describe(AssetFields& f);

private:
    // Non-finite means "not keyed": JSON has no such number, so an absent field stays so.
    std::array<Vector3, HUMAN_BONE_COUNT> bones_;
    Vector3 hipsOffset_;
};

/// A curve of one property of the object at `path` (see AnimatedProperties.h), in seconds.
struct AnimationPropertyTrack {
    std::string path;
    std::string property;
    KeyframeCurve curve;

    void Describe(AssetFields& f) {
        f.Field("path", path);
        f.Field("property", property);
        f.Field("curve", curve);
    }
};

/// What a clip made in code is made of (the fields of the JSON form).
struct AnimationClipDef {
    std::string name;
    /// Seconds, above 0.
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationPoseKey> poses;
    std::vector<AnimationPropertyTrack> properties;
    std::vector<AnimationEvent> events;
};

class AnimationClip : public DataAsset {
public:
    AnimationClip() = default;

    /// A clip made in code; null (with the reason logged) when the definition is not valid.
    static std::shared_ptr<AnimationClip> Create(AnimationClipDef def);
    /// The other side's copy of `source` (see the file comment), named `name`.
    static std::shared_ptr<AnimationClip> Mirrored(std::shared_ptr<const AnimationClip> source,
                                                   std::string name);

    /// The file stem, or the name given in code.
    const std::string& ClipName() const;
    /// Seconds at speed 1.
    float Length() const { return Data().length; }
    bool Loops() const { return Data().loop; }
    /// In ascending normalised time.
    const std::vector<AnimationEvent>& Events() const { return Data().events; }
    const std::vector<AnimationPropertyTrack>& PropertyTracks() const { return Data().properties; }
    /// Whether some key names a bone (or the hips' offset): the clip poses a skeleton.
    bool HasBones() const { return Data().hasBones; }
    /// No bones, and each property curve has one key: the clip samples the same at any time.
    bool HoldsStill() const;

    /// Seconds into the clip at a normalised time: wrapped into [0, length) when looping,
    /// clamped to [0, length] otherwise.
    float ClipTime(double normalizedTime) const;
    /// The bones at `seconds` into the clip (clamped to the clip); with `wanted`, only those
    /// bones (the others in `out` stay as they were), each exactly as a whole sample gives it.
    void SampleBones(float seconds, BonePose& out) const { SampleBones(seconds, out, AllBones()); }
    void SampleBones(float seconds, BonePose& out, const BoneMask& wanted) const;
    float SampleProperty(int track, float seconds) const;

    void Describe(AssetFields& f) override;

private:
    /// The keys of one bone (or of the hips' offset): all three channels share their times.
    struct BoneTrack {
        bool keyed = false;
        std::vector<float> times;
        std::vector<Vector3> values;
        std::vector<Vector3> slopes;
        /// The lowest bone before this one (any bone, for the hips' offset) keyed at exactly the
        /// same times, -1 for none: most poses name every bone they move, so one key search
        /// serves them all.
        int sameTimesAs = -1;
        /// Where `t` falls among the keys, and the cubic Hermite basis there.
        /// No initialisers: a sample keeps one per bone and fills only those it locates, and
        /// Locate sets every field.
        struct Segment {
            std::size_t prev;
            std::size_t next;
            float dt;
            float h00, h10, h01, h11;
            bool inside; // else the key at `prev` holds
        };
        Segment Locate(float t) const;
        Vector3 Evaluate(const Segment& segment) const;
        Vector3 Evaluate(float t) const;
    };
    struct ClipData {
        float length = 1.0f;
        bool loop = false;
        std::vector<AnimationEvent> events;
        std::vector<AnimationPropertyTrack> properties;
        std::array<BoneTrack, HUMAN_BONE_COUNT> bones;
        BoneTrack hipsOffset;
        bool hasBones = false;
    };

    /// Asked several times per sample, so the common cases are inline.
    const ClipData& Data() const {
        if (mirrored_) {
            return *mirrored_;
        }
        if (!mirrorSource_ && !mirrorOf_) {
            return data_;
        }
        return ResolveData();
    }
    const ClipData& ResolveData() const;
    static void LinkSameTimes(ClipData& data);
    /// Checks the authored fields and builds the tracks; the error text, or "" when valid, with
    /// the field it concerns in `where`.
    std::string Build(std::string& where);

    std::string name_;
    float length_ = 1.0f;
    bool loop_ = false;
    std::vector<AnimationPoseKey> poses_;
    std::vector<AnimationPropertyTrack> properties_;
    std::vector<AnimationEvent> events_;
    std::shared_ptr<AnimationClip> mirrorOf_;

    ClipData data_;
    // A mirror is built from its source on first use: when the file is read, the source may not
    // be read yet.
    mutable std::shared_ptr<const AnimationClip> mirrorSource_;
    mutable std::unique_ptr<ClipData> mirrored_;
    mutable bool resolving_ = false;
};

} // namespace Engine
