#include "engine/animation/AnimationClip.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Engine {

namespace {

constexpr float NOT_KEYED = std::numeric_limits<float>::quiet_NaN();

struct ChannelKey {
    float time;
    float value;
};

/// Slopes for a smooth pass through the keys that holds still at turning points, so a held
/// pose does not overshoot. `cyclic` keys wrap from the last back to the first over `length`.
KeyframeCurve SmoothCurve(const std::vector<ChannelKey>& keys, bool cyclic, float length) {
    const std::size_t n = keys.size();
    std::vector<Keyframe> out;
    if (n == 0) {
        return KeyframeCurve();
    }
    if (n == 1) {
        return KeyframeCurve(std::vector<Keyframe>{{keys[0].time, keys[0].value, 0.0f, 0.0f}});
    }
    const auto at = [&](long i) -> ChannelKey {
        // Neighbours across the loop, shifted by whole lengths.
        const long count = static_cast<long>(n);
        long wrapped = ((i % count) + count) % count;
        float shift = static_cast<float>((i - wrapped) / count) * length;
        return ChannelKey{keys[static_cast<std::size_t>(wrapped)].time + shift,
                          keys[static_cast<std::size_t>(wrapped)].value};
    };
    const auto slope = [&](long i) {
        if (!cyclic && (i == 0 || i == static_cast<long>(n) - 1)) {
            return 0.0f;
        }
        const ChannelKey prev = at(i - 1);
        const ChannelKey key = at(i);
        const ChannelKey next = at(i + 1);
        if ((key.value - prev.value) * (next.value - key.value) <= 0.0f) {
            return 0.0f;
        }
        const float span = next.time - prev.time;
        return span > 0.0f ? (next.value - prev.value) / span : 0.0f;
    };
    const long first = cyclic ? -1 : 0;
    const long last = cyclic ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long i = first; i <= last; ++i) {
        const ChannelKey key = at(i);
        const float s = slope(((i % static_cast<long>(n)) + static_cast<long>(n)) % static_cast<long>(n));
        out.push_back(Keyframe{key.time, key.value, s, s});
    }
    return KeyframeCurve(std::move(out));
}

} // namespace

// Pose keys -----------------------------------------------------------------------------------

AnimationPoseKey::AnimationPoseKey() : hipsOffset_(NOT_KEYED) {
    bones_.fill(Vector3(NOT_KEYED));
}

bool AnimationPoseKey::Keys(HumanBone bone) const {
    return IsFinite(bones_[static_cast<int>(bone)]);
}

void AnimationPoseKey::Set(HumanBone bone, const Vector3& degrees) {
    bones_[static_cast<int>(bone)] = degrees;
}

bool AnimationPoseKey::KeysHipsOffset() const {
    return IsFinite(hipsOffset_);
}

void AnimationPoseKey::Describe(AssetFields& f) {
    f.Field("time", time);
    for (const auto& [bone, name] : EnumInfo<HumanBone>::MEMBERS) {
        f.Field(name, bones_[static_cast<int>(bone)]);
    }
    f.Field("HipsOffset", hipsOffset_);
}

// Clips ---------------------------------------------------------------------------------------

Vector3 AnimationClip::BoneTrack::Evaluate(float t) const {
    return Vector3(x.Evaluate(t), y.Evaluate(t), z.Evaluate(t));
}

std::shared_ptr<AnimationClip> AnimationClip::Create(AnimationClipDef def) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = std::move(def.name);
    clip->length_ = def.length;
    clip->loop_ = def.loop;
    clip->poses_ = std::move(def.poses);
    clip->properties_ = std::move(def.properties);
    clip->events_ = std::move(def.events);
    std::string where;
    const std::string error = clip->Build(where);
    if (!error.empty()) {
        Log::Error("[Animator] Clip {0}: {1}: {2}", clip->name_, where, error);
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Mirrored(std::shared_ptr<const AnimationClip> source,
                                                       std::string name) {
    if (!source) {
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name_ = std::move(name);
    clip->mirrorSource_ = std::move(source);
    return clip;
}

const std::string& AnimationClip::ClipName() const {
    return name_.empty() ? Name() : name_;
}

std::string AnimationClip::Build(std::string& where) {
    if (mirrorOf_) {
        if (!poses_.empty() || !properties_.empty() || !events_.empty()) {
            where = "mirror";
            return "a mirrored clip takes its poses, properties and events from its source";
        }
        return {};
    }
    if (!std::isfinite(length_) || !(length_ > 0.0f)) {
        where = "length";
        return "expected a length above 0 seconds";
    }
    float previous = -1.0f;
    for (std::size_t i = 0; i < poses_.size(); ++i) {
        const float t = poses_[i].time;
        if (!std::isfinite(t) || t < 0.0f || t > length_) {
            where = "poses[" + std::to_string(i) + "].time";
            return "expected a time within the clip's length";
        }
        if (t <= previous) {
            where = "poses[" + std::to_string(i) + "].time";
            return "expected pose times in ascending order";
        }
        previous = t;
    }
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const AnimationEvent& e = events_[i];
        if (!std::isfinite(e.normalizedTime) || e.normalizedTime < 0.0f || e.normalizedTime > 1.0f) {
            where = "events[" + std::to_string(i) + "].normalizedTime";
            return "expected a normalised time in [0, 1]";
        }
        if (e.function.empty()) {
            where = "events[" + std::to_string(i) + "].function";
            return "expected the name of the function to call";
        }
    }
    for (std::size_t i = 0; i < properties_.size(); ++i) {
        if (properties_[i].property.empty()) {
            where = "properties[" + std::to_string(i) + "].property";
            return "expected a property name";
        }
        if (properties_[i].curve.Empty()) {
            where = "properties[" + std::to_string(i) + "].curve";
            return "expected at least one key";
        }
    }

    ClipData data;
    data.length = length_;
    data.loop = loop_;
    data.events = events_;
    std::stable_sort(
        data.events.begin(), data.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.normalizedTime < b.normalizedTime; });
    data.properties = properties_;

    const auto buildTrack = [&](BoneTrack& track, auto keyed, auto value) {
        std::vector<ChannelKey> xs, ys, zs;
        for (const AnimationPoseKey& pose : poses_) {
            if (keyed(pose)) {
                const Vector3 v = value(pose);
                xs.push_back({pose.time, v.x});
                ys.push_back({pose.time, v.y});
                zs.push_back({pose.time, v.z});
            }
        }
        if (xs.empty()) {
            return;
        }
        track.keyed = true;
        data.hasBones = true;
        track.x = SmoothCurve(xs, loop_, length_);
        track.y = SmoothCurve(ys, loop_, length_);
        track.z = SmoothCurve(zs, loop_, length_);
    };
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        const auto bone = static_cast<HumanBone>(b);
        buildTrack(
            data.bones[b], [bone](const AnimationPoseKey& p) { return p.Keys(bone); },
            [bone](const AnimationPoseKey& p) { return p.Get(bone); });
    }
    buildTrack(
        data.hipsOffset, [](const AnimationPoseKey& p) { return p.KeysHipsOffset(); },
        [](const AnimationPoseKey& p) { return p.HipsOffset(); });
    data_ = std::move(data);
    return {};
}

const AnimationClip::ClipData& AnimationClip::Data() const {
    if (!mirrorSource_ && mirrorOf_) {
        mirrorSource_ = mirrorOf_;
    }
    if (!mirrorSource_) {
        return data_;
    }
    if (mirrored_) {
        return *mirrored_;
    }
    if (resolving_) {
        Log::ErrorOnce("anim-mirror-cycle-" + ClipName(),
                       Format("[Animator] Clip {0} is its own mirror's source", ClipName()));
        return data_;
    }
    resolving_ = true;
    const ClipData& source = mirrorSource_->Data();
    auto made = std::make_unique<ClipData>();
    made->length = source.length;
    made->loop = source.loop;
    made->events = source.events;
    made->properties = source.properties;
    made->hasBones = source.hasBones;
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        const BoneTrack& from = source.bones[b];
        BoneTrack& to = made->bones[static_cast<int>(MirrorBone(static_cast<HumanBone>(b)))];
        to.keyed = from.keyed;
        to.x = from.x;
        to.y = from.y;
        to.z = from.z;
    }
    // Mirroring across the body's middle plane (x → −x) keeps turns about x and negates the others.
    const auto negate = [](const KeyframeCurve& c) {
        std::vector<Keyframe> keys = c.Keys();
        for (Keyframe& k : keys) {
            k.value = -k.value;
            k.inTangent = -k.inTangent;
            k.outTangent = -k.outTangent;
        }
        return KeyframeCurve(std::move(keys));
    };
    for (BoneTrack& track : made->bones) {
        track.y = negate(track.y);
        track.z = negate(track.z);
    }
    made->hipsOffset = source.hipsOffset;
    made->hipsOffset.x = negate(source.hipsOffset.x);
    resolving_ = false;
    mirrored_ = std::move(made);
    return *mirrored_;
}

float AnimationClip::ClipTime(double normalizedTime) const {
    const ClipData& d = Data();
    if (!std::isfinite(normalizedTime)) {
        return 0.0f;
    }
    if (d.loop) {
        const double wrapped = normalizedTime - std::floor(normalizedTime);
        return static_cast<float>(wrapped) * d.length;
    }
    return static_cast<float>(std::clamp(normalizedTime, 0.0, 1.0)) * d.length;
}

void AnimationClip::SampleBones(float seconds, BonePose& out) const {
    const ClipData& d = Data();
    const float t = std::clamp(seconds, 0.0f, d.length);
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        const BoneTrack& track = d.bones[b];
        out.rotations[b] = track.keyed ? Euler(track.Evaluate(t)) : IDENTITY_ROTATION;
    }
    out.hipsOffset = d.hipsOffset.keyed ? d.hipsOffset.Evaluate(t) : Vector3(0.0f);
}

float AnimationClip::SampleProperty(int track, float seconds) const {
    const ClipData& d = Data();
    if (track < 0 || static_cast<std::size_t>(track) >= d.properties.size()) {
        return 0.0f;
    }
    return d.properties[static_cast<std::size_t>(track)].curve.Evaluate(std::clamp(seconds, 0.0f, d.length));
}

void AnimationClip::Describe(AssetFields& f) {
    DataAsset::Describe(f);
    f.Field("length", length_);
    f.Field("loop", loop_);
    f.Field("poses", poses_);
    f.Field("properties", properties_);
    f.Field("events", events_);
    f.Field("mirror", mirrorOf_);
    if (f.IsReading() && !f.Failed()) {
        std::string where;
        const std::string error = Build(where);
        if (!error.empty()) {
            f.Fail(error, where);
        }
    }
}

} // namespace Engine
