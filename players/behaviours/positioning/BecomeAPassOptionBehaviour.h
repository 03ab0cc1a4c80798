#pragma once
/// A run into space next to a teammate who holds the ball. Of the side's players at a useful
/// passing distance from the holder, only the nearest one goes; he picks the first of the free
/// spots 10 m around the holder that lie nearest him. A player starts such a run at most once
/// every 10 s.

#include "engine/core/Handle.h"
#include "engine/core/MathTypes.h"
#include "players/behaviours/BaseBehaviour.h"

#include <array>

namespace Engine::Physics {
class Collider;
}

namespace Halvex::MatchEngine::Players::Behaviours {

class BecomeAPassOptionBehaviour : public BaseBehaviour {
public:
    /// Metres from the holder to a spot (per unit of the direction).
    static constexpr float RANGE_FOR_PASS_OPTION = 10.0f;
    /// A candidate stands at least this far and less than the maximum from the holder (m) ...
    static constexpr float MIN_DISTANCE_FOR_PASS_OPTION = 15.0f;
    static constexpr float MAX_DISTANCE_FOR_PASS_OPTION = 35.0f;
    /// ... and more than this far from him along x (m).
    static constexpr float MIN_X_DIFFERENCE = 10.0f;
    /// Seconds before the same player may start another run.
    static constexpr float PASS_OPTION_DELAY_AS_SECONDS = 10.0f;
    static constexpr int DIRECTION_COUNT = 8;
    /// Spots tried per start: the ones nearest the player.
    static constexpr int SLOTS_TRIED = 3;
    /// Half sizes (m) of the box that must be empty around a spot.
    static inline const Engine::Vector3 BOX_CAST_SIZE_FOR_CHECK{3.0f, 1.0f, 3.0f};
    /// The offsets of the spots around the holder, in the order ties are broken.
    static inline const std::array<Engine::Vector3, DIRECTION_COUNT> DIRECTIONS{{
        {1.0f, 0.0f, 0.0f},
        {1.0f, 0.0f, 1.0f},
        {1.0f, 0.0f, -1.0f},
        {-1.0f, 0.0f, 0.0f},
        {-1.0f, 0.0f, 1.0f},
        {-1.0f, 0.0f, -1.0f},
        {0.0f, 0.0f, 1.0f},
        {0.0f, 0.0f, -1.0f},
    }};
    /// Colliders the free-space test looks at; more are not seen.
    static constexpr int COLLIDER_BUFFER_SIZE = 10;
    /// Metres within which the run bends around other players.
    static constexpr float AVOIDANCE_DISTANCE = 5.0f;

    /// Fresh scan: starts a run when a teammate holds the ball, the cooldown is over, the
    /// player is the nearest candidate and one of his three nearest spots inside the pitch is
    /// free (nobody but the holder in the box on the "Player" layer). Every tick: false while
    /// the player holds the ball, stands offside (the live flag) or the ball is running out
    /// beyond reach; otherwise runs flat out to the spot (bent around players within 5 m, in
    /// place) and answers true until he arrives.
    bool Behave(bool isAlreadyActive) override;

    /// 0 < x < fieldEndX and 0 ≤ z < fieldEndY.
    bool IsInBounds(const Engine::Vector3& position) const;

    /// Where the current run goes.
    const Engine::Vector3& TargetPosition() const { return targetPosition; }
    /// Game time before which no new run starts.
    float NextPassOption() const { return nextPassOption; }

private:
    bool StartRun();
    bool IsFree(const Engine::Vector3& spot, const PlayerBase& holder);

    std::array<Engine::Ref<Engine::Physics::Collider>, COLLIDER_BUFFER_SIZE> m_alloc{};
    float nextPassOption = 0.0f;
    Engine::Vector3 targetPosition{0.0f};
};

} // namespace Halvex::MatchEngine::Players::Behaviours
