#pragma once
/// A member component of a `StaticPool`: it shows at most one value of type T.

#include "engine/async/Task.h"

#include <memory>

namespace Halvex::Loaders {

template <class T> class IStaticPoolMember {
public:
    virtual ~IStaticPoolMember() = default;

    /// Whether the member is in use (shown).
    virtual bool IsActive() const = 0;
    /// Shows it.
    virtual void MarkAsActive() = 0;
    /// Hides it.
    virtual void MarkAsDeactive() = 0;
    /// Takes `value`, or drops the one it shows when `value` is null.
    virtual Engine::Task<> SetMember(std::shared_ptr<T> value) = 0;
    /// The value shown, or null.
    virtual std::shared_ptr<T> Member() const = 0;

protected:
    IStaticPoolMember() = default;
};

} // namespace Halvex::Loaders
