#include "content/media/FlagMedia.h"

#include "content/media/MediaShaders.h"
#include "content/media/PitchMedia.h"
#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <array>
#include <cstdint>

namespace Halvex::Content {

namespace {

using Engine::Color32;
using Engine::Vector3;

/// Cells of a cloth: enough along it for the wave to bend smoothly.
constexpr int CLOTH_COLUMNS = 8;
constexpr int CLOTH_ROWS = 3;
/// How far the free edge hangs below the pole's edge, as a share of the cloth's height.
constexpr float CLOTH_DROOP = 0.12f;
/// The corner flags' cloth: red over yellow, split on the diagonal from the foot of the pole's
/// edge to the free edge's top; the posts white with red bands.
constexpr Color32 FLAG_RED{214, 38, 32, 255};
constexpr Color32 FLAG_YELLOW{250, 204, 28, 255};
constexpr Color32 POST_WHITE{236, 236, 230, 0};
constexpr Color32 POST_RED{200, 40, 34, 0};
constexpr int POST_BANDS = 4;

std::shared_ptr<Engine::Texture> CornerCloth() {
    constexpr int SIZE = 32;
    Engine::Image image(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Row 0 is the texture's top (v 1).
            image.Set(x, y, SIZE - 1 - y > x ? FLAG_RED : FLAG_YELLOW);
        }
    }
    return Engine::Texture::Create(std::move(image), Engine::TextureWrap::Clamp, Engine::TextureFilter::Trilinear,
                                   "CornerFlagCloth");
}

void AddPost(Engine::MeshBuilder& b, const Vector3& foot, const CornerFlagSize& size) {
    const float band = size.poleHeight / static_cast<float>(POST_BANDS);
    for (int i = 0; i < POST_BANDS; ++i) {
        b.SetColor(i % 2 == 0 ? POST_WHITE : POST_RED);
        const Vector3 from = foot + Vector3(0.0f, band * static_cast<float>(i), 0.0f);
        b.AddCylinder(from, from + Vector3(0.0f, band, 0.0f), size.poleRadius, size.poleRadius, 8,
                      i == POST_BANDS - 1);
    }
}

} // namespace

namespace {

/// A cloth of `columns` × `rows` cells (at most the waving cloth's).
void AddCloth(Engine::MeshBuilder& b, const Vector3& poleTop, const Vector3& away, float width, float height,
              float phase, std::size_t columns, std::size_t rows) {
    const Vector3 up(0.0f, 1.0f, 0.0f);
    // The shader waves the cloth along cross(up, normal): that must point away from the pole.
    const Vector3 normal = glm::cross(away, up);
    std::array<std::array<std::uint32_t, CLOTH_ROWS + 1>, CLOTH_COLUMNS + 1> at{};
    for (std::size_t i = 0; i <= columns; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(columns);
        const float s = width * u;
        const float droop = CLOTH_DROOP * height * u * u;
        for (std::size_t j = 0; j <= rows; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(rows);
            Engine::Vertex vertex;
            vertex.position = poleTop + away * s - up * (height * (1.0f - v) + droop);
            vertex.normal = normal;
            vertex.uv = Engine::Vector2(u, v);
            vertex.uv2 = Engine::Vector2(s, phase);
            vertex.color = Color32{255, 255, 255, 255};
            at[i][j] = b.AddVertex(vertex);
        }
    }
    for (std::size_t i = 0; i < columns; ++i) {
        for (std::size_t j = 0; j < rows; ++j) {
            b.AddTriangle(at[i][j], at[i + 1][j], at[i + 1][j + 1], normal);
            b.AddTriangle(at[i][j], at[i + 1][j + 1], at[i][j + 1], normal);
        }
    }
}

} // namespace

void AddFlagCloth(Engine::MeshBuilder& b, const Vector3& poleTop, const Vector3& away, float width, float height,
                  float phase) {
    AddCloth(b, poleTop, away, width, height, phase, CLOTH_COLUMNS, CLOTH_ROWS);
}

std::shared_ptr<Engine::Material> FlagMaterial(const char* name) {
    RegisterMediaShaders();
    return Engine::Material::Create(MediaShaders::FLAG, name);
}

Engine::Object& BuildCornerFlags(const PitchDimensions& pitch, Engine::Object* parent, const CornerFlagSize& size) {
    Engine::Object& flags = Engine::Object::Create("CornerFlags", parent);
    Engine::MeshBuilder b("CornerFlags");
    // The shadow pass draws the cloths flat (it does not wave them) and a post a few centimetres
    // across is a texel or two of any shadow map: a square post and a cloth of two cells, one
    // draw for the four, cast what the round banded posts and the fine cloths cast.
    Engine::MeshBuilder caster("CornerFlagShadows");
    const Vector3 away(1.0f, 0.0f, 0.0f);
    const std::array<Vector3, 4> corners{Vector3(0.0f, 0.0f, 0.0f), Vector3(pitch.length, 0.0f, 0.0f),
                                         Vector3(pitch.length, 0.0f, pitch.width), Vector3(0.0f, 0.0f, pitch.width)};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        AddPost(b, corners[i], size);
        // Out of step with one another, as four flags in one wind are.
        const float phase = 1.7f * static_cast<float>(i);
        const Vector3 poleTop = corners[i] + Vector3(0.0f, size.poleHeight, 0.0f);
        AddFlagCloth(b, poleTop + away * size.poleRadius, away, size.clothWidth, size.clothHeight, phase);
        const float across = 2.0f * size.poleRadius;
        caster.AddTaperedBox(corners[i], Engine::Vector2(across, across), poleTop, Engine::Vector2(across, across));
        AddCloth(caster, poleTop + away * size.poleRadius, away, size.clothWidth, size.clothHeight, phase, 2, 1);
    }
    auto material = FlagMaterial("CornerFlag");
    material->SetMainTexture(CornerCloth());
    flags.AddComponent<Engine::MeshRenderer>(b.Build(), material).SetCastShadows(false);
    Engine::Object& shadows = Engine::Object::Create("CornerFlagShadows", &flags);
    shadows.AddComponent<Engine::MeshRenderer>(caster.Build(), material).SetShadowsOnly(true);
    return flags;
}

} // namespace Halvex::Content
