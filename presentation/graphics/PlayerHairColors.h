#pragma once

#include "framework/data/Appearance.h"
#include "presentation/graphics/AbstractColorList.h"

namespace Halvex::Graphics {

/// The hair and facial-hair colours, by Data::HairColors value ("Singletons/PlayerHairColors").
class PlayerHairColors : public AbstractColorList<Data::HairColors, PlayerHairColors> {};

} // namespace Halvex::Graphics
