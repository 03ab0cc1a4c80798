#pragma once

#include <memory>

namespace Engine {

/// A handle to an asset loaded by reference (`AssetRef<T>::LoadAsync`). It reads empty once
/// the asset is unloaded: released to zero references while nothing else holds it. Data assets
/// loaded by resource path stay loaded for the whole process, and an asset named by another
/// loaded asset's "$ref" stays loaded with it, so their handles keep reading.
///
/// The handle never keeps the asset alive by itself. `Get()` gives a raw pointer that is valid
/// for the current call only: keep the handle, not the pointer. Main thread only.
template <class T> class Asset {
public:
    Asset() = default;
    explicit Asset(const std::shared_ptr<T>& asset) : asset_(asset) {}

    /// The asset, or nullptr once it is unloaded.
    T* Get() const {
        // Something else owns it whenever the lock succeeds, so the pointer outlives the lock.
        return asset_.lock().get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    /// A shared owner of the asset (empty once it is unloaded), for a holder that must keep
    /// this very instance after the references are released.
    std::shared_ptr<T> Share() const { return asset_.lock(); }

    /// Equal when both name the same live asset, or both read empty.
    friend bool operator==(const Asset& a, const Asset& b) { return a.Get() == b.Get(); }

private:
    std::weak_ptr<T> asset_;
};

} // namespace Engine
