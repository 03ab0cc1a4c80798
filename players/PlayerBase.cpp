#include "players/PlayerBase.h"

#include "engine/physics/RigidBody.h"

namespace Halvex::MatchEngine::Players {

Engine::Vector3 PlayerBase::Position() const {
    Engine::Object* b = body.Get();
    return b != nullptr ? b->GetTransform().Position() : Engine::Vector3(0.0f);
}

Engine::Vector3 PlayerBase::Velocity() const {
    Engine::Object* b = body.Get();
    Engine::Physics::RigidBody* rigidBody =
        b != nullptr ? b->GetComponent<Engine::Physics::RigidBody>() : nullptr;
    return rigidBody != nullptr ? rigidBody->Velocity() : Engine::Vector3(0.0f);
}

void PlayerBase::SetPosition(const Engine::Vector3& p) {
    if (Engine::Object* b = body.Get()) {
        b->GetTransform().SetPosition(p);
    }
}

} // namespace Halvex::MatchEngine::Players
