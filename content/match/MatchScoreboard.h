#pragma once
/// The score and the clock of the match in the top-left corner of the screen, the way a
/// television picture shows them: both teams' names beside a swatch of the shirt each wears,
/// the score between them, and the match clock (minutes:seconds of match time).
///
/// There is no UI toolkit yet, so the board is drawn with the render engine alone: quads on the
/// "UI" layer seen by an orthographic camera of its own, drawn over the main camera (which
/// stops drawing that layer), sized in screen pixels and laid out again when the screen's size
/// changes. Names and score are text textures, made again only when they change; the clock
/// puts ready-made digit textures on its five places, so a running clock makes no texture.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Owned.h"
#include "engine/render/RenderTexture.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Camera;
class Material;
class Object;
} // namespace Engine
namespace Halvex::MatchEngine {
class MatchManager;
}

namespace Halvex::Content {

class MatchScoreboard : public Engine::Component {
public:
    /// Builds the board as a new root object of the active scene, reading `manager` every frame.
    static MatchScoreboard& Build(MatchEngine::MatchManager& manager);

    /// "HOME 1-0 AWAY" and "45:30" as shown now (empty names before a match is built).
    std::string ScoreLine() const;
    const std::string& ClockText() const { return clock_; }
    /// The board's camera.
    Engine::Camera* BoardCamera() const { return camera_.Get(); }

    /// The clock text of `minutes` of match time: minutes and sixtieths of a minute, two digits
    /// each at least ("{0:00}:{1:00}"); 45.5 reads "45:30". Clocks past 99:59 read 99:59.
    static std::string ClockOf(float minutes);

protected:
    void OnLateUpdate() override;

private:
    struct Element {
        Engine::Ref<Engine::Object> object;
        std::shared_ptr<Engine::Material> material;
    };
    Element MakeElement(const char* name, const Engine::Color& color, float depth);
    void Refresh();
    void Layout(int width, int height);
    void SetText(Element& element, Engine::Owned<Engine::RenderTexture>& texture, const std::string& text,
                 int width, int height);

    Engine::Ref<MatchEngine::MatchManager> manager_;
    Engine::Ref<Engine::Camera> camera_;
    Element panel_, homeSwatch_, awaySwatch_, homeName_, awayName_, score_, scoreBox_, clockBox_;
    std::array<Element, 5> clockGlyphs_;
    Engine::Owned<Engine::RenderTexture> homeNameTexture_, awayNameTexture_, scoreTexture_;
    /// "0".."9" then ":".
    std::array<Engine::Owned<Engine::RenderTexture>, 11> glyphs_;
    std::string homeShown_, awayShown_, scoreShown_, clock_;
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;
};

} // namespace Halvex::Content
