#include "match/GoalNet.h"

namespace Halvex::MatchEngine {

Engine::Vector3 GoalNet::Position() const {
    if (Engine::Object* p = middlePoint.Get()) {
        return p->GetTransform().Position();
    }
    return GetTransform().Position();
}

} // namespace Halvex::MatchEngine
