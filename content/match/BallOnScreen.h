#pragma once
/// Keeps the drawn ball and its shadow at least a few pixels across, however far the camera is:
/// from the broadcast rail a true-size ball on the far side is under two pixels and vanishes
/// between frames. Only the drawing grows; the ball's body keeps its size. The grown drawing is
/// lifted so that it stands on the grass instead of sinking into it.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Object;
}

namespace Halvex::Content {

class BallOnScreen : public Engine::Component {
public:
    /// The smallest diameter the drawn ball shows with (pixels of the main camera's view).
    static constexpr float MINIMUM_PIXELS = 6.0f;

    /// The ball's radius (m), the drawn ball's parent (scaled about the ball's centre) and the
    /// shadow (whose size the ball sets each frame; this grows it by the same factor after). The
    /// drawing is as big as the body before it grows.
    float radius = 0.11f;
    Engine::Ref<Engine::Object> drawn;
    Engine::Ref<Engine::Object> shadow;

    /// How much the drawing grows for a ball `distance` metres from a camera with this vertical
    /// field of view (degrees) over this many pixels: 1 when it already shows big enough.
    static float GrowthFor(float radius, float distance, float fieldOfView, int pixelHeight);

    /// How far above the ball's centre the drawing's centre goes at `growth`, so that the
    /// drawing (as big as the body at growth 1) reaches no lower than the body.
    static float LiftFor(float radius, float growth);

protected:
    void OnLateUpdate() override;
};

} // namespace Halvex::Content
