#pragma once
// The figure's proportions and where its parts take their texels: shared by
// the modelling and the pictures, so painted features land where the
// geometry expects them. Model units; the figure faces +z, y is up, the
// pelvis joint is the origin and the soles are at y = -150.
namespace marionette::assets {

// Joints, each from its parent's joint.
constexpr double kHipDrop = 8;            // pelvis joint to hip joints
constexpr double kHipHalfSpacing = 17;
constexpr double kThighLength = 68;       // hip to knee
constexpr double kShinLength = 62;        // knee to ankle
constexpr double kAnkleHeight = 12;       // ankle to sole
constexpr double kNeckHeight = 95;        // pelvis joint to the head's joint at the neck base
constexpr double kShoulderHeight = 84;
constexpr double kShoulderHalfSpacing = 33;
constexpr double kUpperArmLength = 55;    // shoulder to elbow
constexpr double kSoleHeight = -(kHipDrop + kThighLength + kShinLength + kAnkleHeight);
static_assert(kSoleHeight == -150);

// Ends of each mesh along its bone (the caps reach past the joints).
constexpr double kTorsoTop = 101, kTorsoBottom = -25;
constexpr double kHeadTop = 55, kHeadBottom = -4;   // the crown is at y = 150
static_assert(kNeckHeight + kHeadTop == 150);
constexpr double kUpperArmTop = 10, kUpperArmBottom = -62;
constexpr double kForearmTop = 7, kForearmBottom = -67;
constexpr double kThighTop = 13, kThighBottom = -77;
constexpr double kShinTop = 9, kShinBottom = -68;
constexpr double kHeelBack = -11, kToeFront = 32;   // the foot runs along z

// Features painted on the pictures, in model units of their part.
constexpr double kBeltTop = 20, kBeltBottom = 13;   // on the torso
constexpr double kCollarY = 97;
constexpr double kSleeveHemY = -24;                 // on the upper arm
constexpr double kCuffTop = -50, kCuffBottom = -57; // turned-up trouser cuff on the shin
constexpr double kHairlineY = 46;                   // on the head, front centre
constexpr double kEyeY = 35, kEyeAngle = 0.33;      // radians either side of the front
constexpr double kBrowY = 39.5;
constexpr double kNoseY = 29;
constexpr double kMouthY = 21;
constexpr double kEarY = 33;

// Picture sizes in pixels.
constexpr int kHeadPictureWidth = 256, kHeadPictureHeight = 128;   // face | back of head
constexpr int kSkinPictureSize = 256;                              // torso front | back, limb strips
constexpr int kFootPictureSize = 128;
constexpr int kGroundPictureSize = 512;
constexpr int kTitlePictureWidth = 256, kTitlePictureHeight = 128;

// The skin picture: the torso takes rows 2 to 190 of both halves; the limbs
// take strips of 64 columns in rows 194 to 254, two texels in from every
// edge, so that no part samples its neighbour's texels or the light corners.
constexpr double kSkinTexel = 1.0 / kSkinPictureSize;
constexpr double kTorsoV0 = 2 * kSkinTexel, kTorsoV1 = 190 * kSkinTexel;
constexpr double kLimbV0 = 194 * kSkinTexel, kLimbV1 = 254 * kSkinTexel;
enum class LimbStrip { kUpperArm = 0, kForearm = 1, kThigh = 2, kShin = 3 };
constexpr double LimbU0(LimbStrip strip) { return (64 * static_cast<int>(strip) + 2) * kSkinTexel; }
constexpr double LimbU1(LimbStrip strip) { return (64 * static_cast<int>(strip) + 62) * kSkinTexel; }

// Where along a part a texel row lies: tv runs linearly from v0 at the
// part's first end to v1 at its last.
constexpr double TexV(double along, double first, double last, double v0, double v1) {
  return v0 + (v1 - v0) * (along - first) / (last - first);
}

}  // namespace marionette::assets
