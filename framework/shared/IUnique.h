#pragma once

namespace Shared {

/// The identity test between values of T that the pools use to tell whether a value is
/// already shown. `other` may be null; nothing is the same as null.
template <class T> class IUnique {
public:
    virtual ~IUnique() = default;
    virtual bool IsSame(const T* other) const = 0;

protected:
    IUnique() = default;
    IUnique(const IUnique&) = default;
    IUnique& operator=(const IUnique&) = default;
};

} // namespace Shared
