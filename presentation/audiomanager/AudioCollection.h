/*
 * Data asset whose buckets an AudioManager loads, searches and unloads.
 */
#pragma once

#include "engine/assets/DataAsset.h"
#include "presentation/audiomanager/AudioBucket.h"

#include <memory>
#include <vector>

namespace AudioManager::Public {

/// The sound buckets of one scene.
class AudioCollection : public Engine::DataAsset {
public:
    // Null entries are skipped; if two buckets share a name, lookup finds the first.
    std::vector<std::shared_ptr<AudioBucket>> buckets;

    const std::vector<std::shared_ptr<AudioBucket>>& Buckets() const { return buckets; }

    void Describe(Engine::AssetFields& f) override;
};

} // namespace AudioManager::Public
