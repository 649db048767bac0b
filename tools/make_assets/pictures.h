#pragma once
// The five pictures, painted procedurally; the same every time.
#include <string>

#include "canvas.h"

namespace marionette::assets {

Canvas PaintHead();    // "tete2.bmp": the face | the back of the head
Canvas PaintSkin();    // "peau.bmp": shirt and trousers front | back, strips for the limbs
Canvas PaintFoot();    // "pied.bmp": a laced shoe, wrapped once round the foot
Canvas PaintGround();  // "texture.jpg": dark stone paving
// "title4.jpg": the word marionette in bright colours on black, set in the
// font file given.
Canvas PaintTitle(const std::string& font_file);
// The program's icon, 128 x 128: the face of "tete2.bmp".
Canvas PaintIcon();

}  // namespace marionette::assets
