#pragma once

namespace Engine {

class AssetFields;

/// Base of records that are read from data assets through a pointer: data assets themselves
/// and polymorphic records ("$type" inside). Records held by value need no base, only a
/// `void Describe(AssetFields&)` member.
class DataRecord {
public:
    virtual ~DataRecord() = default;

    /// Names every field once, in order: `fields.Field("ShootPower", shootPower_);`. The same
    /// description serves reading and writing. A derived type calls its base's Describe first.
    virtual void Describe(AssetFields& fields) { (void)fields; }

protected:
    DataRecord() = default;
    DataRecord(const DataRecord&) = default;
    DataRecord& operator=(const DataRecord&) = default;
};

} // namespace Engine
