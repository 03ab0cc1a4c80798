/*
 * Lowers the caller's load count before dropping the catalogue reference, so releases cannot
 * outnumber the loads that completed.
 */
#include "engine/assets/AssetRef.h"

#include "engine/core/Log.h"

namespace Engine::Detail {

void ReleaseAssetReference(const std::string& key, int& loads) {
    if (loads <= 0) {
        Log::Warning("[Assets] Release of {0} without a load to balance it; nothing released", key);
        return;
    }
    --loads;
    AssetCatalogue::Drop(key);
}

} // namespace Engine::Detail
