/*
 * Draws the score strip in the top left corner of the screen, as flat quads seen by an
 * orthographic camera of their own. Build creates the camera, the quads and one texture per clock
 * character, then fills and places them once. After that every late update polls the match manager
 * through Refresh, which compares team names, score and clock with what is already shown and
 * touches only what differs. Layout turns screen pixels into the board's world units and runs
 * again only when the screen size changes. Elements created later in the life of the board would
 * need both steps.
 */
#include "content/match/MatchScoreboard.h"

#include "presentation/graphics/KitColors.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/TextTexture.h"
#include "framework/database/KitEntry.h"
#include "framework/database/TeamEntry.h"
#include "match/GameTeam.h"
#include "match/MatchManager.h"

#include <algorithm>
#include <cmath>

namespace Halvex::Content {

namespace {

using Engine::Color;
using Engine::Vector3;

/// World units per screen pixel of the board's camera: small, so the board sits within a few
/// units of its camera and no fog reaches it.
constexpr float UNIT = 0.01f;
/// Far below the stadium, out of every light's and every other camera's way.
const Vector3 BOARD_PLACE{0.0f, -500.0f, 0.0f};
/// Drawn after the main camera.
constexpr float BOARD_CAMERA_DEPTH = 10.0f;

// The layout at a 720-pixel-high screen (pixels); larger screens scale it up.
constexpr float REFERENCE_HEIGHT = 720.0f;
// Below 432 pixels of screen height (720 * 0.6) the board stops shrinking.
constexpr float MIN_SCALE = 0.6f;
constexpr float MARGIN = 18.0f;
constexpr float ROW = 34.0f;
// The widths from here on are laid side by side: swatch, name, score, name, swatch, clock.
// Together they take 7 + 170 + 74 + 170 + 7 + 86 = 514 pixels at the reference height.
constexpr float SWATCH = 7.0f;
constexpr float NAME = 170.0f;
constexpr float SCORE = 74.0f;
constexpr float CLOCK = 86.0f;
/// Advances of a digit and of the colon in the clock (shares of the row's height) at the
/// glyphs' size below.
constexpr float DIGIT_ADVANCE = 0.5f;
constexpr float COLON_ADVANCE = 0.3f;
constexpr float GLYPH_SCALE = 0.7f;
constexpr int GLYPH_RESOLUTION = 64;

// Text textures: the names and the score fill their boxes' shape.
constexpr int NAME_TEXTURE_WIDTH = 500;
// The 500 x 100 texture has the 5:1 shape of the 170 x 34 name box, so letters are not stretched.
// Change the two together; the score's 218 x 100 follows its 74 x 34 box in the same way.
constexpr int NAME_TEXTURE_HEIGHT = 100;
constexpr int SCORE_TEXTURE_WIDTH = 218;
constexpr int SCORE_TEXTURE_HEIGHT = 100;

const Color PANEL_COLOR{0.05f, 0.07f, 0.11f, 0.82f};
const Color SCORE_BOX_COLOR{0.95f, 0.95f, 0.95f, 0.95f};
const Color SCORE_TEXT_COLOR{0.06f, 0.07f, 0.12f, 1};
const Color CLOCK_BOX_COLOR{0.72f, 0.08f, 0.14f, 0.92f};
const Color TEXT_COLOR{1, 1, 1, 1};
const Color NO_KIT_COLOR{0.5f, 0.5f, 0.5f, 1};

// One mesh, built on the first call and shared by every element. Its lower left corner is the
// origin and its sides are 1 long, so an element's position is its corner and its scale is its
// size.
std::shared_ptr<Engine::Mesh> UnitQuad() {
    static std::shared_ptr<Engine::Mesh> quad = [] {
        Engine::MeshBuilder b("ScoreboardQuad");
        b.AddQuad(Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(1, 0, 0));
        return b.Build();
    }();
    return quad;
}

// Empty for a missing side or a side without a team, which Refresh then treats like any other
// name.
std::string TeamNameOf(const MatchEngine::GameTeam* side) {
    if (side == nullptr || !side->teamEntry) {
        return {};
    }
    return Engine::ToUpperInvariant(side->teamEntry->TeamName);
}

Color ShirtOf(const MatchEngine::GameTeam* side) {
    const Database::KitEntry* kit = side != nullptr ? Graphics::WornKit(*side) : nullptr;
    return kit != nullptr ? kit->Color1 : NO_KIT_COLOR;
}

/// Places `element` at (left, top) with size (w, h), screen pixels from the top-left corner.
void Place(Engine::Object* element, float screenWidth, float screenHeight, float left, float top, float w,
           float h) {
    // An element whose object is gone is skipped, so Layout needs no checks of its own.
    if (element == nullptr) {
        return;
    }
    Engine::Transform& t = element->GetTransform();
    // The depth given by MakeElement is kept, since it decides what is drawn over what.
    const float depth = t.LocalPosition().z;
    // The camera looks at the screen's centre with y upwards, so the top-left offset is shifted by
    // half the screen and y is flipped; h comes off because the quad hangs from its lower corner.
    // On 1280 x 720, left 18, top 18 and height 34 give (-6.22, 3.08).
    t.SetLocalPosition(
        Vector3((left - screenWidth * 0.5f) * UNIT, (screenHeight * 0.5f - top - h) * UNIT, depth));
    t.SetLocalScale(Vector3(w * UNIT, h * UNIT, 1.0f));
}

} // namespace

MatchScoreboard& MatchScoreboard::Build(MatchEngine::MatchManager& manager) {
    Engine::Object& root = Engine::Object::Create("MatchScoreboard");
    root.GetTransform().SetPosition(BOARD_PLACE);
    auto& board = root.AddComponent<MatchScoreboard>();
    board.manager_ = Engine::Ref<MatchEngine::MatchManager>(&manager);

    // A negative index for an unknown layer becomes 0, because it is used as a shift count below.
    // MakeElement falls back the same way, so the quads stay on the layer this camera draws.
    const int ui = std::max(0, Engine::Physics::LayerIndex("UI"));
    const std::uint32_t uiMask = 1u << ui;
    // Only the camera that is the main one at this moment stops drawing the layer, so it has to
    // exist before the board is built.
    if (Engine::Camera* main = Engine::Camera::Main()) {
        main->SetCullingMask(main->CullingMask() & ~uiMask);
    }
    Engine::Object& cameraObject = Engine::Object::Create("ScoreboardCamera", &root);
    cameraObject.GetTransform().SetLocalPosition(Vector3(0.0f, 0.0f, -1.0f));
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetClipPlanes(0.01f, 10.0f);
    // Clearing depth alone keeps the picture already drawn and lays the board over it.
    camera.SetClearMode(Engine::CameraClear::DepthOnly);
    camera.SetCullingMask(uiMask);
    camera.SetDepth(BOARD_CAMERA_DEPTH);
    board.camera_ = Engine::Ref<Engine::Camera>(&camera);

    // Nearer elements are drawn over farther ones: the panel, then the boxes, then the text.
    board.panel_ = board.MakeElement("Panel", PANEL_COLOR, 0.6f);
    board.homeSwatch_ = board.MakeElement("HomeSwatch", NO_KIT_COLOR, 0.5f);
    board.awaySwatch_ = board.MakeElement("AwaySwatch", NO_KIT_COLOR, 0.5f);
    board.scoreBox_ = board.MakeElement("ScoreBox", SCORE_BOX_COLOR, 0.5f);
    board.clockBox_ = board.MakeElement("ClockBox", CLOCK_BOX_COLOR, 0.5f);
    board.homeName_ = board.MakeElement("HomeName", TEXT_COLOR, 0.4f);
    board.awayName_ = board.MakeElement("AwayName", TEXT_COLOR, 0.4f);
    board.score_ = board.MakeElement("Score", SCORE_TEXT_COLOR, 0.4f);
    for (std::size_t i = 0; i < board.clockGlyphs_.size(); ++i) {
        board.clockGlyphs_[i] = board.MakeElement("ClockGlyph", TEXT_COLOR, 0.4f);
    }
    // The position in this list is the glyph's index in Refresh: a digit sits at its own value and
    // the colon at 10.
    const char* glyphText[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":"};
    for (std::size_t i = 0; i < board.glyphs_.size(); ++i) {
        Engine::TextTextureDesc desc;
        desc.text = glyphText[i];
        desc.scale = GLYPH_SCALE;
        desc.resolution = GLYPH_RESOLUTION;
        board.glyphs_[i] = Engine::TextTexture::Create(desc, &root);
    }
    // Refresh needs the elements and glyph textures made above, and Layout needs the camera
    // reference and the elements.
    board.Refresh();
    board.Layout(Engine::Screen::Width(), Engine::Screen::Height());
    return board;
}

MatchScoreboard::Element MatchScoreboard::MakeElement(const char* name, const Color& color, float depth) {
    Engine::Object& o = Engine::Object::Create(name, &GetObject());
    o.SetLayer(std::max(0, Engine::Physics::LayerIndex("UI")));
    o.GetTransform().SetLocalPosition(Vector3(0.0f, 0.0f, depth));
    // Each element gets its own material, so a colour or texture set on one does not show on the
    // others, although they share the mesh.
    auto material =
        Engine::Material::Create(Engine::BuiltinShaders::UNLIT_TRANSPARENT, std::string("Scoreboard") + name);
    material->SetColor("_Color", color);
    auto& renderer = o.AddComponent<Engine::MeshRenderer>(UnitQuad(), material);
    renderer.SetCastShadows(false);
    renderer.SetReceiveShadows(false);
    return Element{Engine::Ref<Engine::Object>(&o), std::move(material)};
}

std::string MatchScoreboard::ClockOf(float minutes) {
    // A clock that is not finite or is below zero reads 00:00.
    if (!Engine::IsFinite(minutes) || minutes < 0.0f) {
        minutes = 0.0f;
    }
    // Fractions of a second are dropped, and the cap at 99:59 keeps the minutes to two digits.
    // 23.5 minutes make 1410 seconds, shown as 23:30.
    const int total = std::min(static_cast<int>(minutes * 60.0f), 99 * 60 + 59);
    const int m = total / 60;
    const int s = total % 60;
    std::string out = "00:00";
    out[0] = static_cast<char>('0' + m / 10);
    out[1] = static_cast<char>('0' + m % 10);
    out[3] = static_cast<char>('0' + s / 10);
    out[4] = static_cast<char>('0' + s % 10);
    return out;
}

// Built from the strings last put on the board, not from the manager, so it tells what is shown,
// such as "HOME 2-1 AWAY" for sides of those names.
std::string MatchScoreboard::ScoreLine() const {
    return homeShown_ + " " + scoreShown_ + " " + awayShown_;
}

void MatchScoreboard::SetText(Element& element, Engine::Owned<Engine::RenderTexture>& texture,
                              const std::string& text, int width, int height) {
    // The previous texture is let go first, so each text member holds one texture at a time
    // however often the text changes.
    texture.Release();
    Engine::TextTextureDesc desc;
    desc.text = text;
    desc.resolution = width;
    desc.height = height;
    desc.scale = 0.5f;
    texture = Engine::TextTexture::Create(desc, &GetObject());
    if (element.material) {
        element.material->SetMainTexture(texture);
    }
}

void MatchScoreboard::Refresh() {
    const MatchEngine::MatchManager* m = manager_.Get();
    const MatchEngine::GameTeam* home = m != nullptr ? m->GameTeam1.Get() : nullptr;
    const MatchEngine::GameTeam* away = m != nullptr ? m->GameTeam2.Get() : nullptr;
    const std::string homeName = TeamNameOf(home);
    const std::string awayName = TeamNameOf(away);
    // Making a text texture is kept to real changes, as this runs every late update. The swatch is
    // coloured in the same step, so the side's kit must be known by the time its name first
    // appears.
    if (homeName != homeShown_) {
        homeShown_ = homeName;
        SetText(homeName_, homeNameTexture_, homeName, NAME_TEXTURE_WIDTH, NAME_TEXTURE_HEIGHT);
        homeSwatch_.material->SetColor("_Color", ShirtOf(home));
    }
    if (awayName != awayShown_) {
        awayShown_ = awayName;
        SetText(awayName_, awayNameTexture_, awayName, NAME_TEXTURE_WIDTH, NAME_TEXTURE_HEIGHT);
        awaySwatch_.material->SetColor("_Color", ShirtOf(away));
    }
    const std::string score = m != nullptr
                                  ? std::to_string(m->homeTeamScore) + "-" + std::to_string(m->awayTeamScore)
                                  : std::string("0-0");
    if (score != scoreShown_) {
        scoreShown_ = score;
        SetText(score_, scoreTexture_, score, SCORE_TEXTURE_WIDTH, SCORE_TEXTURE_HEIGHT);
    }
    // The clock changes far more often than the names or score, so it makes no textures: the ready
    // glyphs are assigned to the five places of the text. In "23:30" the third place takes glyph
    // 10.
    const std::string clock = ClockOf(m != nullptr ? m->minutes() : 0.0f);
    if (clock != clock_) {
        clock_ = clock;
        for (std::size_t i = 0; i < clockGlyphs_.size() && i < clock.size(); ++i) {
            const int glyph = clock[i] == ':' ? 10 : clock[i] - '0';
            clockGlyphs_[i].material->SetMainTexture(glyphs_[static_cast<std::size_t>(glyph)]);
        }
    }
}

void MatchScoreboard::Layout(int width, int height) {
    // Remembered for OnLateUpdate, which compares the screen with this size.
    laidOutWidth_ = width;
    laidOutHeight_ = height;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (Engine::Camera* camera = camera_.Get()) {
        // Half the screen height in world units, 3.6 for 720 pixels, which makes one UNIT cover
        // exactly one pixel.
        camera->SetOrthographicSize(h * 0.5f * UNIT);
    }
    const float s = std::max(MIN_SCALE, h / REFERENCE_HEIGHT);
    const float top = MARGIN * s;
    const float row = ROW * s;
    float x = MARGIN * s;
    const float boardLeft = x;
    Place(homeSwatch_.object.Get(), w, h, x, top, SWATCH * s, row);
    x += SWATCH * s;
    Place(homeName_.object.Get(), w, h, x, top, NAME * s, row);
    x += NAME * s;
    Place(scoreBox_.object.Get(), w, h, x, top, SCORE * s, row);
    // The same rectangle as its box; the smaller depth puts the digits in front.
    Place(score_.object.Get(), w, h, x, top, SCORE * s, row);
    x += SCORE * s;
    Place(awayName_.object.Get(), w, h, x, top, NAME * s, row);
    x += NAME * s;
    Place(awaySwatch_.object.Get(), w, h, x, top, SWATCH * s, row);
    x += SWATCH * s;
    // Placed after both teams because its width is the distance x has moved: 428 pixels at scale
    // 1. The clock box starts where the panel ends.
    Place(panel_.object.Get(), w, h, boardLeft, top, x - boardLeft, row);
    Place(clockBox_.object.Get(), w, h, x, top, CLOCK * s, row);
    // The clock's glyphs are squares of the row's height, centred on their advances.
    const float clockWidth = row * (4.0f * DIGIT_ADVANCE + COLON_ADVANCE);
    // Centres the text in its box: at scale 1 the advances sum to 34 * 2.3 = 78.2 pixels, leaving
    // 3.9 on either side of 86.
    float g = x + (CLOCK * s - clockWidth) * 0.5f;
    for (std::size_t i = 0; i < clockGlyphs_.size(); ++i) {
        const float advance = row * (i == 2 ? COLON_ADVANCE : DIGIT_ADVANCE);
        // A square is wider than its advance, so neighbouring squares overlap; only the advance
        // moves g on. Index 2 is the colon's place in the text from ClockOf.
        Place(clockGlyphs_[i].object.Get(), w, h, g + advance * 0.5f - row * 0.5f, top, row, row);
        g += advance;
    }
}

void MatchScoreboard::OnLateUpdate() {
    Refresh();
    const int width = Engine::Screen::Width();
    const int height = Engine::Screen::Height();
    // New text does not call for a layout, because the boxes have fixed widths.
    if (width != laidOutWidth_ || height != laidOutHeight_) {
        Layout(width, height);
    }
}

} // namespace Halvex::Content
