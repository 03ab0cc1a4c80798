#pragma once

namespace Shared {

/// An item of a weighted pick (`Dropper`): its weight.
class IDroppable {
public:
    virtual ~IDroppable() = default;
    virtual int Rate() const = 0;

protected:
    IDroppable() = default;
    IDroppable(const IDroppable&) = default;
    IDroppable& operator=(const IDroppable&) = default;
};

} // namespace Shared
