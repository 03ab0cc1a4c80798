/*
 * Turns authored poses into smooth per-bone tracks and samples them. Build validates the authored
 * fields and bakes them into a ClipData, either from Create or after Describe has read an asset. A
 * mirrored clip holds no poses of its own: ResolveData derives its data from the source on first
 * use and keeps the result. For playback, ClipTime turns normalised time into seconds, and
 * SampleBones and SampleProperty evaluate the baked tracks there. Tracks with equal key times are
 * linked, so that one segment search can serve several bones.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Engine {

namespace {

// Marks a bone that a pose leaves alone. Zero cannot do that, since 0 degrees is a real key. NaN
// does not compare equal even to itself, so the test is IsFinite.
constexpr float NOT_KEYED = std::numeric_limits<float>::quiet_NaN();

struct TrackKey {
    float time;
    Vector3 value;
};

/// One channel's slope at each key for a smooth pass through the keys that holds still at
/// turning points, so a held pose does not overshoot. `cyclic` keys wrap from the last back to
/// the first over `length`; their track gets the neighbours across the loop as extra keys.
void BuildSmoothTrack(const std::vector<TrackKey>& keys, bool cyclic, float length, std::vector<float>& times,
                      std::vector<Vector3>& values, std::vector<Vector3>& slopes) {
    const long n = static_cast<long>(keys.size());
    times.clear();
    values.clear();
    slopes.clear();
    if (n == 0) {
        return;
    }
    const auto at = [&](long i) {
        // Wraps any index into the keys and moves the time by whole loops. With 4 keys and a
        // length of 2 s, index -1 becomes key 3 shifted by -2 s, so a key at 1.5 s appears at -0.5
        // s.
        const long wrapped = ((i % n) + n) % n;
        const float shift = static_cast<float>((i - wrapped) / n) * length;
        const TrackKey& k = keys[static_cast<std::size_t>(wrapped)];
        return TrackKey{k.time + shift, k.value};
    };
    const auto slope = [&](long i) {
        Vector3 m(0.0f);
        // A lone key and the two ends of a track that does not loop get slope 0, so motion eases
        // out of the first key and into the last.
        if (n == 1 || (!cyclic && (i == 0 || i == n - 1))) {
            return m;
        }
        const TrackKey prev = at(i - 1);
        const TrackKey key = at(i);
        const TrackKey next = at(i + 1);
        const float span = next.time - prev.time;
        for (int c = 0; c < 3; ++c) {
            // The product is positive only where the channel moves the same way on both sides of
            // the key. Values 0, 10, 30 at 0, 1, 2 s give (30 - 0) / 2 = 15 at the middle key; 0,
            // 10, 5 is a turning point and gives 0. A neighbour of equal value gives 0 too, which
            // keeps a held pose still.
            if ((key.value[c] - prev.value[c]) * (next.value[c] - key.value[c]) > 0.0f && span > 0.0f) {
                m[c] = (next.value[c] - prev.value[c]) / span;
            }
        }
        return m;
    };
    const bool wrap = cyclic && n > 1;
    // A loop gets one extra key before the first and one after the last, n + 2 in all, so times on
    // either side of the seam still fall between two keys.
    for (long i = wrap ? -1 : 0; i <= (wrap ? n : n - 1); ++i) {
        const TrackKey key = at(i);
        times.push_back(key.time);
        values.push_back(key.value);
        // An extra key takes the slope of the key it repeats, so speed as well as value carries
        // over the seam.
        slopes.push_back(slope(((i % n) + n) % n));
    }
}

/// Engine::Euler without its three quaternion products: the same rotation, about z, then x, then y.
Quaternion EulerRotation(const Vector3& degrees) {
    // Converts degrees to radians and halves them, as a quaternion uses half angles. The products
    // are formed in double and rounded to float once, at the end.
    const double k = 0.5 * (3.14159265358979323846 / 180.0);
    const double hx = degrees.x * k, hy = degrees.y * k, hz = degrees.z * k;
    // Most bones turn about one or two axes only: an angle of ±0 has cosine 1 and sine ±0
    // exactly, so the library call is skipped without changing a bit.
    const auto cosSin = [](double half, double& c, double& s) {
        if (half == 0.0) {
            c = 1.0;
            s = half;
        } else {
            c = std::cos(half);
            s = std::sin(half);
        }
    };
    double cx, sx, cy, sy, cz, sz;
    cosSin(hx, cx, sx);
    cosSin(hy, cy, sy);
    cosSin(hz, cz, sz);
    // The components go in as w, x, y, z: with a turn about x alone, the first is cx, the second
    // sx and the others 0.
    return Quaternion(
        static_cast<float>(cy * cx * cz + sy * sx * sz), static_cast<float>(cy * sx * cz + sy * cx * sz),
        static_cast<float>(sy * cx * cz - cy * sx * sz), static_cast<float>(cy * cx * sz - sy * sx * cz));
}

} // namespace

// Pose keys -----------------------------------------------------------------------------------

AnimationPoseKey::AnimationPoseKey() : hipsOffset_(NOT_KEYED) {
    // A fresh key names no bones; each one counts only after Set or a read field gives it finite
    // angles.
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
    // Each bone is a field under its enum name, so the names in `EnumInfo` are part of the asset
    // format.
    for (const auto& [bone, name] : EnumInfo<HumanBone>::MEMBERS) {
        f.Field(name, bones_[static_cast<int>(bone)]);
    }
    f.Field("HipsOffset", hipsOffset_);
}

// Clips ---------------------------------------------------------------------------------------

// Locate and Evaluate run for every bone of every sample; inline here, where they are used.
inline AnimationClip::BoneTrack::Segment AnimationClip::BoneTrack::Locate(float t) const {
    Segment seg{};
    // At or before the first key the track holds its first value. The negated comparison also
    // sends a NaN time here and keeps it out of the search below.
    if (times.empty() || !(t > times.front())) {
        return seg;
    }
    // From the last key on, the last value is held. This also guarantees that the search below
    // finds a later key.
    if (t >= times.back()) {
        seg.prev = times.size() - 1;
        return seg;
    }
    // Cubic Hermite segments on the slopes, as KeyframeCurve evaluates them, for all three
    // channels at once.
    seg.next = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    seg.prev = seg.next - 1;
    // The next key is strictly later than `t` and the previous one is not, so this is above 0 even
    // where a loop's extra key shares its time with an authored one.
    seg.dt = times[seg.next] - times[seg.prev];
    const float s = (t - times[seg.prev]) / seg.dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The weights of the two values and two slopes. Halfway, at s = 0.5, they are 0.5 and 0.5 for
    // the values and 0.125 and -0.125 for the slopes.
    seg.h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    seg.h10 = s3 - 2.0f * s2 + s;
    seg.h01 = -2.0f * s3 + 3.0f * s2;
    seg.h11 = s3 - s2;
    seg.inside = true;
    return seg;
}

inline Vector3 AnimationClip::BoneTrack::Evaluate(const Segment& seg) const {
    // A track without keys gives zero, so the segment's indices are not used on empty arrays.
    if (values.empty()) {
        return Vector3(0.0f);
    }
    if (!seg.inside) {
        return values[seg.prev];
    }
    // v0 h00 + m0 (dt h10) + v1 h01 + m1 (dt h11), summed left to right per channel.
    const Vector3& v0 = values[seg.prev];
    const Vector3& m0 = slopes[seg.prev];
    const Vector3& v1 = values[seg.next];
    const Vector3& m1 = slopes[seg.next];
    // Slopes are per second while the weights are for a segment of unit length, so the segment's
    // duration scales them.
    const float a = seg.dt * seg.h10;
    const float b = seg.dt * seg.h11;
    return Vector3(v0.x * seg.h00 + m0.x * a + v1.x * seg.h01 + m1.x * b,
                   v0.y * seg.h00 + m0.y * a + v1.y * seg.h01 + m1.y * b,
                   v0.z * seg.h00 + m0.z * a + v1.z * seg.h01 + m1.z * b);
}

Vector3 AnimationClip::BoneTrack::Evaluate(float t) const {
    return Evaluate(Locate(t));
}

// Points each keyed track at the first earlier bone whose key times are exactly equal. A bone that
// is itself linked is passed over, so links never chain: if bones 2, 5 and 9 share their times, 5
// and 9 both point to 2. SampleBones relies on links leading to earlier bones.
void AnimationClip::LinkSameTimes(ClipData& data) {
    const auto link = [&data](BoneTrack& track, int before) {
        track.sameTimesAs = -1;
        for (int earlier = 0; earlier < before && track.keyed; ++earlier) {
            const BoneTrack& other = data.bones[earlier];
            if (other.keyed && other.sameTimesAs < 0 && other.times == track.times) {
                track.sameTimesAs = earlier;
                break;
            }
        }
    };
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        link(data.bones[b], b);
    }
    // The hips' offset too: poses that move the hips name their offset as well.
    link(data.hipsOffset, HUMAN_BONE_COUNT);
}

// Gives back null, after logging the field at fault, when the definition does not pass Build.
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
    // Nothing is computed here; the data is derived when first asked for. The shared pointer keeps
    // the source alive until then and after.
    clip->mirrorSource_ = std::move(source);
    return clip;
}

// Clips made in code carry `name_`; the others fall back on the asset's own name.
const std::string& AnimationClip::ClipName() const {
    return name_.empty() ? Name() : name_;
}

// Returns an empty string on success, or else the message, with the offending field's path in
// `where`. `data_` is assigned only at the very end, so a failed build leaves the earlier data in
// place.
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
    // Starting below 0 lets the first pose sit at time 0. Each later pose must be strictly later,
    // so two poses at one time are refused.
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
    // The stable sort keeps events at the same time in the order they were authored.
    std::stable_sort(
        data.events.begin(), data.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.normalizedTime < b.normalizedTime; });
    data.properties = properties_;

    // Collects only the poses that key this bone, so a track runs straight across the others. With
    // poses at 0, 0.5 and 1 s and an arm keyed in the first and last, the arm moves from 0 to 1 s
    // without a stop. A bone that no pose keys stays unkeyed.
    const auto buildTrack = [&](BoneTrack& track, auto keyed, auto value) {
        std::vector<TrackKey> keys;
        for (const AnimationPoseKey& pose : poses_) {
            if (keyed(pose)) {
                keys.push_back({pose.time, value(pose)});
            }
        }
        if (keys.empty()) {
            return;
        }
        track.keyed = true;
        data.hasBones = true;
        BuildSmoothTrack(keys, loop_, length_, track.times, track.values, track.slopes);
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
    // Compares finished key times, so it has to follow the building of all tracks.
    LinkSameTimes(data);
    data_ = std::move(data);
    return {};
}

// Returns the clip's own data unless it is a mirror. For a mirror, the first call builds the copy
// and later calls return the same one, so it does not follow later changes in the source.
const AnimationClip::ClipData& AnimationClip::ResolveData() const {
    if (!mirrorSource_ && mirrorOf_) {
        mirrorSource_ = mirrorOf_;
    }
    if (!mirrorSource_) {
        return data_;
    }
    if (mirrored_) {
        return *mirrored_;
    }
    // Set while the source is being resolved. Arriving here again means the chain of mirrors leads
    // back to this clip, and returning its own data ends what would otherwise be endless
    // recursion.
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
    // Events and property tracks are carried over as they are; only bones and the hips' offset are
    // mirrored.
    made->properties = source.properties;
    made->hasBones = source.hasBones;
    // Mirroring across the body's middle plane (x → −x) swaps the sides, keeps turns about x
    // and negates the others, and negates the hips' sideways offset.
    const auto mirrored = [](const BoneTrack& from, Vector3 sign) {
        BoneTrack to = from;
        for (Vector3& v : to.values) {
            v *= sign;
        }
        // A negated channel also runs the other way, so its slopes change sign along with its
        // values. The key times stay.
        for (Vector3& v : to.slopes) {
            v *= sign;
        }
        return to;
    };
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        // Written to the bone on the opposite side: angles (10, 20, -5) on one arm become (10,
        // -20, 5) on the other.
        made->bones[static_cast<int>(MirrorBone(static_cast<HumanBone>(b)))] =
            mirrored(source.bones[b], Vector3(1.0f, -1.0f, -1.0f));
    }
    made->hipsOffset = mirrored(source.hipsOffset, Vector3(-1.0f, 1.0f, 1.0f));
    // The copied links still name the source's bone slots, which the swap has moved, so they are
    // worked out anew.
    LinkSameTimes(*made);
    resolving_ = false;
    mirrored_ = std::move(made);
    return *mirrored_;
}

// On a 2 s loop, 2.25 gives 0.5 s and -0.25 gives 1.5 s; without looping, they clamp to 2 s and 0
// s. A loop at exactly 1 is back at 0, and a time that is not finite gives 0.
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

// Writes rotations for the wanted bones alone and leaves the others in `out` untouched, but sets
// the hips' offset whatever the mask says.
void AnimationClip::SampleBones(float seconds, BonePose& out, const BoneMask& wanted) const {
    const ClipData& d = Data();
    const float t = std::clamp(seconds, 0.0f, d.length);
    // A track keyed at the same times as one located already shares its segment; the key times
    // alone decide a segment, so locating it again would give the same one. Only the entries of
    // located bones are read.
    std::array<BoneTrack::Segment, HUMAN_BONE_COUNT> segments;
    BoneMask located{};
    const auto segmentOf = [&](const BoneTrack& track, int slot) -> const BoneTrack::Segment& {
        const int shared = track.sameTimesAs;
        // The linked bone may have been masked out, in which case its segment was never located
        // and this track has to search for itself.
        if (shared >= 0 && located[shared]) {
            return segments[shared];
        }
        segments[slot] = track.Locate(t);
        located[slot] = true;
        return segments[slot];
    };
    // Ascending order matters: links lead to earlier bones, so a shared segment is already there
    // when a later bone asks for it.
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        if (!wanted[b]) {
            continue;
        }
        const BoneTrack& track = d.bones[b];
        if (!track.keyed) {
            // A bone the clip does not key gets no rotation, so a stale value in `out` cannot show
            // through.
            out.rotations[b] = IDENTITY_ROTATION;
            continue;
        }
        out.rotations[b] = EulerRotation(track.Evaluate(segmentOf(track, b)));
    }
    const BoneTrack& offset = d.hipsOffset;
    if (!offset.keyed) {
        out.hipsOffset = Vector3(0.0f);
    } else if (offset.sameTimesAs >= 0 && located[offset.sameTimesAs]) {
        out.hipsOffset = offset.Evaluate(segments[offset.sameTimesAs]);
    } else {
        out.hipsOffset = offset.Evaluate(t);
    }
}

// Whether sampling gives the same result at every time. The test is cautious: a clip with any bone
// track counts as moving, even if it has a single pose. A clip with no tracks at all holds still.
bool AnimationClip::HoldsStill() const {
    const ClipData& d = Data();
    return !d.hasBones && std::all_of(d.properties.begin(), d.properties.end(), [](const AnimationPropertyTrack& p) {
               return p.curve.Keys().size() == 1;
           });
}

// `track` is the position in the authored property list. An index outside it gives 0.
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
    // Baking waits until all fields are in, because Build checks them against each other, such as
    // pose times against the length. It is skipped when writing, or when a field has already
    // failed.
    if (f.IsReading() && !f.Failed()) {
        std::string where;
        const std::string error = Build(where);
        if (!error.empty()) {
            f.Fail(error, where);
        }
    }
}

} // namespace Engine
