/*
 * Draws a posed character through the global Device. The two shorter DrawCharacter overloads only
 * choose the model, playback state and line list, then call the full one. That one rebuilds the
 * skeleton lines and draws body parts, lines or both by the render mode. World matrix and texture
 * are device state, so each is set before the draw call that relies on it.
 */
#include "render/draw_character.h"

#include "core/checked.h"
#include "core/numbers.h"
#include "graphics/display_objects.h"
#include "model/model_records.h"
#include "model/playback_state.h"
#include "platform/dx7/device.h"
#include "render/character_transforms.h"
#include "render/render_settings.h"
#include "render/skeleton_lines.h"

namespace marionette {

// The upper bounds serve as counts: an index list with elements 1 to 36 hands over 36 indices from
// element 1. The pointers lead into the mesh's own lists, so the result must not outlive them or a
// resizing.
MeshHandOver HandOver(const MeshRecord& mesh) {
  const std::int64_t vertex_count = mesh.Vertices.UpperBound();
  const std::int64_t index_count = mesh.Indices.UpperBound();
  return {mesh.Vertices.Range(0, vertex_count), static_cast<std::int32_t>(vertex_count),
          mesh.Indices.Range(mesh.Indices.LowerBound(), index_count),
          static_cast<std::int32_t>(index_count)};
}

namespace {

// Uses the world matrix and texture set last, so the caller sets both first.
void DrawMesh(const MeshRecord& mesh) {
  const MeshHandOver whole = HandOver(mesh);
  Device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, whole.vertices,
                               whole.vertex_count, whole.indices, whole.index_count, 0);
}

void DrawBodyParts(const ModelRecord& model, const PlaybackState& state, const D3DVECTOR& position,
                   float angle) {
  const std::int16_t bone_count = model.BoneCount;
  for (const std::int16_t number : core::Numbers16(1, bone_count)) {
    // The bone number, from 1, also picks the pose entry and the texture slot; the mesh goes by
    // the bone's own MeshIndex, so two bones may share one mesh.
    const SkeletonBone& bone = model.Bones[number];
    Device->SetTransform(D3DTRANSFORMSTATE_WORLD,
                         BoneWorldMatrix(bone, state.Pose[number], position, angle));
    Device->SetTexture(0, BodyTextures[PartTexture[number]]);
    DrawMesh(model.Meshes[bone.MeshIndex]);
  }
}

// The lines keep whatever texture was set last, sampled at (0, 0).
void DrawSkeleton(const core::IndexedList<D3DLVERTEX>& lines, std::int16_t line_count,
                  const D3DVECTOR& position, float angle) {
  Device->SetTransform(D3DTRANSFORMSTATE_WORLD, SkeletonWorldMatrix(position, angle));
  const std::int16_t vertex_count = core::ToInt16(2 * std::int64_t{line_count});
  Device->DrawPrimitive(D3DPT_LINELIST, D3DFVF_LVERTEX, lines.Range(2, vertex_count), vertex_count,
                        0);
}

}  // namespace

void DrawCharacter(const ModelRecord& model, const PlaybackState& state, std::int16_t render_mode,
                   const D3DVECTOR& position, float angle, core::IndexedList<D3DLVERTEX>& lines,
                   std::int16_t& line_count) {
  BuildSkeletonLines(model, state, lines, line_count);
  // A mode other than 0, 1 or 2 draws the body parts alone, as 0 does.
  if (render_mode != 2) DrawBodyParts(model, state, position, angle);
  if (render_mode == 1 || render_mode == 2) DrawSkeleton(lines, line_count, position, angle);
}

void DrawCharacter(const Character& character, const D3DVECTOR& position, float angle,
                   SkeletonLineList& lines) {
  DrawCharacter(character.model, character.state, character.render_mode, position, angle,
                lines.lines, lines.count);
}

// The lines come from the model and slot given here and overwrite the shared SkeletonLines, unlike
// the BuildSkeletonLines without arguments, which reads slot 1 of both.
void DrawCharacter(std::int16_t model, const D3DVECTOR& position, float angle, std::int16_t slot) {
  const ModelRecord& record = Models[model];
  DrawCharacter(record, PlayStates[slot], RenderMode, position, angle, SkeletonLines,
                SkeletonLineCount);
}

}  // namespace marionette
