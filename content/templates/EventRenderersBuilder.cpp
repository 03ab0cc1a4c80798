/*
 * Builds the three pooled ground-mark renderers of a match: dirt, foot shadows and shadows. Each
 * gets a pool size, an inactive patch to copy and an empty holder object; dirt also gets a
 * downward camera with its own render texture. The patches come from one helper and differ in size
 * and colour, the dirt one in layer too. No mark is shown by the build itself, which wires up what
 * the renderers use later.
 */
#include "content/templates/EventRenderersBuilder.h"

#include "content/templates/MatchTemplateBuilder.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "presentation/graphics/DirtRenderer.h"
#include "presentation/graphics/FootShadowRenderer.h"
#include "presentation/graphics/ShadowRenderer.h"

#include <memory>

namespace Halvex::Content {

namespace {

using Engine::Object;
using Engine::Vector3;

constexpr int DIRT_POOL_SIZE = 16;
constexpr int FOOT_SHADOW_POOL_SIZE = 8;
constexpr int SHADOW_POOL_SIZE = 8;
/// Pixels of the dirt texture's side.
constexpr int DIRT_TEXTURE_SIZE = 512;
/// Height of the dirt camera over the centre spot, metres.
constexpr float DIRT_CAMERA_HEIGHT = 60.0f;

} // namespace

/// A flat soft patch on the ground, `halfSize` metres either way.
Engine::Object& BuildGroundPatch(const char* name, Engine::Object& parent, float halfSize, const Engine::Color& color,
                                 int layer) {
    Engine::MeshBuilder b(name);
    const float h = halfSize;
    // With a half size of 0.4 the quad spans -0.4 to 0.4, so 0.8 m a side. The 1.5 cm lift keeps
    // it from flickering against ground at height zero.
    b.AddQuad(Vector3(-h, 0.015f, -h), Vector3(-h, 0.015f, h), Vector3(h, 0.015f, h), Vector3(h, 0.015f, -h));
    auto material = Engine::Material::Create(Engine::BuiltinShaders::BLOB_SHADOW, name);
    material->SetColor("_Color", color);
    Object& patch = Object::Create(name, &parent);
    patch.SetLayer(layer);
    auto& renderer = patch.AddComponent<Engine::MeshRenderer>(b.Build(), std::move(material));
    // The patch is itself a painted mark or shadow, so it takes no part in real shadow casting or
    // receiving.
    renderer.SetCastShadows(false);
    renderer.SetReceiveShadows(false);
    // Templates stay hidden: only the pools' copies are shown.
    patch.SetActive(false);
    return patch;
}

Engine::Object& BuildEventRenderers(Engine::Object& parent) {
    Object& root = Object::Create("EventRenderers", &parent);
    const int dirtLayer = Engine::Physics::LayerIndex("Dirt");
    const int defaultLayer = Engine::Physics::LayerIndex("Default");

    Object& dirtObject = Object::Create("DirtRenderer", &root);
    auto& dirt = dirtObject.AddComponent<Graphics::DirtRenderer>();
    dirt.poolSize = DIRT_POOL_SIZE;
    // The template hangs under the renderer's object, not under the holder created next, which
    // therefore starts empty.
    dirt.templates.emplace_back(
        &BuildGroundPatch("DirtMark", dirtObject, 0.4f, Engine::Color{0.25f, 0.17f, 0.08f, 0.7f}, dirtLayer));
    Object& marks = Object::Create("DirtMarks", &dirtObject);
    marks.SetLayer(dirtLayer);
    dirt.holder = Engine::Ref<Object>(&marks);
    Object& cameraObject = Object::Create("DirtCamera", &dirtObject);
    // Half the length and half the width give the centre spot, since the pitch has a corner at the
    // origin.
    cameraObject.GetTransform().SetPosition(Vector3(static_cast<float>(MATCH_PITCH_LENGTH) * 0.5f,
                                                    DIRT_CAMERA_HEIGHT,
                                                    static_cast<float>(MATCH_PITCH_WIDTH) * 0.5f));
    cameraObject.GetTransform().SetRotation(Engine::Euler(90.0f, 0.0f, 0.0f));
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    // Matches the layer given to the mark template and the holder above; a mark on another layer
    // would be missing from the texture.
    camera.SetCullingMask(Engine::Physics::MaskOfLayers({"Dirt"}));
    camera.SetTarget(Engine::RenderTexture::Create(DIRT_TEXTURE_SIZE, DIRT_TEXTURE_SIZE, 0, &cameraObject));
    // It draws on demand only, when a mark is placed.
    camera.SetEnabled(false);
    dirt.camera = Engine::Ref<Engine::Camera>(&camera);

    Object& footObject = Object::Create("FootShadowRenderer", &root);
    auto& feet = footObject.AddComponent<Graphics::FootShadowRenderer>();
    feet.poolSize = FOOT_SHADOW_POOL_SIZE;
    // On the default layer, outside the dirt camera's mask, so foot shadows stay out of the dirt
    // texture.
    feet.templates.emplace_back(
        &BuildGroundPatch("FootShadow", footObject, 0.12f, Engine::Color{0, 0, 0, 0.35f}, defaultLayer));
    feet.holder = Engine::Ref<Object>(&Object::Create("FootShadows", &footObject));

    Object& shadowObject = Object::Create("ShadowRenderer", &root);
    auto& shadows = shadowObject.AddComponent<Graphics::ShadowRenderer>();
    shadows.poolSize = SHADOW_POOL_SIZE;
    // Wired like the foot shadows, with a larger and slightly darker patch: 1.1 m a side against
    // 0.24 m.
    shadows.templates.emplace_back(
        &BuildGroundPatch("Shadow", shadowObject, 0.55f, Engine::Color{0, 0, 0, 0.42f}, defaultLayer));
    shadows.holder = Engine::Ref<Object>(&Object::Create("Shadows", &shadowObject));
    return root;
}

} // namespace Halvex::Content
