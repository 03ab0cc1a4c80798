#pragma once
/// What a UI canvas hands the render backends: one vertex and index buffer for the whole
/// canvas and the commands that draw runs of it, one per texture and clip rectangle, in
/// painter's order. The gui module builds it (only when the canvas's graphics change); the
/// OpenGL backend draws it after the cameras, the null backend records it. Each element's
/// own record (rect, colour, text, texture) rides along so headless tests can read what a
/// screen shows.

#include "engine/core/MathTypes.h"
#include "engine/render/TextureRef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Material;
class World;

/// A vertex of the UI: position in screen pixels (origin bottom-left) for screen-space canvases,
/// in world units for world-space ones; uv in the texture's coordinates (0, 0 bottom-left);
/// colour as 8-bit straight-alpha RGBA.
struct UiVertex {
    Vector2 position{0.0f};
    Vector2 uv{0.0f};
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
};

/// A clip rectangle in screen pixels (origin bottom-left); `enabled` false draws unclipped.
struct UiClipRect {
    bool enabled = false;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const UiClipRect&, const UiClipRect&) = default;
};

/// A run of triangles with one texture and one clip rectangle.
struct UiDrawCommand {
    /// Empty: plain white (the vertex colours alone).
    TextureRef texture;
    UiClipRect clip;
    /// The graphic asked for a texture: if `texture` reads empty (a released render target)
    /// the run is skipped instead of drawn white.
    bool wantsTexture = false;
    /// Plain colour at full alpha: drawn without blending.
    bool opaque = false;
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

/// One graphic as drawn, for records and tests.
struct UiDrawElement {
    /// "Image", "RawImage", "Text", or another graphic's type name.
    std::string kind;
    /// The name of the graphic's object.
    std::string object;
    /// The graphic's rect in screen pixels (origin bottom-left) for screen-space canvases,
    /// its axis-aligned bounds in world units for world-space ones.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    /// The colour drawn (with the canvas groups' alpha applied).
    Color color;
    /// Texts only: the string drawn.
    std::string text;
    /// The texture's name (a render target: "RenderTexture"), or "" for plain colour.
    std::string texture;
    /// The material the graphic asked for, if any (not owned).
    const Material* material = nullptr;
    UiClipRect clip;
    /// Index of the first command holding this element's triangles.
    int command = 0;
};

struct UiDrawList {
    std::string canvas;
    int sortOrder = 0;
    /// True: positions are world units, drawn through `viewProjection`; false: screen pixels.
    bool worldSpace = false;
    Matrix4 viewProjection{1.0f};
    /// Grows with every rebuild (backends re-upload the buffers when it changes).
    std::uint64_t version = 0;
    /// Identity of the canvas (stable while it lives), for backends that keep buffers per list.
    std::uint64_t id = 0;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    std::vector<UiDrawElement> elements;
};

namespace Detail {

/// Where the render system finds the UI canvases of a world each frame (the gui module
/// installs one per world; none: no UI is drawn).
class UiDrawSource {
public:
    virtual ~UiDrawSource() = default;
    /// Appends the draw lists of the world's visible canvases, in drawing order (lowest sort
    /// order first). `screenWidth` × `screenHeight` is the size they are drawn at.
    virtual void CollectDrawLists(int screenWidth, int screenHeight, std::vector<const UiDrawList*>& out) = 0;
};

void SetUiDrawSource(const World* world, UiDrawSource* source);
UiDrawSource* GetUiDrawSource(const World* world);

} // namespace Detail
} // namespace Engine
