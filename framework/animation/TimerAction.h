#pragma once

#include "framework/animation/BaseAction.h"

namespace Halvex::Animation {

/// A pure wait of `time` real seconds. A time of 0 or less finishes at the first update.
class TimerAction : public BaseAction {
public:
    explicit TimerAction(float time);

    bool Update(float deltaTime) override;
    void Finish() override;
};

} // namespace Halvex::Animation
