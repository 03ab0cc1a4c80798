#pragma once

#include "engine/core/MathTypes.h"
#include "engine/render/Owned.h"
#include "engine/render/RenderTexture.h"
#include "framework/utilities/SceneObjectSingleton.h"

#include <string>

namespace Engine {
class Object;
}

namespace Halvex::Graphics {

/// Renders a short text (a shirt number, a name) into a new square texture for a player's
/// materials. The text is centred on a transparent background; `size` is the text's scale,
/// where 1 makes glyphs GLYPH_HEIGHT_PER_SIZE of the texture's height (a line too wide is
/// shrunk to fit).
class TextCreator : public Utilities::SceneObjectSingleton<TextCreator> {
public:
    static constexpr int DEFAULT_RESOLUTION = 256;
    static constexpr float GLYPH_HEIGHT_PER_SIZE = 0.27f;

    /// Width and height of the textures, pixels.
    int resolution = DEFAULT_RESOLUTION;

    /// A new resolution² RGBA8 texture (no depth, wrap repeat) with `text` drawn in `color`,
    /// owned by `owner`: it goes when `owner` is destroyed or when released. Every call makes
    /// a new texture.
    Engine::Owned<Engine::RenderTexture> Render(const std::string& text, const Engine::Color& color,
                                                float size, Engine::Object* owner) const;

    /// The same through the scene's creator, or at the default resolution when there is none.
    static Engine::Owned<Engine::RenderTexture>
    RenderText(const std::string& text, const Engine::Color& color, float size, Engine::Object* owner);
};

} // namespace Halvex::Graphics
