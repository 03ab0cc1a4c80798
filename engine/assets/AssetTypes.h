#pragma once

#include "engine/assets/DataRecord.h"
#include "engine/core/TypeName.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Engine {

/// A type the registry can make: a concrete, default-constructible record.
template <class T>
concept RegistrableRecord =
    std::derived_from<T, DataRecord> && std::default_initializable<T> && !std::is_abstract_v<T>;

/// The registry of record types by short type name: the "$type" of data asset files and of
/// polymorphic records. Main thread only.
class AssetTypes {
public:
    /// Registers T under ShortTypeName<T>(). Registering the same type again does nothing;
    /// another type with the same short name is refused with an error, and false is returned.
    template <RegistrableRecord T> static bool Register() {
        return Add(ShortTypeName<T>(), typeid(T),
                   [] { return std::unique_ptr<DataRecord>(std::make_unique<T>()); });
    }

    /// A new default record of the type registered as `shortName`, or null when there is none.
    static std::unique_ptr<DataRecord> Create(std::string_view shortName);
    static bool IsRegistered(std::string_view shortName);

private:
    using Factory = std::unique_ptr<DataRecord> (*)();
    static bool Add(const std::string& shortName, const std::type_info& type, Factory factory);
};

} // namespace Engine
