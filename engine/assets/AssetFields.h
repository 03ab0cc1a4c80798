#pragma once
/// How a record names its fields, once, for both the data-asset reader and the writer:
///
///     void Describe(Engine::AssetFields& f) override {
///         DataAsset::Describe(f);
///         f.Field("ShootPower", shootPower_);
///         f.Field("Players", players_);
///     }
///
/// Field kinds and their JSON forms:
/// - bool, integers, floats, std::string: JSON booleans, numbers, strings;
/// - enums: a member name, an array of member names (flags, OR-ed) or a number; names need an
///   `Engine::EnumInfo<E>` (engine/core/EnumNames.h), without one only numbers are read;
/// - Vector2/3/4 `[x, y, z]`, Quaternion `[x, y, z, w]`, Color `[r, g, b, a]` or "#RRGGBBAA";
/// - std::vector of any kind: JSON arrays;
/// - records held by value (any type with a `Describe(AssetFields&)` member): JSON objects;
/// - `std::unique_ptr<R>` / `std::shared_ptr<R>` to a DataRecord: an object with "$type" naming
///   a registered type derived from R (optional when R itself is concrete), or null;
/// - `std::shared_ptr<A>` / `std::weak_ptr<A>` to a DataAsset: `{"$ref": "<resource path>"}`,
///   the shared instance of that asset. Owning links use shared_ptr, back-references weak_ptr;
/// - AssetKey and types derived from it: `{"$asset": "<key>"}`, the key only;
/// - any other type with nlohmann-style `from_json` / `to_json` functions found by argument-
///   dependent lookup (KeyframeCurve, Gradient): their own JSON form.
/// A field missing from the file keeps the value the constructor gave it.

#include "engine/assets/AssetKey.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/EnumNames.h"
#include "engine/core/MathTypes.h"
#include "engine/core/TypeName.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class AssetFields;

/// One member of an enum, without its type, for the reader and the writer.
struct AssetEnumMember {
    std::int64_t value = 0;
    std::string_view name;
};

/// What the reader and writer know about an enum type.
struct AssetEnumType {
    std::string_view typeName;
    /// In declaration order; empty when the enum has no EnumInfo.
    std::span<const AssetEnumMember> members;
    std::int64_t minValue = 0;
    std::int64_t maxValue = 0;
};

namespace Detail {

template <class T>
concept DescribedRecord = requires(T& record, AssetFields& fields) {
    record.Describe(fields);
};

template <class T>
concept OwnJsonForm = requires(const nlohmann::json& in, nlohmann::json& out, T& value, const T& constValue) {
    from_json(in, value);
    to_json(out, constValue);
};

template <class T> struct VectorElement { using Type = void; };
template <class U, class A> struct VectorElement<std::vector<U, A>> { using Type = U; };

template <class T> struct PointerKind { static constexpr int VALUE = 0; };
template <class U> struct PointerKind<std::unique_ptr<U>> {
    static constexpr int VALUE = 1;
    using Pointee = U;
};
template <class U> struct PointerKind<std::shared_ptr<U>> {
    static constexpr int VALUE = 2;
    using Pointee = U;
};
template <class U> struct PointerKind<std::weak_ptr<U>> {
    static constexpr int VALUE = 3;
    using Pointee = U;
};

template <class T> inline constexpr bool UNSUPPORTED_FIELD = false;

template <class I> constexpr std::int64_t MinOf() {
    return static_cast<std::int64_t>(std::numeric_limits<I>::min());
}
template <class I> constexpr std::int64_t MaxOf() {
    if constexpr (std::numeric_limits<I>::digits > 63) {
        return std::numeric_limits<std::int64_t>::max();
    } else {
        return static_cast<std::int64_t>(std::numeric_limits<I>::max());
    }
}

template <class E> const AssetEnumType& EnumTypeOf() {
    using Underlying = std::underlying_type_t<E>;
    static const auto members = [] {
        if constexpr (ReflectedEnum<E>) {
            constexpr auto& info = EnumInfo<E>::MEMBERS;
            std::array<AssetEnumMember, info.size()> result{};
            for (std::size_t i = 0; i < info.size(); ++i) {
                result[i] = {static_cast<std::int64_t>(static_cast<Underlying>(info[i].first)),
                             info[i].second};
            }
            return result;
        } else {
            return std::array<AssetEnumMember, 0>{};
        }
    }();
    static const AssetEnumType type{ShortTypeName<E>(), members, MinOf<Underlying>(), MaxOf<Underlying>()};
    return type;
}

} // namespace Detail

/// The visitor a record's Describe() calls. The data-asset reader and writer implement it.
/// A read that meets bad data fails at that field: the reader then ignores the rest.
class AssetFields {
public:
    virtual ~AssetFields() = default;

    /// Reads or writes the field `name` of the current record. When reading, a field that is
    /// absent from the file leaves `value` as it is.
    template <class T> void Field(std::string_view name, T& value) {
        if (BeginField(name)) {
            Value(value);
            EndField();
        }
    }

    /// Makes the current record's JSON form the one value `value` instead of an object of named
    /// fields: a keyed table described as `f.AsValue(entries_)` reads `[{"Id": ..., "Val": ...}]`.
    template <class T> void AsValue(T& value) {
        if (BeginSelf()) {
            Value(value);
            EndSelf();
        }
    }

    /// Reads or writes any supported value at the current position.
    template <class T> void Value(T& value);

    virtual bool IsReading() const = 0;
    /// True once a read has failed; every later call does nothing.
    virtual bool Failed() const = 0;
    /// Fails the read at the current field (or at `subField` inside it) with `message`, e.g.
    /// "expected 11 players". The first failure is the one reported.
    virtual void Fail(std::string_view message, std::string_view subField = {}) = 0;

protected:
    using JsonRead = void (*)(const nlohmann::json& in, void* value);
    using JsonWrite = void (*)(nlohmann::json& out, const void* value);

    // Positions. Every Begin that returns true is matched by its End.
    virtual bool BeginField(std::string_view name) = 0;
    virtual void EndField() = 0;
    virtual bool BeginSelf() = 0;
    virtual void EndSelf() = 0;
    virtual bool BeginRecord() = 0;
    virtual void EndRecord() = 0;
    /// Inside a record: reading gives its "$type" ("" when absent); writing writes `type`.
    virtual std::string RecordType(const std::string& type) = 0;
    /// Reading gives the element count (0 after a failure); writing starts an array of `size`.
    virtual std::size_t BeginArray(std::size_t size) = 0;
    virtual bool BeginElement(std::size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndArray() = 0;

    // Values at the current position; each reads into or writes from its argument.
    virtual void Bool(bool& value) = 0;
    virtual void Integer(std::int64_t& value, std::int64_t minValue, std::int64_t maxValue) = 0;
    virtual void Number(double& value, bool singlePrecision) = 0;
    virtual void String(std::string& value) = 0;
    virtual void Floats(float* values, std::size_t count) = 0;
    virtual void ColorValue(Color& value) = 0;
    virtual void EnumValue(std::int64_t& value, const AssetEnumType& type) = 0;
    virtual void AssetKeyValue(std::string& key) = 0;
    virtual void JsonForm(void* value, JsonRead read, JsonWrite write) = 0;

    // Nulls and references.
    virtual bool IsNull() = 0;
    virtual void Null() = 0;
    virtual bool IsReference() = 0;
    /// The asset the current `{"$ref": ...}` names, or null after failing the read.
    virtual std::shared_ptr<DataAsset> ReadReference() = 0;
    virtual void WriteReference(const std::string& path) = 0;

private:
    template <class T, std::size_t N> void FloatArray(T& value, std::array<float*, N> parts);
    template <class U> void VectorValue(std::vector<U>& values);
    template <class R> void RecordValue(R& record);
    template <class P> void PointerValue(P& pointer);
    template <class U> std::unique_ptr<U> ReadInlineRecord();
    template <class U> std::unique_ptr<U> CreateRecord(const std::string& type);
    template <class U> void WriteInlineRecord(U& record);
    template <class A> std::shared_ptr<A> ReadReferenceTo();
};

template <class T> void AssetFields::Value(T& value) {
    if (Failed()) {
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        Bool(value);
    } else if constexpr (std::is_integral_v<T>) {
        std::int64_t v = static_cast<std::int64_t>(value);
        Integer(v, Detail::MinOf<T>(), Detail::MaxOf<T>());
        if (IsReading() && !Failed()) {
            value = static_cast<T>(v);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = static_cast<double>(value);
        Number(v, std::is_same_v<T, float>);
        if (IsReading() && !Failed()) {
            value = static_cast<T>(v);
        }
    } else if constexpr (std::is_enum_v<T>) {
        std::int64_t v = static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(value));
        EnumValue(v, Detail::EnumTypeOf<T>());
        if (IsReading() && !Failed()) {
            value = static_cast<T>(static_cast<std::underlying_type_t<T>>(v));
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        String(value);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        FloatArray(value, std::array{&value.x, &value.y});
    } else if constexpr (std::is_same_v<T, Vector3>) {
        FloatArray(value, std::array{&value.x, &value.y, &value.z});
    } else if constexpr (std::is_same_v<T, Vector4>) {
        FloatArray(value, std::array{&value.x, &value.y, &value.z, &value.w});
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        FloatArray(value, std::array{&value.x, &value.y, &value.z, &value.w});
    } else if constexpr (std::is_same_v<T, Color>) {
        ColorValue(value);
    } else if constexpr (std::is_base_of_v<AssetKey, T>) {
        AssetKeyValue(static_cast<AssetKey&>(value).key);
    } else if constexpr (!std::is_void_v<typename Detail::VectorElement<T>::Type>) {
        VectorValue(value);
    } else if constexpr (Detail::PointerKind<T>::VALUE != 0) {
        PointerValue(value);
    } else if constexpr (Detail::OwnJsonForm<T>) {
        JsonForm(
            &value, [](const nlohmann::json& in, void* v) { from_json(in, *static_cast<T*>(v)); },
            [](nlohmann::json& out, const void* v) { to_json(out, *static_cast<const T*>(v)); });
    } else if constexpr (Detail::DescribedRecord<T>) {
        RecordValue(value);
    } else {
        static_assert(Detail::UNSUPPORTED_FIELD<T>,
                      "this type cannot be a data-asset field (see AssetFields.h)");
    }
}

template <class T, std::size_t N> void AssetFields::FloatArray(T&, std::array<float*, N> parts) {
    std::array<float, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = *parts[i];
    }
    Floats(values.data(), N);
    if (IsReading() && !Failed()) {
        for (std::size_t i = 0; i < N; ++i) {
            *parts[i] = values[i];
        }
    }
}

template <class U> void AssetFields::VectorValue(std::vector<U>& values) {
    const std::size_t size = BeginArray(values.size());
    if (IsReading()) {
        values.clear();
        values.resize(size);
    }
    for (std::size_t i = 0; i < size && !Failed(); ++i) {
        if (!BeginElement(i)) {
            break;
        }
        if constexpr (std::is_same_v<U, bool>) {
            bool element = values[i];
            Value(element);
            values[i] = element;
        } else {
            Value(values[i]);
        }
        EndElement();
    }
    EndArray();
}

template <class R> void AssetFields::RecordValue(R& record) {
    if (BeginRecord()) {
        record.Describe(*this);
        EndRecord();
    }
}

template <class P> void AssetFields::PointerValue(P& pointer) {
    constexpr int KIND = Detail::PointerKind<P>::VALUE;
    using U = typename Detail::PointerKind<P>::Pointee;
    constexpr bool IS_ASSET = std::is_base_of_v<DataAsset, U>;
    static_assert(KIND != 3 || IS_ASSET, "a std::weak_ptr field must point to a DataAsset type");
    static_assert(Detail::DescribedRecord<U>, "a pointer field must point to a record with Describe()");

    if (IsReading()) {
        if (IsNull()) {
            pointer.reset();
            return;
        }
        if constexpr (IS_ASSET && KIND != 1) {
            if (IsReference()) {
                pointer = ReadReferenceTo<U>();
                return;
            }
        }
        if constexpr (KIND == 3) {
            Fail(R"(expected {"$ref": "<resource path>"} or null)");
        } else {
            pointer = ReadInlineRecord<U>();
        }
        return;
    }

    if constexpr (KIND == 3) {
        const std::shared_ptr<U> target = pointer.lock();
        if (target && !target->Path().empty()) {
            WriteReference(target->Path());
        } else {
            // A back-reference to a record made in code has no text form.
            Null();
        }
    } else {
        if (!pointer) {
            Null();
            return;
        }
        if constexpr (IS_ASSET && KIND == 2) {
            if (!pointer->Path().empty()) {
                WriteReference(pointer->Path());
                return;
            }
        }
        WriteInlineRecord(*pointer);
    }
}

template <class U> std::unique_ptr<U> AssetFields::ReadInlineRecord() {
    if (!BeginRecord()) {
        return nullptr;
    }
    std::unique_ptr<U> record;
    const std::string type = RecordType({});
    if (!Failed()) {
        record = CreateRecord<U>(type);
        if (record) {
            record->Describe(*this);
        }
    }
    EndRecord();
    return Failed() ? nullptr : std::move(record);
}

template <class U> std::unique_ptr<U> AssetFields::CreateRecord(const std::string& type) {
    if constexpr (RegistrableRecord<U>) {
        AssetTypes::Register<U>();
    }
    if (type.empty()) {
        if constexpr (std::default_initializable<U> && !std::is_abstract_v<U>) {
            return std::make_unique<U>();
        } else {
            Fail("expected a \"$type\" naming a kind of " + ShortTypeName<U>());
            return nullptr;
        }
    }
    if constexpr (std::is_base_of_v<DataRecord, U>) {
        std::unique_ptr<DataRecord> made = AssetTypes::Create(type);
        if (!made) {
            Fail("unknown type \"" + type + "\"", "$type");
            return nullptr;
        }
        U* typed = dynamic_cast<U*>(made.get());
        if (typed == nullptr) {
            Fail("expected a kind of " + ShortTypeName<U>() + ", got \"" + type + "\"", "$type");
            return nullptr;
        }
        made.release();
        return std::unique_ptr<U>(typed);
    } else {
        if (type != ShortTypeName<U>()) {
            Fail("expected \"" + ShortTypeName<U>() + "\", got \"" + type + "\"", "$type");
            return nullptr;
        }
        return std::make_unique<U>();
    }
}

template <class U> void AssetFields::WriteInlineRecord(U& record) {
    if (BeginRecord()) {
        RecordType(ShortTypeName(typeid(record)));
        record.Describe(*this);
        EndRecord();
    }
}

template <class A> std::shared_ptr<A> AssetFields::ReadReferenceTo() {
    if constexpr (RegistrableRecord<A>) {
        AssetTypes::Register<A>();
    }
    const std::shared_ptr<DataAsset> target = ReadReference();
    if (!target) {
        return nullptr;
    }
    std::shared_ptr<A> typed = std::dynamic_pointer_cast<A>(target);
    if (!typed) {
        const DataAsset& found = *target;
        Fail("$ref target \"" + found.Path() + "\" is a " + ShortTypeName(typeid(found)) + ", expected a " +
             ShortTypeName<A>());
    }
    return typed;
}

} // namespace Engine
