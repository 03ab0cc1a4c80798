#pragma once
/// The process-wide preference store the game calls, in the manner of a platform store:
/// `Engine::Prefs::GetInt("Coins", 0)`. It forwards to the installed store, an in-memory
/// one until the application installs a file store at start-up. Main thread only.

#include "engine/prefs/PreferenceStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Prefs {
public:
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Saves the installed store; the engine calls it at a normal quit. False when it failed.
    static bool Save();

    /// Makes `store` the installed store and returns the previous one (unsaved changes in it
    /// are the caller's to save). Null installs a fresh in-memory store.
    static std::unique_ptr<PreferenceStore> Install(std::unique_ptr<PreferenceStore> store);
    /// The installed store; valid until the next Install().
    static PreferenceStore& Store();
};

} // namespace Engine
