#pragma once
/// A measuring tool's view into the frame: told where every frame enters each phase, where each
/// engine stage and each component hook begins and ends, so a profiler or benchmark can charge
/// the frame's time (or its allocations) to the module that spent it.
///
/// At most one probe is installed, for every world of the process. With none installed a frame
/// pays one pointer test per phase and per stage, and the component loops are the plain ones.
/// The probe must outlive its installation; it must not create, destroy or step anything.

#include "engine/core/World.h"

namespace Engine {

class Component;

class FrameProbe {
public:
    virtual ~FrameProbe() = default;

    /// The frame of `world` enters `phase`; `FramePhase::Idle` marks the end of the frame.
    virtual void OnPhase(const World& world, FramePhase phase) = 0;
    /// An engine stage's hooks begin (`begin`) or have all returned.
    virtual void OnStage(World::Stage stage, bool begin) {
        (void)stage;
        (void)begin;
    }
    /// Whether OnComponentHook is wanted: a probe that only watches phases says no, and the
    /// component loops run as plain as with no probe (asked once a phase).
    virtual bool WatchesComponentHooks() const { return true; }
    /// A component's per-frame hook (fixed update, update, late update) begins or has returned.
    virtual void OnComponentHook(const Component& component, FramePhase phase, bool begin) {
        (void)component;
        (void)phase;
        (void)begin;
    }

    /// Installs `probe` (nullptr: none) and returns the one it replaces.
    static FrameProbe* Install(FrameProbe* probe);
    static FrameProbe* Installed();
};

} // namespace Engine
