#pragma once
/// A key-value store of the user's state: 32-bit integers, 32-bit floats and UTF-8 strings.
/// Every key holds one value of one type; reading it as another type gives the caller's
/// default, as a missing key does. Changes live in memory until `Save()`. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class PreferenceStore {
public:
    /// One stored value; the alternative is the type the key was last set with.
    using Value = std::variant<std::int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    PreferenceStore();
    virtual ~PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The integer stored under `key`, or `defaultValue` when the key is missing or holds another type.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// Stores a value, replacing whatever `key` held before (of any type).
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    /// True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Makes the current values durable. False when they could not be written; the backend
    /// has then logged an error and the previously saved state is untouched.
    bool Save() { return Persist(values_); }

    const Values& AllValues() const { return values_; }

protected:
    virtual bool Persist(const Values& values) = 0;
    void ReplaceAll(Values values) { values_ = std::move(values); }

private:
    void Set(std::string_view key, Value value);

    /// Entries made with the store, for keys first written later: a key the game writes for
    /// the first time in a match (a tutorial's step) then takes no heap memory. A deleted key's
    /// entry becomes a spare again.
    static constexpr std::size_t SPARE_ENTRIES = 4;
    /// Characters a spare entry's key holds without growing.
    static constexpr std::size_t SPARE_KEY_LENGTH = 64;

    Values values_;
    std::array<Values::node_type, SPARE_ENTRIES> spares_;
};

} // namespace Engine
