#pragma once

#include "engine/prefs/PreferenceStore.h"

namespace Engine {

/// A preference store that keeps its values in memory only: the default store, and the one
/// tests use. `Save()` always succeeds and counts its calls so a test can see that it happened.
class MemoryPreferenceStore : public PreferenceStore {
public:
    int SaveCount() const { return saveCount_; }

protected:
    bool Persist(const Values&) override {
        ++saveCount_;
        return true;
    }

private:
    int saveCount_ = 0;
};

} // namespace Engine
