#pragma once
/// Shows one kit on a set of images: one material for all of them, drawn from the kit's
/// picture.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/TextureRef.h"

#include <memory>
#include <vector>

namespace Engine {
class Texture;
namespace Gui {
class Image;
}
} // namespace Engine
namespace Halvex::Database {
class KitEntry;
}

namespace Halvex::UI::KitRenderer {

class KitSolver : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Gui::Image>> kitImages;

    /// One new material of the large kit asset with `maskTexture`, on every image.
    void SetKit(Engine::TextureRef maskTexture);

    /// The picture of `kit` for the kit images: the shirt of its preview pattern in its two
    /// colours (null without a picture for that pattern).
    static std::shared_ptr<Engine::Texture> KitPicture(const Database::KitEntry& kit);
};

} // namespace Halvex::UI::KitRenderer
