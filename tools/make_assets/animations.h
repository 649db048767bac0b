#pragma once
// The figure's animations, keyed as rotations on top of the bones' base
// rotations. A key of a bone adds to its parent's rotation, so each table
// below gives absolute angles and the key takes the parent's share off.
// Positive x swings a hanging limb forwards (and lifts the toes of a foot).
#include "model/model_records.h"

namespace marionette::assets {

Animation MakeIdle();  // standing, breathing, glancing about
Animation MakeWalk();  // a walk in place
Animation MakeWave();  // standing, waving with the right hand

// Animations 1 (idle), 2 (walk, the one the program plays) and 3 (wave).
IndexedList<Animation> MakeAnimations();

}  // namespace marionette::assets
