/*
 * Adds the bucket list to the fields that the data asset base describes.
 */
#include "presentation/audiomanager/AudioCollection.h"

#include "engine/assets/AssetFields.h"

namespace AudioManager::Public {

void AudioCollection::Describe(Engine::AssetFields& f) {
    DataAsset::Describe(f);
    f.Field("buckets", buckets);
}

} // namespace AudioManager::Public
