#include "content/scenes/StadiumScene.h"

#include "content/media/GoalMedia.h"
#include "content/media/PitchMedia.h"
#include "content/media/StadiumMedia.h"
#include "content/scenes/BroadcastCamera.h"
#include "content/templates/MatchTemplateBuilder.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCameraRig.h"
#include "engine/render/RenderSystem.h"

namespace Halvex::Content {

namespace {

using Engine::Object;
using Engine::Vector3;

} // namespace

std::string StadiumSceneName(DayTime time) {
    switch (time) {
    case DayTime::Morning:
        return "Stadium/Morning";
    case DayTime::Afternoon:
        return "Stadium/Afternoon";
    case DayTime::Night:
        return "Stadium/Night";
    }
    return "Stadium";
}

void BuildStadiumScene(Engine::Scene& /*scene*/, DayTime time) {
    PitchDimensions pitch;
    pitch.length = static_cast<float>(MATCH_PITCH_LENGTH);
    pitch.width = static_cast<float>(MATCH_PITCH_WIDTH);

    Object& root = Object::Create("Stadium");
    BuildPitch(pitch, &root);
    const PitchMarkings marks = MarkingsFor(pitch);
    GoalDesc goal;
    goal.width = marks.goalWidth;
    goal.height = marks.goalHeight;
    BuildGoal("GoalLeft", goal, Vector3(0, 0, pitch.width * 0.5f), Vector3(-1, 0, 0), &root);
    BuildGoal("GoalRight", goal, Vector3(pitch.length, 0, pitch.width * 0.5f), Vector3(1, 0, 0), &root);
    Stadium stadium = BuildStadium(pitch, &root);
    Object& lights = Object::Create("Lighting", &root);
    ApplyTimeOfDay(time, stadium, Engine::Graphics::Settings(), &lights);

    // The broadcast camera high on the main stand follows the ball along the touchline (see
    // BroadcastCamera.h). It is made before the match, whose celebration camera then takes
    // over while it is on.
    Object& cameraObject = Object::Create("MainCamera", &root);
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition(Vector3(pitch.length * 0.5f, 21, -22));
    cameraObject.GetTransform().LookAt(Vector3(pitch.length * 0.5f, 0, pitch.width * 0.5f));
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(40.0f);
    camera.SetClipPlanes(0.5f, 1200.0f);
    auto& rig = cameraObject.AddComponent<Engine::FollowCameraRig>();
    rig.SetCamera(&camera);
    rig.SetOffset(Vector3(0, 21, -50));
    rig.SetPositionDamping(1.2f);
    rig.SetAimDamping(0.4f);

    Object* match = Engine::Instantiate(MATCH_TEMPLATE);
    if (match == nullptr) {
        Engine::Log::Error("[Stadium] The match template could not be built");
        return;
    }
    if (Object* ball = match->FindChild("Ball")) {
        BroadcastCameraDesc broadcast;
        broadcast.pitchLength = pitch.length;
        broadcast.pitchWidth = pitch.width;
        cameraObject.AddComponent<BroadcastCamera>().Set(*ball, rig, broadcast, &root);
    }
}

} // namespace Halvex::Content
