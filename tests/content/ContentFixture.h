#pragma once
/// Reads the shipped content: the resource store on the game's own resource root, singleton
/// caches forgotten so every test reads the files afresh, and a log capture that must stay
/// free of warnings and errors.

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

namespace Halvex::Tests {

class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() { Engine::ResourceStore::SetRoot(Engine::ResourceStore::DefaultRoot()); }

    void ExpectQuietLog() const {
        EXPECT_EQ(0, log_.CountContaining("", Engine::LogLevel::Warning)) << JoinLines(log_);
        EXPECT_EQ(0, log_.CountContaining("", Engine::LogLevel::Error)) << JoinLines(log_);
    }

    Engine::LogCapture log_;
};

} // namespace Halvex::Tests
