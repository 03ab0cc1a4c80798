#pragma once

#include "framework/data/Appearance.h"
#include "presentation/graphics/AbstractColorList.h"

namespace Halvex::Graphics {

/// The boot colours, black first, by Data::BootColor value ("Singletons/BootColors").
class BootColors : public AbstractColorList<Data::BootColor, BootColors> {};

} // namespace Halvex::Graphics
