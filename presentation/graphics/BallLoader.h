#pragma once

#include "engine/assets/AssetFields.h"
#include "engine/assets/DataAsset.h"
#include "engine/async/Task.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "framework/utilities/SerializableAssetCollection.h"

namespace Halvex::Graphics {

/// The drawn ball of the match: one of several ball models, made under the match ball's model
/// holder. The loader is shared by the process and describes the one loaded match.
class BallLoader : public Engine::DataAsset {
public:
    /// The ball model made by the last load; empty before one, after UnloadBall, and once the
    /// match it was made in is gone.
    Engine::Ref<Engine::Object> activeBall;
    /// The key of activeBall's entry.
    int activeBallType = 0;
    /// Ball model templates by ball id.
    Utilities::SerializableAssetCollection<int, Engine::Object> balls;

    /// Makes the model of `ballType` under `holder` and keeps it as activeBall. A key without
    /// an entry makes nothing and leaves activeBall empty.
    Engine::Task<void> LoadBall(int ballType, Engine::Object* holder);
    /// Makes one of the models, each as likely, under the current match ball's model holder.
    /// Nothing without a match ball or without models.
    Engine::Task<void> LoadRandomBall();
    /// Releases activeBall when there is one, and forgets it.
    void UnloadBall();

    void Describe(Engine::AssetFields& f) override { f.Field("balls", balls); }
};

} // namespace Halvex::Graphics
