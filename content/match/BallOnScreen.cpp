#include "content/match/BallOnScreen.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace Halvex::Content {

float BallOnScreen::GrowthFor(float radius, float distance, float fieldOfView, int pixelHeight) {
    if (pixelHeight <= 0 || distance <= radius || fieldOfView <= 0.0f) {
        return 1.0f;
    }
    const float halfAngle = fieldOfView * 0.5f * Engine::DEG_TO_RAD;
    const float pixelsPerUnit = static_cast<float>(pixelHeight) * 0.5f / (std::tan(halfAngle) * distance);
    const float shown = 2.0f * radius * pixelsPerUnit;
    return shown > 0.0f ? std::max(1.0f, MINIMUM_PIXELS / shown) : 1.0f;
}

float BallOnScreen::LiftFor(float radius, float growth) {
    return std::max(0.0f, radius * (growth - 1.0f));
}

void BallOnScreen::OnLateUpdate() {
    // Only the drawing changes: while nothing draws the frames (a headless match) there is
    // nothing to keep in sight, and the first drawn frame grows it again before it draws.
    const Engine::World* world = Engine::World::Active();
    if (world != nullptr && !world->FramesDrawn()) {
        return;
    }
    const Engine::Camera* camera = Engine::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    const float distance =
        Engine::Distance(camera->GetTransform().Position(), GetTransform().Position());
    const float growth = GrowthFor(radius, distance, camera->FieldOfView(), camera->PixelHeight());
    if (Engine::Object* d = drawn.Get()) {
        d->GetTransform().SetLocalScale(Engine::Vector3(growth));
        // Up in the world, whichever way the ball has turned.
        const float lift = LiftFor(radius, growth);
        d->GetTransform().SetPosition(GetTransform().Position() + Engine::Vector3(0.0f, lift, 0.0f));
    }
    if (Engine::Object* s = shadow.Get()) {
        s->GetTransform().SetLocalScale(s->GetTransform().LocalScale() * growth);
    }
}

} // namespace Halvex::Content
