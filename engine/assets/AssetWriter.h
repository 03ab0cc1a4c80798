#pragma once

#include "engine/assets/DataRecord.h"

#include <string>

namespace Engine {

/// The JSON text of a record in the data-asset format, from its Describe(): "$type", then every
/// field in order. Assets loaded by path are written as `{"$ref": "<path>"}`; records made in
/// code inline; a back-reference to a record made in code as null. Reading the text back gives
/// an equal record.
std::string WriteAssetJson(const DataRecord& record);

} // namespace Engine
