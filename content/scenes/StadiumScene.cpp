/*
 * Assembles the stadium as an object tree in code: pitch, corner flags, goals, stands, lighting
 * and the main camera all hang under one root. A single set of pitch dimensions sizes the
 * markings, the goals and the stands and places the camera, so they agree on where the ground
 * lies. The match template is instantiated by a separate function and is not part of the stadium
 * build.
 */
#include "content/scenes/StadiumScene.h"

#include "content/media/FlagMedia.h"
#include "content/media/GoalMedia.h"
#include "content/media/PitchMedia.h"
#include "content/media/StadiumMedia.h"
#include "content/templates/MatchTemplateBuilder.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "presentation/camera/CameraSystem.h"
#include "presentation/camera/MainCamera.h"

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
    // Reached for a value outside the three named times, which gets the plain name.
    return "Stadium";
}

void BuildStadiumScene(Engine::Scene& /*scene*/, DayTime time) {
    PitchDimensions pitch;
    pitch.length = static_cast<float>(MATCH_PITCH_LENGTH);
    pitch.width = static_cast<float>(MATCH_PITCH_WIDTH);

    Object& root = Object::Create("Stadium");
    BuildPitch(pitch, &root);
    BuildCornerFlags(pitch, &root);
    const PitchMarkings marks = MarkingsFor(pitch);
    GoalDesc goal;
    goal.width = marks.goalWidth;
    goal.height = marks.goalHeight;
    // The pitch runs from x = 0 to its length and from z = 0 to its width, so half the width
    // centres each goal on its end line. The last vector points out of the pitch: -x at the left
    // goal, +x at the right.
    BuildGoal("GoalLeft", goal, Vector3(0, 0, pitch.width * 0.5f), Vector3(-1, 0, 0), &root);
    BuildGoal("GoalRight", goal, Vector3(pitch.length, 0, pitch.width * 0.5f), Vector3(1, 0, 0), &root);
    Stadium stadium = BuildStadium(pitch, &root);
    Object& lights = Object::Create("Lighting", &root);
    // Needs the stands built first, as it works on the stadium they return.
    ApplyTimeOfDay(time, stadium, &lights);

    // The match camera: the camera system moves it by the camera behaviour chosen by name
    // (the assets under "Cameras/"), following the ball once the match is created.
    Object& cameraObject = Object::Create("MainCamera", &root);
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition(Vector3(pitch.length * 0.5f, 20, -22));
    cameraObject.GetTransform().LookAt(Vector3(pitch.length * 0.5f, 0, pitch.width * 0.5f));
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(40.0f);
    camera.SetClipPlanes(0.5f, 1200.0f);
    cameraObject.AddComponent<MatchEngine::Cameras::MainCamera>();
    auto& cameras = cameraObject.AddComponent<MatchEngine::Cameras::CameraSystem>();
    cameras.camera = &camera;
    for (const char* name : MATCH_CAMERA_NAMES) {
        Utilities::AssetEntry<std::string, MatchEngine::Cameras::MatchCamera> entry;
        entry.Id = name;
        // The id is the bare name and the asset key adds the folder: "Corner" is looked up as
        // "Cameras/Corner".
        entry.Val = Engine::AssetRef<MatchEngine::Cameras::MatchCamera>(std::string(MATCH_CAMERA_FOLDER) + name);
        cameras.matchCameras.Entries.push_back(std::move(entry));
    }
}

Engine::Object* InstantiateMatchTemplate() {
    Engine::Object* match = Engine::Instantiate(MATCH_TEMPLATE);
    if (match == nullptr) {
        Engine::Log::Error("[Stadium] The match template could not be built");
    }
    return match;
}

} // namespace Halvex::Content
