#pragma once
/// A component that writes "<label>.<Hook>" into a shared journal for every hook it receives,
/// so a test can compare the order of life-cycle calls with the documented one.

#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace Halvex::Tests {

using Journal = std::vector<std::string>;

class HookRecorder : public Engine::Component {
public:
    HookRecorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    /// Which per-frame hooks to record (creation, enable, start, disable, destroy always are).
    bool recordUpdates = true;
    /// Runs inside OnCreate, for tests that act from there.
    std::function<void(HookRecorder&)> onCreate;
    /// Run after OnEnable, OnStart and OnDisable are written, for tests that act from there.
    std::function<void()> onEnable;
    std::function<void()> onStart;
    std::function<void()> onDisable;

protected:
    void OnCreate() override {
        Write("OnCreate");
        if (onCreate) {
            onCreate(*this);
        }
    }
    void OnEnable() override {
        Write("OnEnable");
        if (onEnable) {
            onEnable();
        }
    }
    void OnStart() override {
        Write("OnStart");
        if (onStart) {
            onStart();
        }
    }
    void OnFixedUpdate() override {
        if (recordUpdates) {
            Write("OnFixedUpdate");
        }
    }
    void OnUpdate() override {
        if (recordUpdates) {
            Write("OnUpdate");
        }
    }
    void OnLateUpdate() override {
        if (recordUpdates) {
            Write("OnLateUpdate");
        }
    }
    void OnDisable() override {
        Write("OnDisable");
        if (onDisable) {
            onDisable();
        }
    }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* hook) { journal_.push_back(label_ + "." + hook); }
    Journal& journal_;
    std::string label_;
};

} // namespace Halvex::Tests
