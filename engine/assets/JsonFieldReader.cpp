/*
 * Walks a parsed JSON tree while Describe() names the fields, and copies the matching values into
 * them. A stack of frames tracks the place in the tree: BeginField(), BeginSelf(), BeginRecord()
 * and BeginElement() push a frame when they return true, the matching End call pops it, and the
 * value readers look at the node on top. The first failure is kept and makes later Begin calls
 * refuse, so the remaining fields are skipped. Keys that were read are noted per frame, which lets
 * EndRecord() warn about members no field asked for.
 */
#include "engine/assets/JsonFieldReader.h"

#include "engine/assets/ResourcePath.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Engine::Detail {

namespace {

using Json = nlohmann::json;

constexpr const char* TYPE_KEY = "$type";
constexpr const char* REF_KEY = "$ref";
constexpr const char* ASSET_KEY = "$asset";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads "#RRGGBBAA": "#FF8000FF" gives 1, 128/255 (about 0.502), 0 and 1. The colour is assigned
// after all digits have parsed, so bad text leaves it unchanged.
bool ParseHexColor(const std::string& text, Color& color) {
    if (text.size() != 9 || text[0] != '#') {
        return false;
    }
    float channels[4];
    for (int i = 0; i < 4; ++i) {
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return false;
        }
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

/// A JSON number as a float: numbers up to half a float step beyond the largest float still
/// round to it; larger ones are out of range.
bool ToFloat(const Json& j, float& out) {
    if (!j.is_number()) {
        return false;
    }
    const double d = j.get<double>();
    const double largest = std::numeric_limits<float>::max();
    // Floats just below the largest one are 2^104 apart, so half a step is 2^103, which is the
    // exponent 128 - 25 used here.
    const double limit = largest + std::ldexp(1.0, std::numeric_limits<float>::max_exponent - 25);
    // Written as a negated "less than" so that NaN is refused too.
    if (!(std::fabs(d) < limit)) {
        return false;
    }
    out = std::fabs(d) > largest ? std::copysign(std::numeric_limits<float>::max(), static_cast<float>(d))
                                 : static_cast<float>(d);
    return true;
}

} // namespace

// Joins "Team" and "Name" as "Team.Name", but "keys" and "[2]" as "keys[2]": an index takes no
// dot. An empty side adds nothing.
std::string JoinFieldPath(std::string_view path, std::string_view field) {
    if (path.empty()) {
        return std::string(field);
    }
    if (field.empty()) {
        return std::string(path);
    }
    std::string joined(path);
    if (field.front() != '[') {
        joined += '.';
    }
    joined += field;
    return joined;
}

// Gives the type and the value for error messages, such as "number 12". Null is returned early
// because its type name and text are the same word.
std::string DescribeJson(const Json& value) {
    if (value.is_null()) {
        return "null";
    }
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr std::size_t MAX_SHOWN = 40;
    if (text.size() > MAX_SHOWN) {
        text = text.substr(0, MAX_SHOWN) + "...";
    }
    return std::string(value.type_name()) + " " + text;
}

// The frames point into the root value, so it must outlive the reader.
JsonFieldReader::JsonFieldReader(const Json& root, const std::string& fileLabel, Resolver resolver)
    : fileLabel_(fileLabel), resolver_(std::move(resolver)) {
    // Files nest a few levels deep; the stacks grow only for deeper ones.
    constexpr std::size_t DEPTH_ROOM = 16;
    frames_.reserve(DEPTH_ROOM);
    usedKeys_.reserve(4 * DEPTH_ROOM);
    Push(Frame{&root});
}

void JsonFieldReader::Push(Frame frame) {
    // Remembers where this frame's keys start in the shared list; Pop() cuts the list back to this
    // point.
    frame.firstUsedKey = usedKeys_.size();
    frames_.push_back(frame);
}

void JsonFieldReader::Pop() {
    // The members read on this frame were its own, not those of the record around it.
    usedKeys_.resize(frames_.back().firstUsedKey);
    frames_.pop_back();
}

// Builds a path such as "Players[2].Name" from the frames up to and including the given depth.
// Record and self frames have neither member nor index, so they add nothing and a node is not
// named twice.
std::string JsonFieldReader::PathAt(std::size_t depth) const {
    std::string path;
    for (std::size_t i = 0; i <= depth && i < frames_.size(); ++i) {
        const Frame& f = frames_[i];
        if (!f.member.empty()) {
            path = JoinFieldPath(path, f.member);
        } else if (f.element != NO_ELEMENT) {
            path += "[" + std::to_string(f.element) + "]";
        }
    }
    return path;
}

void JsonFieldReader::PushElement(const Json& node, std::size_t index) {
    Frame element{&node};
    element.element = index;
    Push(element);
}

void JsonFieldReader::ReadRecord(DataRecord& record) {
    if (BeginRecord()) {
        // Called for its checks: it fails when the node is not an object or "$type" is not a
        // string. The type name itself is not needed, since the record already exists.
        RecordType({});
        record.Describe(*this);
        EndRecord();
    }
}

void JsonFieldReader::FailLine(std::string line) {
    // Later failures are dropped, so the reported error is the one that came first.
    if (!failed_) {
        failed_ = true;
        error_ = std::move(line);
    }
}

void JsonFieldReader::Fail(std::string_view message, std::string_view subField) {
    const std::string where = JoinFieldPath(Path(), subField);
    FailLine(where.empty() ? fileLabel_ + ": " + std::string(message)
                           : fileLabel_ + ": " + where + ": " + std::string(message));
}

void JsonFieldReader::FailExpected(std::string_view expected, std::string_view subField) {
    // Shows the offending member when it can be found, otherwise the whole node. The contains()
    // test must come first, because indexing a const object with a missing key is undefined.
    const Json& found = subField.empty() || !Node().is_object() || !Node().contains(subField)
                            ? Node()
                            : Node()[std::string(subField)];
    Fail("expected " + std::string(expected) + ", got " + DescribeJson(found), subField);
}

// False means that no frame was pushed, so EndField() must not be called then.
bool JsonFieldReader::BeginField(std::string_view name) {
    if (failed_) {
        return false;
    }
    Frame& record = frames_.back();
    if (!record.node->is_object()) {
        FailExpected("an object");
        return false;
    }
    const auto it = record.node->find(name);
    // A missing member is not an error: the field is skipped and keeps its value. A member that is
    // present but null does get a frame, and the value reader decides about it.
    if (it == record.node->end()) {
        return false;
    }
    // Noted before the field's frame is pushed, so the key belongs to the enclosing record and
    // survives the Pop() of the field.
    usedKeys_.push_back(it.key());
    Frame field{&*it};
    field.member = it.key();
    Push(field);
    return true;
}

void JsonFieldReader::EndField() {
    Pop();
}

bool JsonFieldReader::BeginSelf() {
    if (failed_) {
        return false;
    }
    Frame& record = frames_.back();
    // The record is read through a second frame on the same node, and keys noted there vanish when
    // it is popped. This mark stops EndRecord() from reporting them as unknown, and from insisting
    // on an object.
    record.asValue = true;
    Push(Frame{record.node});
    return true;
}

void JsonFieldReader::EndSelf() {
    Pop();
}

bool JsonFieldReader::BeginRecord() {
    if (failed_) {
        return false;
    }
    // Shares the node of the frame below, but gets its own range of used keys. Whether the node is
    // an object is checked later, because a record read through BeginSelf() may be another kind of
    // value.
    Frame record{frames_.back().node};
    record.record = true;
    Push(record);
    return true;
}

void JsonFieldReader::EndRecord() {
    const Frame& record = frames_.back();
    if (!failed_ && !record.asValue) {
        if (!record.node->is_object()) {
            FailExpected("an object");
        } else {
            // Nested frames have already removed their keys, so everything from here to the end of
            // the list was read by this record.
            const auto firstUsed = usedKeys_.begin() + static_cast<std::ptrdiff_t>(record.firstUsedKey);
            for (const auto& [key, value] : record.node->items()) {
                // RecordType() reads "$type" without noting it as used, so it is exempted here.
                const bool used = key == TYPE_KEY || std::find(firstUsed, usedKeys_.end(), key) != usedKeys_.end();
                if (!used) {
                    warnings_.push_back(fileLabel_ + ": " + JoinFieldPath(PathAt(frames_.size() - 1), key) +
                                        ": unknown field, ignored");
                }
            }
        }
    }
    Pop();
}

// Returns an empty string both when "$type" is absent and after a failure; only the latter sets
// the failed state.
std::string JsonFieldReader::RecordType(const std::string&) {
    if (failed_) {
        return {};
    }
    if (!Node().is_object()) {
        FailExpected("an object");
        return {};
    }
    const auto it = Node().find(TYPE_KEY);
    if (it == Node().end()) {
        return {};
    }
    if (!it->is_string()) {
        FailExpected("a type name", TYPE_KEY);
        return {};
    }
    return it->get<std::string>();
}

// The size comes from the JSON, not from the argument. A failure returns 0, so there are no
// elements to visit. No frame is pushed for the array itself.
std::size_t JsonFieldReader::BeginArray(std::size_t) {
    if (failed_) {
        return 0;
    }
    if (!Node().is_array()) {
        FailExpected("an array");
        return 0;
    }
    return Node().size();
}

bool JsonFieldReader::BeginElement(std::size_t index) {
    if (failed_) {
        return false;
    }
    const Json& array = Node();
    // The index must be below the size from BeginArray(), as indexing a const array does not check
    // it.
    PushElement(array[index], index);
    return true;
}

void JsonFieldReader::EndElement() {
    Pop();
}

void JsonFieldReader::Bool(bool& value) {
    if (!Node().is_boolean()) {
        FailExpected("true or false");
        return;
    }
    value = Node().get<bool>();
}

void JsonFieldReader::Integer(std::int64_t& value, std::int64_t minValue, std::int64_t maxValue) {
    const Json& j = Node();
    bool inRange = false;
    // The parser stores non-negative integers as unsigned. Comparing them as unsigned keeps a
    // number above the signed 64-bit range from wrapping to a negative one, and the test for a
    // negative maximum keeps that limit from turning into a huge one.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        inRange = maxValue >= 0 && u <= static_cast<std::uint64_t>(maxValue);
        if (inRange) {
            value = static_cast<std::int64_t>(u);
        }
    } else if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        inRange = i >= minValue && i <= maxValue;
        if (inRange) {
            value = i;
        }
    } else {
        // A number with a fraction or exponent, even 3.0, is stored as floating point and ends up
        // here.
        FailExpected("an integer");
        return;
    }
    if (!inRange) {
        FailExpected("an integer from " + std::to_string(minValue) + " to " + std::to_string(maxValue));
    }
}

void JsonFieldReader::Number(double& value, bool singlePrecision) {
    const Json& j = Node();
    if (!j.is_number()) {
        FailExpected("a number");
        return;
    }
    if (singlePrecision) {
        float f = 0.0f;
        if (!ToFloat(j, f)) {
            FailExpected("a number within the float range");
            return;
        }
        // Holds the rounded float widened again, so 0.1 becomes 0.10000000149011612, the same
        // value a float field would give.
        value = f;
    } else {
        value = j.get<double>();
    }
}

void JsonFieldReader::String(std::string& value) {
    if (!Node().is_string()) {
        FailExpected("a string");
        return;
    }
    value = Node().get<std::string>();
}

void JsonFieldReader::Floats(float* values, std::size_t count) {
    const Json& j = Node();
    const std::string expected = std::to_string(count) + " numbers";
    // The length must match exactly, since the loop fills count slots of the caller's array.
    if (!j.is_array() || j.size() != count) {
        FailExpected(expected);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!ToFloat(j[i], values[i])) {
            FailExpected(expected);
            return;
        }
    }
}

void JsonFieldReader::ColorValue(Color& value) {
    const Json& j = Node();
    constexpr const char* EXPECTED = "4 numbers or \"#RRGGBBAA\"";
    if (j.is_string()) {
        if (!ParseHexColor(j.get<std::string>(), value)) {
            FailExpected(EXPECTED);
        }
        return;
    }
    // Collected locally so that a bad fourth number leaves the colour as it was.
    float channels[4];
    if (!j.is_array() || j.size() != 4) {
        FailExpected(EXPECTED);
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (!ToFloat(j[i], channels[i])) {
            FailExpected(EXPECTED);
            return;
        }
    }
    value = {channels[0], channels[1], channels[2], channels[3]};
}

// Names match exactly, including case. When several members share a name the first wins, and the
// value is untouched when none matches.
bool JsonFieldReader::FindMember(const AssetEnumType& type, std::string_view name, std::int64_t& value) {
    for (const AssetEnumMember& member : type.members) {
        if (member.name == name) {
            value = member.value;
            return true;
        }
    }
    return false;
}

void JsonFieldReader::EnumValue(std::int64_t& value, const AssetEnumType& type) {
    const Json& j = Node();
    const std::string typeName(type.typeName);
    // Tested before the member list, so an enum without names can still be read from a number.
    if (j.is_number()) {
        Integer(value, type.minValue, type.maxValue);
        return;
    }
    if (type.members.empty()) {
        // Without reflection the enum has no names to read.
        FailExpected("a number (" + typeName + " has no member names)");
        return;
    }
    if (j.is_string()) {
        if (!FindMember(type, j.get_ref<const std::string&>(), value)) {
            FailExpected("a member of " + typeName);
        }
        return;
    }
    if (j.is_array()) {
        // Members are combined by OR: names standing for 1 and 4 give 5, and an empty array gives
        // 0. The result is stored after the last name has been found.
        std::int64_t flags = 0;
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::int64_t member = 0;
            if (!j[i].is_string() || !FindMember(type, j[i].get_ref<const std::string&>(), member)) {
                // A frame for the element makes the error name its index and show the element
                // instead of the whole array.
                PushElement(j[i], i);
                FailExpected("a member of " + typeName);
                Pop();
                return;
            }
            flags |= member;
        }
        value = flags;
        return;
    }
    FailExpected("a member of " + typeName + ", an array of members or a number");
}

void JsonFieldReader::AssetKeyValue(std::string& key) {
    const Json& j = Node();
    if (j.is_null()) {
        key.clear();
        return;
    }
    // An object with further members beside "$asset" is refused rather than having them ignored.
    const auto it = j.is_object() && j.size() == 1 ? j.find(ASSET_KEY) : j.end();
    if (it == j.end() || !it->is_string()) {
        FailExpected(R"({"$asset": "<key>"} or null)");
        return;
    }
    key = it->get<std::string>();
}

void JsonFieldReader::JsonForm(void* value, JsonRead read, JsonWrite) {
    try {
        read(Node(), value);
    } catch (const std::exception& e) {
        // The value's own reader names the place inside it ("keys[2].time: expected ...");
        // "value" stands for the value itself.
        const std::string_view message = e.what();
        const auto colon = message.find(": ");
        const std::string_view place =
            colon == std::string_view::npos ? std::string_view() : message.substr(0, colon);
        // "keys[2].time: expected a number" is split into a place and a message. Text before the
        // colon that contains a space is taken as prose, and the whole message is kept.
        if (!place.empty() && place.find(' ') == std::string_view::npos) {
            Fail(message.substr(colon + 2), place == "value" ? std::string_view() : place);
        } else {
            Fail(message);
        }
    }
}

bool JsonFieldReader::IsNull() {
    return Node().is_null();
}

// Other members may be present too; ReadReference() then fails on them, so a mix of reference and
// inline record is not read as either.
bool JsonFieldReader::IsReference() {
    return Node().is_object() && Node().contains(REF_KEY);
}

std::shared_ptr<DataAsset> JsonFieldReader::ReadReference() {
    const Json& j = Node();
    const auto it = j.find(REF_KEY);
    if (it == j.end() || !it->is_string() || j.size() != 1) {
        FailExpected(R"({"$ref": "<resource path>"})");
        return nullptr;
    }
    const std::string& target = it->get_ref<const std::string&>();
    // Checked before the resolver is called, so it receives well-formed paths.
    if (!IsValidResourcePath(target)) {
        FailExpected("a resource path", REF_KEY);
        return nullptr;
    }
    std::string error;
    std::shared_ptr<DataAsset> asset = resolver_(target, error);
    if (!asset) {
        // An empty error means that the target was not found, which is reported at this field.
        // Otherwise the resolver's text is kept as a complete line, without this file's label and
        // path in front.
        if (error.empty()) {
            Fail("$ref target \"" + target + "\" not found");
        } else {
            FailLine(std::move(error));
        }
    }
    return asset;
}

} // namespace Engine::Detail
