/*
 * Assembles one model record from the meshes, skeleton and animations, which share the same bone
 * numbering.
 */
#include "figure.h"

#include "animations.h"
#include "body_meshes.h"
#include "skeleton.h"

namespace marionette::assets {

ModelRecord MakeFigure() {
  ModelRecord model;
  model.Meshes = MakeBodyMeshes();
  model.Bones = MakeSkeleton();
  model.BoneCount = kBoneCount;
  model.Anims = MakeAnimations();
  return model;
}

}  // namespace marionette::assets
