#pragma once

#include "framework/data/Appearance.h"
#include "presentation/graphics/AbstractColorList.h"

namespace Halvex::Graphics {

/// The colours of the band worn over the socks (None: alpha 0, no band), by Data::SockAccessoryColor value
/// ("Singletons/SockAccessoryColors").
class SockAccessoryColors : public AbstractColorList<Data::SockAccessoryColor, SockAccessoryColors> {};

} // namespace Halvex::Graphics
