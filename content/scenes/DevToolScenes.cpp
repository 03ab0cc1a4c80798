/*
 * Builds three stand-alone tool scenes and registers them by name. The benchmark and the grass
 * baker share one recipe: the pitch, a stadium from the same dimensions, lighting made from that
 * stadium, then a camera. The dirt generator builds neither pitch nor stadium, but prepares mark
 * templates, a holder and a camera that sees only their layer. Each builder adds its tool
 * component to the root, and the benchmark and the dirt generator also get references to the
 * objects built around them.
 */
#include "content/scenes/DevToolScenes.h"

#include "content/media/PitchMedia.h"
#include "content/media/StadiumMedia.h"
#include "content/media/TimeOfDay.h"
#include "content/templates/EventRenderersBuilder.h"
#include "content/ui/UIBuilders.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/gui/Button.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "presentation/graphics/devtools/Benchmark.h"
#include "presentation/graphics/devtools/OptionDropdown.h"
#include "presentation/graphics/devtools/StadiumGrassBaker.h"
#include "presentation/graphics/devtools/StaticDirtGenerator.h"
#include "presentation/graphics/timeofday/TimeOfDaySystem.h"

#include <string>

namespace Halvex::Content {

namespace {

using Engine::Object;
using Engine::Vector2;
using Engine::Vector3;

// One set of dimensions feeds both the pitch and the stadium, so the stands fit the pitch they
// surround.
const PitchDimensions PITCH{};
/// Point lights in two rows over each touchline.
constexpr int POINT_LIGHTS_PER_SIDE = 4;
constexpr int DIRT_MARKS = 60;
constexpr int DIRT_TEXTURE_SIZE = 1024;

Engine::Camera& Camera(Object& parent, const Vector3& at, const Vector3& lookAt) {
    Object& cameraObject = Object::Create("MainCamera", &parent);
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition(at);
    cameraObject.GetTransform().LookAt(lookAt);
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(40.0f);
    camera.SetClipPlanes(0.5f, 1200.0f);
    return camera;
}

/// A row of the benchmark's panel: its caption and the choice, stepped by a click.
Graphics::DevTools::OptionDropdown& Choice(const std::string& name, Object& panel, float y) {
    Object& row = UIBuild::Centred(name, panel, Vector2(900.0f, 80.0f), Vector2(0.0f, y));
    UIBuild::Fill(row, UIBuild::SURFACE);
    auto& dropdown = row.AddComponent<Graphics::DevTools::OptionDropdown>();
    dropdown.label = Engine::Ref<Engine::Gui::Text>(&UIBuild::Label(row, "", 32.0f, UIBuild::TEXT));
    auto& button = row.AddComponent<Engine::Gui::Button>();
    // The listener keeps a reference instead of a raw pointer and resolves it on each click, so a
    // click that finds no dropdown does nothing.
    button.onClick.AddListener([ref = Engine::Ref<Graphics::DevTools::OptionDropdown>(&dropdown)] {
        if (Graphics::DevTools::OptionDropdown* d = ref.Get()) {
            d->Next();
        }
    });
    return dropdown;
}

void BuildBenchmark(Engine::Scene&) {
    Object& root = Object::Create("Benchmark");
    BuildPitch(PITCH, &root);
    Stadium stadium = BuildStadium(PITCH, &root);
    Graphics::TimeOfDay::TimeOfDaySystem& lighting = ApplyTimeOfDay(DayTime::Night, stadium, &root);
    const Vector3 centre(PITCH.length * 0.5f, 0.0f, PITCH.width * 0.5f);
    Camera(root, centre + Vector3(0.0f, 20.0f, -50.0f), centre);

    auto& benchmark = root.AddComponent<Graphics::Benchmark>();
    // This has to follow ApplyTimeOfDay, which creates the main light; the benchmark then refers
    // to the very light that the night template was applied to.
    benchmark.directionalLight = lighting.MainLight;
    Object& lamps = Object::Create("PointLights", &root);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < POINT_LIGHTS_PER_SIDE; ++i) {
            Object& lamp =
                Object::Create("PointLight" + std::to_string(side * POINT_LIGHTS_PER_SIDE + i), &lamps);
            // Each lamp sits in the middle of its quarter of the length, 8 m up and 4 m outside
            // the touchline. On a 100 m pitch that puts them at x = 12.5, 37.5, 62.5 and 87.5.
            lamp.GetTransform().SetPosition(Vector3(PITCH.length * (i + 0.5f) / POINT_LIGHTS_PER_SIDE, 8.0f,
                                                    side == 0 ? -4.0f : PITCH.width + 4.0f));
            auto& light = lamp.AddComponent<Engine::Light>();
            light.SetType(Engine::LightType::Point);
            light.SetColor(Engine::Color{1.0f, 0.9f, 0.75f, 1});
            light.SetIntensity(0.8f);
            light.SetRange(30.0f);
            benchmark.pointLights.emplace_back(&light);
        }
    }
    Object& canvas = UIBuild::Canvas("BenchmarkCanvas", 10, &root);
    Object& panel = UIBuild::Centred("Panel", canvas, Vector2(960.0f, 200.0f), Vector2(0.0f, -420.0f));
    // The rows are 80 high, so centres at 45 and -45 leave a gap of 10 between them and 15 at the
    // top and bottom of the 200-high panel.
    benchmark.benchmarkDropdown =
        Engine::Ref<Graphics::DevTools::OptionDropdown>(&Choice("Lighting", panel, 45.0f));
    benchmark.qualityDropdown =
        Engine::Ref<Graphics::DevTools::OptionDropdown>(&Choice("Quality", panel, -45.0f));
}

void BuildGrassBaker(Engine::Scene&) {
    Object& root = Object::Create("GrassBaker");
    BuildPitch(PITCH, &root);
    Stadium stadium = BuildStadium(PITCH, &root);
    ApplyTimeOfDay(DayTime::Afternoon, stadium, &root);
    const Vector3 centre(PITCH.length * 0.5f, 0.0f, PITCH.width * 0.5f);
    Engine::Camera& camera = Camera(root, centre + Vector3(0.0f, 95.0f, 0.0f), centre);
    // Looking straight down runs parallel to the up axis, which leaves the roll of a look-at
    // rotation undefined. The fixed angles replace it, so the pitch always has the same
    // orientation in the picture.
    camera.GetTransform().SetRotation(Engine::Euler(90.0f, 0.0f, 0.0f));
    root.AddComponent<Graphics::StadiumGrassBaker>();
}

void BuildDirtGenerator(Engine::Scene&) {
    Object& root = Object::Create("DirtGenerator");
    const int dirtLayer = Engine::Physics::LayerIndex("Dirt");
    auto& generator = root.AddComponent<Graphics::StaticDirtGenerator>();
    generator.poolSize = DIRT_MARKS;
    // Both templates go on the Dirt layer, the only one in the camera's culling mask below; a mark
    // on another layer would be absent from the picture.
    generator.templates.emplace_back(
        &BuildGroundPatch("DirtMark", root, 0.6f, Engine::Color{0.25f, 0.17f, 0.08f, 0.7f}, dirtLayer));
    generator.templates.emplace_back(
        &BuildGroundPatch("DirtScuff", root, 0.3f, Engine::Color{0.3f, 0.22f, 0.12f, 0.5f}, dirtLayer));
    Object& marks = Object::Create("DirtMarks", &root);
    marks.SetLayer(dirtLayer);
    generator.holder = Engine::Ref<Object>(&marks);
    // Straight down on the marked field, which fills the square picture across its length.
    const Vector3 centre(generator.fieldSize.x * 0.5f, 0.0f, generator.fieldSize.z * 0.5f);
    Engine::Camera& camera = Camera(root, centre + Vector3(0.0f, 110.0f, 0.0f), centre);
    // As in the grass baker, this replaces the look-at rotation, whose roll is undefined for a
    // vertical view.
    camera.GetTransform().SetRotation(Engine::Euler(90.0f, 0.0f, 0.0f));
    camera.SetCullingMask(Engine::Physics::MaskOfLayers({"Dirt"}));
    // The camera is switched off and handed to the generator together with the texture, which
    // leaves the drawing to that component.
    camera.SetEnabled(false);
    generator.camera = Engine::Ref<Engine::Camera>(&camera);
    generator.renderTexture =
        Engine::RenderTexture::Create(DIRT_TEXTURE_SIZE, DIRT_TEXTURE_SIZE, 0, &camera.GetObject());
}

} // namespace

void RegisterDevToolScenes() {
    Engine::SceneRegistry::Register(BENCHMARK_SCENE, &BuildBenchmark);
    Engine::SceneRegistry::Register(GRASS_BAKER_SCENE, &BuildGrassBaker);
    Engine::SceneRegistry::Register(DIRT_GENERATOR_SCENE, &BuildDirtGenerator);
}

} // namespace Halvex::Content
