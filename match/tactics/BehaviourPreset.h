#pragma once
/// How a side stands for one team behaviour (defending, attacking, chasing...) under one tactic
/// preset: how far up or back it plays, how tightly it keeps its shape, how much it is drawn
/// toward the ball, how many players go for the ball and how closely opponents are marked.
/// The curves are read at the side's ball progress (0 at its own goal line, 1 at the
/// opponents') unless a field says otherwise.

#include "engine/assets/AssetFields.h"
#include "engine/core/KeyframeCurve.h"

namespace Halvex::MatchEngine::Tactics {

struct BehaviourPreset {
    /// 0 deep, 0.5 neutral, 1 high up the pitch (before the ball-progress addition).
    float DefenceAttackSlider = 0.0f;
    Engine::KeyframeCurve DefenceAttackSliderAddByBallProgress;
    /// Share of the way each spot is pulled toward the pitch's long axis (0 keeps the width).
    float HorizontalSuppress = 0.5f;
    /// Share of the way each spot is pulled toward the halfway line (0 keeps the depth).
    float VerticalSuppress = 0.5f;
    /// Share of the way each spot's depth follows the ball's x.
    float StayCloseToBallVertically = 0.2f;
    /// By ball progress: share of the way each spot follows the ball in all three axes.
    Engine::KeyframeCurve PlayCloseToBallByBallProgressCurve;
    /// By ball progress: how many players go for the ball (see HowManyPlayersWillChaseTheBall).
    Engine::KeyframeCurve howManyPlayersWillChaseTheBall;
    /// By how far the marked opponent still is from this side's goal (1 − his field progress):
    /// share of the way a marker's spot moves onto his marking point (clamped to 0..1).
    Engine::KeyframeCurve MarkOpponentByBallProgress;
    float HorizontalSupressWhenGoingForward = 1.0f;
    /// By how far up the pitch the spot is (0 own goal line .. 1 far end).
    Engine::KeyframeCurve HorizontalSupressGoingForwardCurve;
    float HorizontalSupressWhenGoingDefense = 1.0f;
    /// By how far the spot still is from the far end (1 at the own goal line .. 0 far end).
    Engine::KeyframeCurve HorizontalSupressGoingDefenseCurve;

    /// The number of players of the side who go for the ball at `ballProgress`: the curve's
    /// value rounded to the nearest integer, halves to even. May be 0 or negative when the
    /// curve says so; the chasers read "below 1" as nobody.
    int HowManyPlayersWillChaseTheBall(float ballProgress) const;

    void Describe(Engine::AssetFields& f) {
        f.Field("DefenceAttackSlider", DefenceAttackSlider);
        f.Field("DefenceAttackSliderAddByBallProgress", DefenceAttackSliderAddByBallProgress);
        f.Field("HorizontalSuppress", HorizontalSuppress);
        f.Field("VerticalSuppress", VerticalSuppress);
        f.Field("StayCloseToBallVertically", StayCloseToBallVertically);
        f.Field("PlayCloseToBallByBallProgressCurve", PlayCloseToBallByBallProgressCurve);
        f.Field("howManyPlayersWillChaseTheBall", howManyPlayersWillChaseTheBall);
        f.Field("MarkOpponentByBallProgress", MarkOpponentByBallProgress);
        f.Field("HorizontalSupressWhenGoingForward", HorizontalSupressWhenGoingForward);
        f.Field("HorizontalSupressGoingForwardCurve", HorizontalSupressGoingForwardCurve);
        f.Field("HorizontalSupressWhenGoingDefense", HorizontalSupressWhenGoingDefense);
        f.Field("HorizontalSupressGoingDefenseCurve", HorizontalSupressGoingDefenseCurve);
    }
};

} // namespace Halvex::MatchEngine::Tactics
