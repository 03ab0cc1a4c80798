/*
 * Keeps typed values in an ordered map and recycles a few map nodes, so that adding a key can
 * avoid allocating one. The constructor fills the spares, Set uses them up for new keys, and
 * DeleteKey puts nodes back.
 */
#include "engine/prefs/PreferenceStore.h"

namespace Engine {

namespace {

// Gives null both for a missing key and for a value of another type, which is why the getters need
// a single test.
template <class T> const T* Find(const PreferenceStore::Values& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

} // namespace

PreferenceStore::PreferenceStore() {
    // Map nodes can only be obtained from a map, so each spare is emplaced here and extracted at
    // once. The map is empty again each time, so the equal empty keys never collide.
    Values made;
    for (Values::node_type& spare : spares_) {
        std::string key;
        key.reserve(SPARE_KEY_LENGTH);
        spare = made.extract(made.emplace(std::move(key), Value{}).first);
    }
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const std::int32_t* v = Find<std::int32_t>(values_, key);
    return v != nullptr ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(values_, key);
    return v != nullptr ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = Find<std::string>(values_, key);
    return v != nullptr ? *v : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return;
    }
    for (Values::node_type& spare : spares_) {
        if (spare.empty()) {
            spare = values_.extract(it);
            return;
        }
    }
    // Reached when no spare slot is free; the node is then released.
    values_.erase(it);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
}

void PreferenceStore::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
        return;
    }
    for (Values::node_type& spare : spares_) {
        if (!spare.empty()) {
            // Assigning reuses the reserved key buffer. The lookup above found no such key, so the
            // insert succeeds and leaves the spare empty.
            spare.key().assign(key);
            spare.mapped() = std::move(value);
            values_.insert(std::move(spare));
            return;
        }
    }
    values_.emplace(std::string(key), std::move(value));
}

} // namespace Engine
