#include "content/media/StadiumMedia.h"

#include "content/media/MediaShaders.h"
#include "content/media/ProceduralTextures.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextTexture.h"
#include "engine/render/Texture.h"

#include <array>
#include <cmath>
#include <string>

namespace Halvex::Content {

namespace {

using Engine::Color;
using Engine::Color32;
using Engine::Image;
using Engine::Material;
using Engine::MeshBuilder;
using Engine::Object;
using Engine::Vector2;
using Engine::Vector3;

/// The crowd texture: one row of seated people, 64 across, spanning CROWD_SPAN units along a
/// row (two people a metre). Its upper CROWD_PEOPLE_ROWS texel rows are what a row's riser
/// shows, the people's heads over their shoulders; the rows below are what the tread shows,
/// the seats between one row and the next. Across and up the texels are about as dense on a
/// riser (8 texels over 0.45 units, 16 a unit along), so the texture is not squeezed on the
/// screen and its mipmaps do not blur the heads away without anisotropic filtering: from the
/// main stand's camera a person is some five pixels wide, a head two or three above a shirt.
constexpr float CROWD_SPAN = 32.0f;
constexpr int CROWD_WIDTH = 512;
constexpr int CROWD_PEOPLE_ROWS = 8;
constexpr int CROWD_SEAT_ROWS = 4;
constexpr int CROWD_SLOT = 8;

Image CrowdImage() {
    const int w = CROWD_WIDTH;
    const int h = CROWD_PEOPLE_ROWS + CROWD_SEAT_ROWS;
    const Color32 gap{26, 28, 34, 255};
    Image img(w, h, gap);
    // Shirts, coats and scarves of many colours, none of them strong: the crowd reads as
    // people by their heads over their shoulders, and no colour of the stands reads as a team's.
    const std::array<Color, 20> clothes{
        Color{0.86f, 0.86f, 0.84f, 1}, Color{0.16f, 0.18f, 0.26f, 1}, Color{0.64f, 0.36f, 0.34f, 1},
        Color{0.32f, 0.41f, 0.62f, 1}, Color{0.8f, 0.72f, 0.42f, 1},  Color{0.58f, 0.52f, 0.43f, 1},
        Color{0.1f, 0.1f, 0.12f, 1},   Color{0.33f, 0.45f, 0.3f, 1},  Color{0.5f, 0.32f, 0.5f, 1},
        Color{0.8f, 0.58f, 0.42f, 1},  Color{0.45f, 0.58f, 0.74f, 1}, Color{0.48f, 0.48f, 0.5f, 1},
        Color{0.5f, 0.26f, 0.3f, 1},   Color{0.72f, 0.68f, 0.6f, 1},  Color{0.22f, 0.38f, 0.42f, 1},
        Color{0.3f, 0.24f, 0.2f, 1},   Color{0.22f, 0.22f, 0.24f, 1}, Color{0.2f, 0.26f, 0.36f, 1},
        Color{0.4f, 0.33f, 0.26f, 1},  Color{0.64f, 0.64f, 0.66f, 1}};
    const std::array<Color, 5> skins{Color{0.93f, 0.76f, 0.62f, 1}, Color{0.78f, 0.57f, 0.42f, 1},
                                     Color{0.55f, 0.4f, 0.3f, 1},   Color{0.36f, 0.26f, 0.2f, 1},
                                     Color{0.97f, 0.84f, 0.74f, 1}};
    const std::array<Color, 5> hair{Color{0.08f, 0.07f, 0.06f, 1}, Color{0.25f, 0.18f, 0.13f, 1},
                                    Color{0.6f, 0.5f, 0.34f, 1},   Color{0.7f, 0.7f, 0.68f, 1},
                                    Color{0.15f, 0.12f, 0.1f, 1}};
    const Color32 seat{44, 58, 92, 255};
    auto pick = [](const auto& list, int slot, int salt) {
        return list[static_cast<size_t>(Hash01(slot, salt, 41u) * list.size()) % list.size()];
    };
    // The seats of the tread: a seat back and its shadow, under the dark gap between rows.
    for (int x = 0; x < w; ++x) {
        for (int y = CROWD_PEOPLE_ROWS; y < h; ++y) {
            const bool back = y == CROWD_PEOPLE_ROWS + 1 && x % CROWD_SLOT != CROWD_SLOT - 1;
            img.Set(x, y, back ? seat : Color32{20, 22, 27, 255});
        }
    }
    for (int slot = 0; slot < w / CROWD_SLOT; ++slot) {
        const int x0 = slot * CROWD_SLOT;
        if (Hash01(slot, 0, 41u) < 0.08f) {
            // An empty seat: its back shows where the shoulders would be.
            for (int y = 5; y < CROWD_PEOPLE_ROWS; ++y) {
                for (int x = x0 + 1; x < x0 + 7; ++x) {
                    img.Set(x, y, seat);
                }
            }
            continue;
        }
        const Color shirt = pick(clothes, slot, 1);
        const Color skin = pick(skins, slot, 2);
        const Color top = Hash01(slot, 5, 41u) < 0.15f ? pick(clothes, slot, 6) : pick(hair, slot, 3);
        // Heads a texel to either side or lower, so the row is not a fence of equal posts.
        const int shift = static_cast<int>(Hash01(slot, 4, 41u) * 3.0f) - 1;
        const int drop = Hash01(slot, 7, 41u) < 0.3f ? 1 : 0;
        for (int y = 4; y < CROWD_PEOPLE_ROWS; ++y) {
            const int inset = y == 4 ? 1 : 0;
            for (int x = x0 + inset; x < x0 + 7 - inset; ++x) {
                img.Set(x, y, Color32::FromColor(Scale(shirt, 0.88f + 0.12f * Hash01(x, y, 3u))));
            }
        }
        const int hx = x0 + 2 + shift;
        for (int y = drop; y < 4 + drop && y < 5; ++y) {
            for (int x = hx; x < hx + 3; ++x) {
                const bool crown = y == drop;
                img.Set(x, y, Color32::FromColor(crown ? top : skin));
            }
        }
    }
    return img;
}

/// Concrete with a faint grain.
Image ConcreteImage() {
    Image noise = ValueNoise(64, 4, 19u);
    Image img(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            int g = 150 + (noise.At(x, y).r - 128) / 5;
            img.Set(x, y,
                    Color32{static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(g),
                            static_cast<std::uint8_t>(g + 6), 255});
        }
    }
    return img;
}

struct StandShape {
    /// Start of the front wall, on the ground, at one end of the stand.
    Vector3 origin;
    /// Along the stand, and away from the pitch (both horizontal unit vectors).
    Vector3 along;
    Vector3 out;
    float length;
    int rows;
    float rowDepth = 0.85f;
    float rowRise = 0.45f;
    float frontWall = 1.6f;

    float Depth() const { return rows * rowDepth; }
    float Top() const { return frontWall + rows * rowRise; }
    Vector3 At(float a, float d, float h) const { return origin + along * a + out * d + Vector3(0, h, 0); }
};

/// Adds a quad facing `facing` whatever the corner order.
void FacingQuad(MeshBuilder& b, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, const Vector3& facing) {
    Vector3 n = Engine::Cross(p1 - p0, p2 - p0);
    if (Engine::Dot(n, facing) < 0.0f) {
        std::swap(p1, p3);
    }
    b.AddQuad(p0, p1, p2, p3);
}

/// The rows' shadow, for the shadow map alone: the front row's riser over the front wall, and
/// one slope from the front wall's top through the inner corner of every row. The slope lies
/// under every row, touching each only at its foot, so it shades none of them, while from the
/// sun the riser and the slope together stand out exactly as the rows do: what the stand casts
/// on the apron and the pitch is the rows' own shadow from two quads instead of two a row.
void AddRowsShadow(MeshBuilder& shade, const StandShape& s) {
    const float L = s.length;
    const float D = s.Depth();
    const float T = s.Top();
    shade.AddQuad(s.At(0, 0, s.frontWall), s.At(0, 0, s.frontWall + s.rowRise), s.At(L, 0, s.frontWall + s.rowRise),
                  s.At(L, 0, s.frontWall));
    shade.AddQuad(s.At(0, 0, s.frontWall), s.At(0, D, T), s.At(L, D, T), s.At(L, 0, s.frontWall));
}

void AddStand(MeshBuilder& crowd, MeshBuilder& concrete, const StandShape& s) {
    const Vector3 up(0, 1, 0);
    const float L = s.length;
    const float texels = static_cast<float>(CROWD_PEOPLE_ROWS + CROWD_SEAT_ROWS);
    const float people = static_cast<float>(CROWD_PEOPLE_ROWS) / texels;
    for (int i = 0; i < s.rows; ++i) {
        float d0 = i * s.rowDepth;
        float d1 = d0 + s.rowDepth;
        float h0 = s.frontWall + i * s.rowRise;
        float h1 = h0 + s.rowRise;
        // Every row starts at another seat of the texture, so rows do not line up in columns.
        const float offset = Hash01(i, s.rows, 77u);
        // The riser shows the row's people, heads at its top; the tread the seats behind them.
        crowd.SetUvRect(Engine::Vector4(offset, 1.0f - people, s.length / CROWD_SPAN, people));
        FacingQuad(crowd, s.At(0, d0, h0), s.At(0, d0, h1), s.At(L, d0, h1), s.At(L, d0, h0), -s.out);
        crowd.SetUvRect(Engine::Vector4(offset, 0.0f, s.length / CROWD_SPAN, 1.0f - people));
        FacingQuad(crowd, s.At(0, d0, h1), s.At(0, d1, h1), s.At(L, d1, h1), s.At(L, d0, h1), up);
    }
    const float D = s.Depth();
    const float T = s.Top();
    concrete.SetUvRect(Engine::Vector4(0, 0, L / 8.0f, s.frontWall / 8.0f));
    FacingQuad(concrete, s.At(0, 0, 0), s.At(0, 0, s.frontWall), s.At(L, 0, s.frontWall), s.At(L, 0, 0),
               -s.out);
    concrete.SetUvRect(Engine::Vector4(0, 0, L / 8.0f, T / 8.0f));
    FacingQuad(concrete, s.At(0, D, 0), s.At(0, D, T), s.At(L, D, T), s.At(L, D, 0), s.out);
    // A parapet along the back.
    FacingQuad(concrete, s.At(0, D - 0.3f, T), s.At(0, D - 0.3f, T + 1.1f), s.At(L, D - 0.3f, T + 1.1f),
               s.At(L, D - 0.3f, T), -s.out);
    FacingQuad(concrete, s.At(0, D - 0.3f, T + 1.1f), s.At(0, D, T + 1.1f), s.At(L, D, T + 1.1f),
               s.At(L, D - 0.3f, T + 1.1f), up);
    concrete.SetUvRect(Engine::Vector4(0, 0, D / 8.0f, T / 8.0f));
    for (float a : {0.0f, L}) {
        Vector3 facing = a == 0.0f ? -s.along : s.along;
        FacingQuad(concrete, s.At(a, 0, 0), s.At(a, 0, s.frontWall), s.At(a, D, T + 1.1f), s.At(a, D, 0),
                   facing);
    }
}

Object& AddMeshObject(const char* name, Object& parent, const MeshBuilder& b, std::shared_ptr<Material> m,
                      bool shadows) {
    Object& o = Object::Create(name, &parent);
    auto& r = o.AddComponent<Engine::MeshRenderer>(b.Build(), std::move(m));
    r.SetCastShadows(shadows);
    return o;
}

std::shared_ptr<Material> Lit(const char* name, const Color& c,
                              std::shared_ptr<Engine::Texture> tex = nullptr) {
    auto m = Material::Create(Engine::BuiltinShaders::LIT, name);
    m->SetColor("_Color", c);
    if (tex) {
        m->SetMainTexture(tex);
    }
    return m;
}

struct Sponsor {
    const char* text;
    Color background;
    Color lettering;
};

/// Invented sponsors in colours that belong to neither team.
const Sponsor SPONSORS[] = {
    {"HALVEX", Color{0.04f, 0.08f, 0.25f, 1}, Color{1, 1, 1, 1}},
    {"NORTHLINE RAIL", Color{0.9f, 0.9f, 0.92f, 1}, Color{0.1f, 0.2f, 0.45f, 1}},
    {"KICKBACK COLA", Color{0.08f, 0.08f, 0.09f, 1}, Color{0.85f, 0.85f, 0.9f, 1}},
    {"VELOCITY", Color{0.0f, 0.35f, 0.45f, 1}, Color{1, 1, 1, 1}},
    {"GOAL TV", Color{0.25f, 0.1f, 0.35f, 1}, Color{0.95f, 0.95f, 1, 1}},
    {"PITCHSIDE", Color{0.1f, 0.12f, 0.14f, 1}, Color{0.55f, 0.85f, 0.95f, 1}},
};

void AddBoards(Object& parent, const PitchDimensions& pitch) {
    RegisterMediaShaders();
    std::vector<std::shared_ptr<Material>> faces;
    for (const Sponsor& s : SPONSORS) {
        Engine::TextTextureDesc desc;
        desc.text = s.text;
        desc.resolution = 512;
        desc.scale = 0.115f;
        desc.color = Color{1, 1, 1, 1};
        auto m = Material::Create(MediaShaders::AD_BOARD, std::string("Board ") + s.text);
        m->SetColor("_Color", s.background);
        m->SetColor("_TextColor", s.lettering);
        m->SetTexture("_MainTex", Engine::TextTexture::Create(desc, &parent));
        faces.push_back(m);
    }
    const float L = pitch.length;
    const float W = pitch.width;
    const float height = 0.9f;
    const float boardLength = 6.0f;
    // The text texture's middle band, as wide as a board is long.
    const float band = 0.5f * height / boardLength;
    MeshBuilder backs("BoardBacks");
    std::vector<MeshBuilder> fronts(faces.size(), MeshBuilder("BoardFaces"));
    // A board centred on `centre` (on the ground) showing its face towards `facing`; the
    // sponsors take turns along each side.
    auto board = [&](const Vector3& centre, const Vector3& facing, int turn) {
        MeshBuilder& f = fronts[static_cast<size_t>(turn % static_cast<int>(fronts.size()))];
        const Vector3 up(0, height, 0);
        // Right as seen by someone looking at the face.
        Vector3 right = Engine::Normalized(Engine::Cross(Vector3(0, 1, 0), -facing)) * (boardLength * 0.5f);
        f.SetUvRect(Engine::Vector4(0, 0.5f - band, 1, 2.0f * band));
        f.AddQuad(centre - right, centre - right + up, centre + right + up, centre + right);
        Vector3 size = Engine::Vector3(std::fabs(right.x) * 2.0f, height, std::fabs(right.z) * 2.0f) +
                       Vector3(std::fabs(facing.x), 0, std::fabs(facing.z)) * 0.12f;
        backs.AddBox(centre - facing * 0.08f + up * 0.5f, size);
    };
    int turn = 0;
    for (float x = 2.0f + boardLength * 0.5f; x + boardLength * 0.5f <= L - 1.9f; x += boardLength, ++turn) {
        board(Vector3(x, 0, -4.5f), Vector3(0, 0, 1), turn);
        board(Vector3(x, 0, W + 4.5f), Vector3(0, 0, -1), turn);
    }
    turn = 0;
    for (float z : {5.0f, 11.0f, 17.0f, 43.0f, 49.0f, 55.0f}) {
        board(Vector3(-4.5f, 0, z), Vector3(1, 0, 0), turn);
        board(Vector3(L + 4.5f, 0, z), Vector3(-1, 0, 0), turn + 3);
        ++turn;
    }
    for (size_t i = 0; i < fronts.size(); ++i) {
        AddMeshObject("BoardFace", parent, fronts[i], faces[i], false);
    }
    AddMeshObject("BoardBacks", parent, backs, Lit("BoardBack", Color{0.12f, 0.12f, 0.13f, 1}), true);
}

} // namespace

Stadium BuildStadium(const PitchDimensions& pitch, Object* parent) {
    Stadium out;
    Object& root = Object::Create("Stadium", parent);
    out.root = &root;
    out.pitchCentre = Vector3(pitch.length * 0.5f, 0, pitch.width * 0.5f);
    const float L = pitch.length;
    const float W = pitch.width;

    // The ground beyond the grass, out to the fog.
    MeshBuilder ground("Surroundings");
    ground.AddQuad(
        Vector3(L * 0.5f - 500, -0.03f, W * 0.5f - 500), Vector3(L * 0.5f - 500, -0.03f, W * 0.5f + 500),
        Vector3(L * 0.5f + 500, -0.03f, W * 0.5f + 500), Vector3(L * 0.5f + 500, -0.03f, W * 0.5f - 500));
    // Most of it lies behind the stands, and sorted by its middle it would be drawn before
    // them and shaded there for nothing: drawn after the rest of the opaque queue, it is
    // shaded only where it shows.
    auto surroundings = Lit("Surroundings", Color{0.2f, 0.27f, 0.2f, 1});
    surroundings->SetRenderQueue(Engine::OPAQUE_QUEUE + 100);
    AddMeshObject("Surroundings", root, ground, surroundings, false);
    // A concrete apron between the grass and the stands.
    MeshBuilder apron("Apron");
    const float r = pitch.runOff;
    const float gap = 13.0f;
    auto strip = [&](float x0, float z0, float x1, float z1) {
        apron.AddQuad(Vector3(x0, -0.01f, z0), Vector3(x0, -0.01f, z1), Vector3(x1, -0.01f, z1),
                      Vector3(x1, -0.01f, z0));
    };
    strip(-gap, -gap, L + gap, -r);
    strip(-gap, W + r, L + gap, W + gap);
    strip(-gap, -r, -r, W + r);
    strip(L + r, -r, L + gap, W + r);
    AddMeshObject("Apron", root, apron, Lit("Apron", Color{0.34f, 0.35f, 0.36f, 1}), false);

    AddBoards(root, pitch);

    auto crowdTexture = Engine::Texture::Create(CrowdImage(), Engine::TextureWrap::Repeat,
                                                Engine::TextureFilter::Trilinear, "Crowd");
    auto concreteTexture = Engine::Texture::Create(ConcreteImage(), Engine::TextureWrap::Repeat,
                                                   Engine::TextureFilter::Trilinear, "Concrete");
    MeshBuilder crowd("Crowd");
    MeshBuilder concrete("Concrete");
    MeshBuilder rowsShadow("RowsShadow");
    const Vector3 X(1, 0, 0);
    const Vector3 Z(0, 0, 1);
    StandShape far{Vector3(-gap - 20, 0, W + gap), X, Z, L + 2 * gap + 40, 30};
    StandShape near{Vector3(L + gap + 20, 0, -gap), -X, -Z, L + 2 * gap + 40, 18};
    StandShape left{Vector3(-gap, 0, -gap), Z, -X, W + 2 * gap, 22};
    StandShape right{Vector3(L + gap, 0, W + gap), -Z, X, W + 2 * gap, 22};
    for (const StandShape* s : {&far, &near, &left, &right}) {
        AddStand(crowd, concrete, *s);
        AddRowsShadow(rowsShadow, *s);
    }
    // The stands shade the apron, and the pitch when the sun is low. The rows themselves cast
    // nothing: open and long, they were the dearest caster of all (both windings, row by row
    // across the whole map); two quads a stand cast their shadow instead (AddRowsShadow), and
    // all that is lost is the thin shadow of each row on the seats behind it in a stand with
    // its back to the sun.
    AddMeshObject("Crowd", root, crowd, Lit("Crowd", Color{1, 1, 1, 1}, crowdTexture), false);
    AddMeshObject("RowsShadow", root, rowsShadow, Lit("RowsShadow", Color{1, 1, 1, 1}), true)
        .GetComponent<Engine::MeshRenderer>()
        ->SetShadowsOnly(true);
    AddMeshObject("Stands", root, concrete, Lit("Concrete", Color{0.85f, 0.85f, 0.88f, 1}, concreteTexture),
                  true);

    // A roof over the far stand on columns, rising towards the pitch.
    MeshBuilder roof("Roof");
    const float backZ = W + gap + far.Depth();
    const float backY = far.Top() + 5.0f;
    const float frontZ = W + gap + 2.0f;
    const float frontY = far.Top() + 8.5f;
    const float x0 = -gap - 20;
    const float x1 = L + gap + 20;
    FacingQuad(roof, Vector3(x0, backY, backZ), Vector3(x0, frontY, frontZ), Vector3(x1, frontY, frontZ),
               Vector3(x1, backY, backZ), Vector3(0, -1, -0.3f));
    FacingQuad(roof, Vector3(x0, backY + 0.4f, backZ), Vector3(x0, frontY + 0.4f, frontZ),
               Vector3(x1, frontY + 0.4f, frontZ), Vector3(x1, backY + 0.4f, backZ), Vector3(0, 1, 0.3f));
    for (float x = x0 + 6; x < x1; x += 18.0f) {
        roof.AddBox(Vector3(x, backY * 0.5f, backZ + 0.6f), Vector3(0.7f, backY, 0.7f));
    }
    AddMeshObject("Roof", root, roof, Lit("Roof", Color{0.3f, 0.32f, 0.36f, 1}), true);
    // The roof's front edge carries the stadium's name.
    {
        Engine::TextTextureDesc desc;
        desc.text = "HALVEX PARK";
        desc.resolution = 512;
        desc.scale = 0.09f;
        auto fascia = Material::Create(MediaShaders::AD_BOARD, "Fascia");
        fascia->SetColor("_Color", Color{0.82f, 0.83f, 0.86f, 1});
        fascia->SetColor("_TextColor", Color{0.08f, 0.12f, 0.3f, 1});
        fascia->SetFloat("_Glow", 0.1f);
        fascia->SetTexture("_MainTex", Engine::TextTexture::Create(desc, &root));
        MeshBuilder edge("Fascia");
        const float h = 1.6f;
        const float span = 60.0f;
        edge.SetUvRect(Engine::Vector4(0, 0.5f - 0.5f * h / span, 1, h / span));
        FacingQuad(edge, Vector3(L * 0.5f - span * 0.5f, frontY - h, frontZ - 0.05f),
                   Vector3(L * 0.5f - span * 0.5f, frontY + 0.2f, frontZ - 0.05f),
                   Vector3(L * 0.5f + span * 0.5f, frontY + 0.2f, frontZ - 0.05f),
                   Vector3(L * 0.5f + span * 0.5f, frontY - h, frontZ - 0.05f), -Z);
        AddMeshObject("Fascia", root, edge, fascia, false);
        MeshBuilder band("FasciaBand");
        band.AddBox(Vector3((x0 + x1) * 0.5f, frontY - 0.7f, frontZ + 0.1f), Vector3(x1 - x0, 1.8f, 0.25f));
        AddMeshObject("FasciaBand", root, band, Lit("FasciaBand", Color{0.55f, 0.57f, 0.62f, 1}), true);
    }

    // Floodlight towers at the corners, their lamp banks turned to the pitch.
    out.lampMaterial = Lit("Lamps", Color{0.85f, 0.86f, 0.8f, 1});
    out.lampMaterial->SetColor("_EmissionColor", Color{0, 0, 0, 1});
    auto steel = Lit("Steel", Color{0.48f, 0.5f, 0.54f, 1});
    steel->SetFloat("_Specular", 0.25f);
    const float towerHeight = 44.0f;
    const Vector3 centre(L * 0.5f, 0, W * 0.5f);
    // Beyond the ends of the long stands and the sides of the end stands.
    const float ox = L * 0.5f + gap + 24.0f;
    const float oz = W * 0.5f + gap + 10.0f;
    int index = 0;
    for (Vector3 base : {centre + Vector3(-ox, 0, -oz), centre + Vector3(ox, 0, -oz),
                         centre + Vector3(-ox, 0, oz), centre + Vector3(ox, 0, oz)}) {
        Object& tower = Object::Create("Floodlight" + std::to_string(index++), &root);
        tower.GetTransform().SetPosition(base);
        MeshBuilder pylon("Pylon");
        pylon.AddCylinder(Vector3(0.0f), Vector3(0, towerHeight, 0), 0.9f, 0.45f, 8, true, false);
        AddMeshObject("Pylon", tower, pylon, steel, true);

        Object& bank = Object::Create("LampBank", &tower);
        bank.GetTransform().SetLocalPosition(Vector3(0, towerHeight + 1.5f, 0));
        Vector3 aim = centre - (base + Vector3(0, towerHeight, 0));
        bank.GetTransform().SetRotation(Engine::LookRotation(aim));
        MeshBuilder frame("LampFrame");
        frame.AddBox(Vector3(0, 0, -0.35f), Vector3(8.0f, 4.5f, 0.5f));
        AddMeshObject("Frame", bank, frame, steel, true);
        MeshBuilder lamps("Lamps");
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 6; ++col) {
                Vector3 c(-3.25f + col * 1.3f, -1.4f + row * 1.4f, 0.0f);
                lamps.AddQuad(c + Vector3(0.55f, -0.55f, 0), c + Vector3(0.55f, 0.55f, 0),
                              c + Vector3(-0.55f, 0.55f, 0), c + Vector3(-0.55f, -0.55f, 0));
            }
        }
        AddMeshObject("Lamps", bank, lamps, out.lampMaterial, false);
        out.lampBanks.push_back(&bank);
    }
    return out;
}

} // namespace Halvex::Content
