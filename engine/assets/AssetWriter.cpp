/*
 * Builds an ordered JSON tree by passing a field writer to the record's own Describe(), then dumps
 * the tree as text. The writer keeps a stack of node pointers: value calls fill the node on top,
 * and the End calls pop what their Begin calls pushed. The pointers stay valid because a container
 * grows only while its own node is on top, after its children were popped.
 */
#include "engine/assets/AssetWriter.h"

#include "engine/assets/AssetFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

/// The shortest text that reads back as the same float, so that 0.1f is written "0.1".
double ShortestFloat(double value) {
    // Widening 0.1f gives 0.10000000149011612. Printing it as a float gives "0.1", and parsing
    // that as a double gives the short number to store.
    const float f = static_cast<float>(value);
    const std::string text = fmt::format("{}", f);
    double shortest = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), shortest);
    // NaN is unequal to itself, so it fails this test and is returned unchanged.
    if (ec == std::errc{} && end == text.data() + text.size() && static_cast<float>(shortest) == f) {
        return shortest;
    }
    return value;
}

class JsonFieldWriter final : public AssetFields {
public:
    explicit JsonFieldWriter(Json& root) { frames_.push_back(&root); }

    void WriteRecord(DataRecord& record) {
        BeginRecord();
        // The record is polymorphic, so typeid gives its most derived type, not DataRecord.
        RecordType(ShortTypeName(typeid(record)));
        record.Describe(*this);
        EndRecord();
    }

    bool IsReading() const override { return false; }
    bool Failed() const override { return false; }
    void Fail(std::string_view, std::string_view) override {}

protected:
    bool BeginField(std::string_view name) override {
        // Indexing creates the member as null when it is missing, which fixes its place in the
        // field order even before a value is written.
        frames_.push_back(&(*Top())[std::string(name)]);
        return true;
    }
    void EndField() override { frames_.pop_back(); }
    bool BeginSelf() override {
        frames_.push_back(Top());
        return true;
    }
    void EndSelf() override { frames_.pop_back(); }
    bool BeginRecord() override {
        // An existing object keeps its members; a fresh null node becomes an object.
        if (!Top()->is_object()) {
            *Top() = Json::object();
        }
        frames_.push_back(Top());
        return true;
    }
    void EndRecord() override { frames_.pop_back(); }
    // Must run before the fields are described: the tree keeps insertion order, so this puts
    // "$type" first.
    std::string RecordType(const std::string& type) override {
        (*Top())["$type"] = type;
        return type;
    }
    std::size_t BeginArray(std::size_t size) override {
        *Top() = Json::array();
        return size;
    }
    bool BeginElement(std::size_t) override {
        Top()->push_back(nullptr);
        frames_.push_back(&Top()->back());
        return true;
    }
    void EndElement() override { frames_.pop_back(); }
    // BeginArray() pushed no frame, so there is none to pop.
    void EndArray() override {}

    void Bool(bool& value) override { *Top() = value; }
    void Integer(std::int64_t& value, std::int64_t, std::int64_t) override { *Top() = value; }
    void Number(double& value, bool singlePrecision) override {
        *Top() = singlePrecision ? ShortestFloat(value) : value;
    }
    void String(std::string& value) override { *Top() = value; }
    void Floats(float* values, std::size_t count) override {
        Json array = Json::array();
        for (std::size_t i = 0; i < count; ++i) {
            array.push_back(ShortestFloat(values[i]));
        }
        *Top() = std::move(array);
    }
    void ColorValue(Color& value) override {
        float channels[4] = {value.r, value.g, value.b, value.a};
        Floats(channels, 4);
    }
    void EnumValue(std::int64_t& value, const AssetEnumType& type) override;
    void AssetKeyValue(std::string& key) override {
        if (key.empty()) {
            *Top() = nullptr;
        } else {
            *Top() = Json{{"$asset", key}};
        }
    }
    void JsonForm(void* value, JsonRead, JsonWrite write) override {
        // The callback fills a plain json object, whose keys are sorted, so members inside this
        // value come out alphabetically.
        nlohmann::json out;
        write(out, value);
        *Top() = Json(out);
    }

    bool IsNull() override { return false; }
    void Null() override { *Top() = nullptr; }
    bool IsReference() override { return false; }
    std::shared_ptr<DataAsset> ReadReference() override { return nullptr; }
    void WriteReference(const std::string& path) override { *Top() = Json{{"$ref", path}}; }

private:
    Json* Top() const { return frames_.back(); }

    std::vector<Json*> frames_;
};

void JsonFieldWriter::EnumValue(std::int64_t& value, const AssetEnumType& type) {
    // An exact match goes first, so a named zero or a named combination is written as one name.
    for (const AssetEnumMember& member : type.members) {
        if (member.value == value) {
            *Top() = member.name;
            return;
        }
    }
    // A combination of flag members is written as their names in ascending value order,
    // taking the largest members first so a combined member wins over its parts.
    if (value > 0 && !type.members.empty()) {
        std::vector<AssetEnumMember> members(type.members.begin(), type.members.end());
        std::stable_sort(
            members.begin(), members.end(),
            [](const AssetEnumMember& a, const AssetEnumMember& b) { return a.value > b.value; });
        std::vector<AssetEnumMember> chosen;
        std::int64_t left = value;
        for (const AssetEnumMember& member : members) {
            // With A=1, B=2, AB=3 and C=4, the value 7 takes C (3 left), then AB (0 left); A and B
            // no longer match, and the result is ["AB", "C"].
            if (member.value > 0 && (left & member.value) == member.value) {
                chosen.push_back(member);
                left &= ~member.value;
            }
        }
        // Bits that no member covers would be lost as names, so such a value is written as a
        // number.
        if (left == 0) {
            Json names = Json::array();
            for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
                names.push_back(it->name);
            }
            *Top() = std::move(names);
            return;
        }
    }
    *Top() = value;
}

} // namespace

std::string WriteAssetJson(const DataRecord& record) {
    Json root = Json::object();
    JsonFieldWriter writer(root);
    // The writer only reads the fields that Describe() hands it.
    writer.WriteRecord(const_cast<DataRecord&>(record));
    // With the replace handler, invalid UTF-8 in a string becomes a replacement character instead
    // of making dump() throw.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace Engine
