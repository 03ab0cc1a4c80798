#pragma once
/// A simple stadium round a pitch: advertising boards, four stands of stepped rows with a
/// crowd, a roof over the far stand, floodlight towers at the corners and the ground beyond.

#include "content/media/PitchMedia.h"

#include <memory>
#include <vector>

namespace Engine {
class Material;
class Object;
} // namespace Engine

namespace Halvex::Content {

struct Stadium {
    Engine::Object* root = nullptr;
    /// The lamp banks on top of the towers, each facing the pitch (their forward).
    std::vector<Engine::Object*> lampBanks;
    /// The lamps' faces: lit at night through the _EMISSION keyword.
    std::shared_ptr<Engine::Material> lampMaterial;
    /// The centre spot of the pitch it was built round.
    Engine::Vector3 pitchCentre{0.0f};
};

Stadium BuildStadium(const PitchDimensions& pitch, Engine::Object* parent);

} // namespace Halvex::Content
