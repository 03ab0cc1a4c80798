#include "framework/animation/BaseAction.h"

#include <cmath>
#include <stdexcept>

namespace Halvex::Animation {

bool BaseAction::Advance(float deltaTime) {
    // An infinite speed times a zero step (a 0 s timer on the first frame) is NaN, and
    // min(NaN, 1) stays NaN for ever; such an action is simply done.
    if (!(speed_ > 0.0f) || std::isinf(speed_)) {
        progress_ = 1.0f;
        return true;
    }
    const float next = progress_ + deltaTime * speed_;
    progress_ = std::isnan(next) || next >= 1.0f ? 1.0f : next;
    return progress_ == 1.0f;
}

AnimationQuery BaseAction::GetQuery() {
    return GetQuery(nullptr);
}

AnimationQuery BaseAction::GetQuery(std::shared_ptr<AnimationQuery::ProgressEvents> progressEvents) {
    std::shared_ptr<BaseAction> self = weak_from_this().lock();
    if (!self) {
        throw std::logic_error("a tween action must be created with std::make_shared to join a query");
    }
    AnimationQuery query(std::move(progressEvents));
    query.AddToQuery(std::move(self));
    return query;
}

} // namespace Halvex::Animation
