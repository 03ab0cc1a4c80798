/*
 * Checks how sounds are placed relative to the main camera, which acts as the listener. A step
 * lets the audio system pick up the camera, after which Spatialise turns a position and a spatial
 * amount into pan and attenuation. Other cases cover a camera that moves late in the frame, a
 * world without a camera, and positioned one-shots that clean up after themselves.
 */
#include "tests/engine/audio/AudioFixture.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {
namespace {

using Engine::Vector3;
using Engine::Audio::AudioRecordKind;
using Engine::Audio::AudioSource;
using Engine::Audio::AudioSystem;

using AudioListener = AudioFixture;

TEST_F(AudioListener, PositionedOneShotsArePannedAndAttenuatedAgainstTheMainCamera) {
    Engine::Object& eye = Make("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Engine::Camera>();
    Step(); // the late step finds the listener

    ASSERT_TRUE(audio->Listener().present);
    float pan = 0.0f;
    // Outputs start at values the check would reject, so a call that wrote nothing would fail. The
    // same holds for the later pairs.
    float near = 0.0f;
    audio->Spatialise(Vector3(0.0f, 0.0f, 5.0f), 1.0f, pan, near);
    EXPECT_EQ(1.0f, near) << "full volume inside the minimum distance";
    float right = 0.0f;
    float far = 0.0f;
    audio->Spatialise(Vector3(50.0f, 0.0f, 0.0f), 1.0f, right, far);
    EXPECT_GT(right, 0.9f) << "a sound to the camera's right plays on the right";
    // The 40 is the distance beyond the minimum for a source 50 units away, so this expectation
    // fits a minimum distance of 10.
    EXPECT_NEAR(AudioSystem::MIN_DISTANCE / (AudioSystem::MIN_DISTANCE + AudioSystem::ROLLOFF * 40.0f), far, 1e-4f);
    float left = 0.0f;
    float gone = 1.0f;
    // One unit past the maximum distance the gain must be exactly zero, while the pan still points
    // left.
    audio->Spatialise(Vector3(-AudioSystem::MAX_DISTANCE - 1.0f, 0.0f, 0.0f), 1.0f, left, gone);
    EXPECT_LT(left, -0.9f);
    EXPECT_EQ(0.0f, gone);
    float flat = 1.0f;
    float whole = 0.0f;
    audio->Spatialise(Vector3(50.0f, 0.0f, 0.0f), 0.0f, flat, whole);
    EXPECT_EQ(0.0f, flat) << "a 2D source ignores the listener";
    EXPECT_EQ(1.0f, whole);
}

/// Moves its object in the late update, as a camera driver does.
class LateMover : public Engine::Component {
public:
    Vector3 to;

protected:
    // Runs after the ordinary updates, so a listener pose taken any earlier in the frame would
    // miss this move.
    void OnLateUpdate() override { GetTransform().SetPosition(to); }
};

TEST_F(AudioListener, TheListenerTakesTheCameraPoseOfThisFrameAfterTheLateUpdates) {
    Engine::Object& eye = Make("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Engine::Camera>();
    auto& mover = eye.AddComponent<LateMover>();
    mover.to = Vector3(12.0f, 3.0f, -4.0f);
    Step();
    EXPECT_EQ(Vector3(12.0f, 3.0f, -4.0f), audio->Listener().position);
    eye.SetActive(false);
    // The listener is refreshed during a step, so the deactivated camera is noticed only after
    // this one.
    Step();
    EXPECT_FALSE(audio->Listener().present) << "no main camera, no listener";
}

TEST_F(AudioListener, WithoutAMainCameraEverySourcePlays2D) {
    Step();
    ASSERT_FALSE(audio->Listener().present);
    float pan = 1.0f;
    float attenuation = 0.0f;
    // Full spatial amount and a far position would pan and fade the sound if a listener existed.
    // Without one, the result is centred at full gain.
    audio->Spatialise(Vector3(80.0f, 0.0f, 0.0f), 1.0f, pan, attenuation);
    EXPECT_EQ(0.0f, pan);
    EXPECT_EQ(1.0f, attenuation);
}

TEST_F(AudioListener, APositionedOneShotLivesOnATemporaryObjectThatGoesWhenTheSoundEnds) {
    // A Ref is held instead of a reference because the source is destroyed during the test, and
    // the Ref then reads empty.
    Engine::Ref<AudioSource> shot =
        AudioSource::PlayAt(Clip("Post", 0.5f), Vector3(10.0f, 0.0f, 3.0f), 0.8f, Engine::Audio::MixerGroup::SFX);
    ASSERT_TRUE(shot);
    EXPECT_EQ(AudioSource::ONE_SHOT_OBJECT_NAME, shot->GetObject().Name());
    const auto plays = RecordsOf(AudioRecordKind::PlayAt);
    ASSERT_EQ(1u, plays.size());
    EXPECT_NEAR(0.8f, plays[0].gain, 1e-6f);
    EXPECT_EQ(Engine::Audio::MixerGroup::SFX, plays[0].group);
    // The clip lasts 0.5 s: at 0.3 s the object must still exist, and at 0.7 s it must be gone.
    RunFor(0.3);
    EXPECT_TRUE(shot);
    RunFor(0.4);
    EXPECT_FALSE(shot) << "the one-shot object destroyed itself";
    EXPECT_FALSE(AudioSource::PlayAt({}, Vector3(), 1.0f)) << "no clip, no object";
}

} // namespace
} // namespace Halvex::Tests
