/*
 * Turns a text, a colour and a size into a new texture. Both public entry points end in one helper
 * and differ only in the resolution they hand it.
 */
#include "presentation/graphics/TextCreator.h"

#include "engine/core/Math.h"
#include "engine/render/TextTexture.h"

namespace Halvex::Graphics {

namespace {

Engine::Owned<Engine::RenderTexture> Draw(const std::string& text, const Engine::Color& color, float size,
                                          int resolution, Engine::Object* owner) {
    Engine::TextTextureDesc desc;
    desc.text = text;
    desc.color = color;
    // A NaN or infinite size counts as 0, which the clamp below raises to 0.01. Size 1 gives 0.27;
    // size 4 gives 1.08, which is cut to 1.
    const float scale = Engine::IsFinite(size) ? size * TextCreator::GLYPH_HEIGHT_PER_SIZE : 0.0f;
    desc.scale = Engine::Clamp(scale, 0.01f, 1.0f);
    // A zero or negative resolution falls back to 256.
    desc.resolution = resolution > 0 ? resolution : TextCreator::DEFAULT_RESOLUTION;
    return Engine::TextTexture::Create(desc, owner);
}

} // namespace

Engine::Owned<Engine::RenderTexture> TextCreator::Render(const std::string& text, const Engine::Color& color,
                                                         float size, Engine::Object* owner) const {
    return Draw(text, color, size, resolution, owner);
}

Engine::Owned<Engine::RenderTexture> TextCreator::RenderText(const std::string& text,
                                                             const Engine::Color& color, float size,
                                                             Engine::Object* owner) {
    if (const TextCreator* creator = Current()) {
        return creator->Render(text, color, size, owner);
    }
    return Draw(text, color, size, DEFAULT_RESOLUTION, owner);
}

} // namespace Halvex::Graphics
