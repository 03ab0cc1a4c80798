#pragma once
/// The data-asset reader: walks one parsed JSON file along a record's Describe(). Used by the
/// resource store; not part of the module's interface.

#include "engine/assets/AssetFields.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine::Detail {

class JsonFieldReader final : public AssetFields {
public:
    /// Resolves a "$ref" path to its asset. Null with `error` empty: there is no such asset;
    /// null with `error` set: the target failed to load, and `error` is its whole error line.
    using Resolver = std::function<std::shared_ptr<DataAsset>(const std::string& path, std::string& error)>;

    /// `root` is the record's JSON value, `fileLabel` the file named in messages
    /// ("Singletons/EngineSettings.json"); both must outlive the reader.
    JsonFieldReader(const nlohmann::json& root, const std::string& fileLabel, Resolver resolver);

    /// Reads `record` from the root value: the whole read of one file.
    void ReadRecord(DataRecord& record);

    /// The error line of the failed read: "<file>: <field path>: <what was expected>".
    const std::string& Error() const { return error_; }
    /// Warnings of unknown fields, one line each.
    const std::vector<std::string>& Warnings() const { return warnings_; }

    bool IsReading() const override { return true; }
    bool Failed() const override { return failed_; }
    void Fail(std::string_view message, std::string_view subField = {}) override;

protected:
    bool BeginField(std::string_view name) override;
    void EndField() override;
    bool BeginSelf() override;
    void EndSelf() override;
    bool BeginRecord() override;
    void EndRecord() override;
    std::string RecordType(const std::string& type) override;
    std::size_t BeginArray(std::size_t size) override;
    bool BeginElement(std::size_t index) override;
    void EndElement() override;
    void EndArray() override {}

    void Bool(bool& value) override;
    void Integer(std::int64_t& value, std::int64_t minValue, std::int64_t maxValue) override;
    void Number(double& value, bool singlePrecision) override;
    void String(std::string& value) override;
    void Floats(float* values, std::size_t count) override;
    void ColorValue(Color& value) override;
    void EnumValue(std::int64_t& value, const AssetEnumType& type) override;
    void AssetKeyValue(std::string& key) override;
    void JsonForm(void* value, JsonRead read, JsonWrite write) override;

    bool IsNull() override;
    void Null() override {}
    bool IsReference() override;
    std::shared_ptr<DataAsset> ReadReference() override;
    void WriteReference(const std::string&) override {}

private:
    static constexpr std::size_t NO_ELEMENT = static_cast<std::size_t>(-1);

    /// One step into the document. Its field path ("Players[2].Name") is put together only for
    /// a message, from what each frame adds: a member name, an element index, or nothing (the
    /// record or the value itself).
    struct Frame {
        explicit Frame(const nlohmann::json* n) : node(n) {}

        const nlohmann::json* node;
        /// The member this frame is (a key of the document, which outlives the reader).
        std::string_view member;
        std::size_t element = NO_ELEMENT;
        bool record = false;
        bool asValue = false;
        /// The first entry of usedKeys_ read on this frame.
        std::size_t firstUsedKey = 0;
    };

    const nlohmann::json& Node() const { return *frames_.back().node; }
    /// The field path of the frame at `depth`.
    std::string PathAt(std::size_t depth) const;
    std::string Path() const { return PathAt(frames_.size() - 1); }
    void Push(Frame frame);
    void Pop();
    void PushElement(const nlohmann::json& node, std::size_t index);
    void FailLine(std::string line);
    /// Fails with "expected <expected>, got <the value found>".
    void FailExpected(std::string_view expected, std::string_view subField = {});
    /// The member of `type` named `name`, into `value`; false when there is none.
    static bool FindMember(const AssetEnumType& type, std::string_view name, std::int64_t& value);

    const std::string& fileLabel_;
    Resolver resolver_;
    std::vector<Frame> frames_;
    /// The members read of every record being read, innermost last (see Frame::firstUsedKey).
    std::vector<std::string_view> usedKeys_;
    bool failed_ = false;
    std::string error_;
    std::vector<std::string> warnings_;
};

/// "a" + "b" → "a.b", "a" + "[2]" → "a[2]", "" + "b" → "b".
std::string JoinFieldPath(std::string_view path, std::string_view field);
/// A short description of a JSON value for messages: `string "abc"`, `number 3`, `null`.
std::string DescribeJson(const nlohmann::json& value);

} // namespace Engine::Detail
