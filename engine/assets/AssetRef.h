#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/AssetKey.h"
#include "engine/assets/SceneAssets.h"
#include "engine/async/Operation.h"

#include <memory>
#include <string>
#include <utility>

namespace Engine {

namespace Detail {
/// Drops one of the references counted in `loads`; warns and does nothing when there is none.
void ReleaseAssetReference(const std::string& key, int& loads);

/// The load of one AssetRef. The reference keeps its last one and queues it again for the next
/// load once it is done and nobody else holds it: a reference loaded over and over (a camera
/// behaviour at every corner) then takes no memory for its loads, which run as before.
template <class T> class AssetLoadOperation final : public Operation<Asset<T>> {
public:
    AssetLoadOperation(std::string key, std::shared_ptr<int> loads) : key_(std::move(key)), loads_(std::move(loads)) {}

    /// Whether the reference may queue this one again: done, and held by the reference alone.
    static bool Reusable(const std::shared_ptr<AssetLoadOperation>& op) { return op && op->IsDone() && op.use_count() == 1; }

    void Restart(const std::string& key) {
        Operation<Asset<T>>::Restart();
        key_ = key;
    }

protected:
    void Execute() override {
        try {
            Asset<T> asset = AssetCatalogue::Acquire<T>(key_);
            ++*loads_;
            this->Succeed(std::move(asset));
        } catch (const std::exception& e) {
            this->MarkFailed(e.what());
        } catch (...) {
            this->MarkFailed("the operation failed");
        }
    }

private:
    std::string key_;
    std::shared_ptr<int> loads_;
};
} // namespace Detail

/// A reference to an asset by key (see AssetCatalogue), `{"$asset": "<key>"}` in a data asset.
///
/// Each successful `LoadAsync` adds one reference, each `Release` drops one; the release that
/// balances the last load unloads the asset. The references belong to this object: a copy, or
/// a reference assigned from another, starts with none, so it can never release what another
/// one loaded. Destroying a reference that still holds loads keeps the asset loaded (release
/// first). Main thread only.
template <class T> class AssetRef : public AssetKey {
public:
    AssetRef() = default;
    explicit AssetRef(std::string assetKey) : AssetKey{std::move(assetKey)} {}
    AssetRef(const AssetRef& other) : AssetKey(other) {}
    AssetRef& operator=(const AssetRef& other) {
        if (this != &other) {
            key = other.key;
            loads_.reset();
            lastLoad_.reset();
        }
        return *this;
    }
    AssetRef(AssetRef&&) noexcept = default;
    AssetRef& operator=(AssetRef&&) noexcept = default;

    /// Loads the asset, or counts one more reference when it is loaded; completes in phase 4
    /// of a later frame, in request order with every other asset, instance and scene
    /// operation. A missing key fails with "asset not found: <key>".
    std::shared_ptr<Operation<Asset<T>>> LoadAsync() {
        if (!loads_) {
            loads_ = std::make_shared<int>(0);
        }
        if (Detail::AssetLoadOperation<T>::Reusable(lastLoad_)) {
            lastLoad_->Restart(key);
        } else {
            lastLoad_ = std::make_shared<Detail::AssetLoadOperation<T>>(key, loads_);
        }
        Detail::EnqueueOperation(lastLoad_);
        return lastLoad_;
    }

    /// Like LoadAsync, but the reference belongs to the scene that is active now: it is
    /// dropped when a scene load replaces that scene (at once if that happened before the
    /// load completed). It is not one of this object's references and is not released here.
    std::shared_ptr<Operation<Asset<T>>> LoadForSceneAsync() const {
        return StartOperation<Asset<T>>([assetKey = key, holder = SceneAssets::OfActiveScene()]() {
            Asset<T> asset = AssetCatalogue::Acquire<T>(assetKey);
            SceneAssets::Adopt(holder, assetKey);
            return asset;
        });
    }

    /// Drops one of this object's references. Releasing more than it loaded (a load still in
    /// flight does not count yet) logs a warning and does nothing.
    void Release() {
        int none = 0;
        Detail::ReleaseAssetReference(key, loads_ ? *loads_ : none);
    }

    /// References this object holds (completed loads not yet released).
    int LoadCount() const { return loads_ ? *loads_ : 0; }

private:
    // Shared with the operations in flight, which add their reference when they complete.
    std::shared_ptr<int> loads_;
    std::shared_ptr<Detail::AssetLoadOperation<T>> lastLoad_;
};

} // namespace Engine
