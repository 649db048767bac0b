#pragma once
// The figure's colours, shared by its pictures.
#include "canvas.h"

namespace marionette::assets {

inline const Colour kSkinTone{236, 196, 166};
inline const Colour kHair{78, 48, 28};
inline const Colour kShirt{196, 48, 44};
inline const Colour kShirtTrim{245, 240, 228};
inline const Colour kDenim{58, 80, 132};
inline const Colour kBelt{72, 46, 26};
inline const Colour kLeather{122, 72, 36};
inline const Colour kSole{48, 38, 32};
// The skeleton lines sample the last texture at its corner texels and
// modulate them by yellow: those texels are kept this light.
inline const Colour kCornerLight{248, 246, 236};

}  // namespace marionette::assets
