/*
 * Gathers the separately built idle, walk and wave animations into one list indexed from 1.
 */
#include "animations.h"

namespace marionette::assets {

IndexedList<Animation> MakeAnimations() {
  IndexedList<Animation> animations(1, 3);
  animations[1] = MakeIdle();
  animations[2] = MakeWalk();
  animations[3] = MakeWave();
  return animations;
}

}  // namespace marionette::assets
