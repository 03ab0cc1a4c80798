/*
 * Passes stadium loads and unloads on to the scene collection; a load is awaited, while an unload
 * is only started.
 */
#include "presentation/graphics/StadiumLoader.h"

#include "engine/core/Log.h"

namespace Halvex::Graphics {

Engine::Task<void> StadiumLoader::LoadStadium(StadiumType stadiumType) {
    Engine::Log::Info("Load Stadium type {0}", Engine::EnumName(stadiumType));
    co_await stadiums.Load(stadiumType);
}

void StadiumLoader::Unload() {
    stadiums.Unload();
}

} // namespace Halvex::Graphics
