/*
 * Forwards preference calls to one process-wide store held in a function-local static. It starts
 * as an in-memory store and is never null, because Install replaces a null argument before
 * swapping it in.
 */
#include "engine/prefs/Prefs.h"

#include "engine/prefs/MemoryPreferenceStore.h"

namespace Engine {

namespace {

std::unique_ptr<PreferenceStore>& Installed() {
    static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    return store;
}

} // namespace

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, std::int32_t value) {
    Store().SetInt(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool Prefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Store().DeleteAll();
}
bool Prefs::Save() {
    return Store().Save();
}

// After the swap the parameter holds the previous store, so returning it passes ownership to the
// caller. Ignoring the result destroys that store with its unsaved values, and references taken
// earlier from Store() then dangle.
std::unique_ptr<PreferenceStore> Prefs::Install(std::unique_ptr<PreferenceStore> store) {
    if (!store) {
        store = std::make_unique<MemoryPreferenceStore>();
    }
    Installed().swap(store);
    return store;
}

PreferenceStore& Prefs::Store() {
    return *Installed();
}

} // namespace Engine
