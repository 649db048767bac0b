#pragma once
// The frame loop: loads the scene, then draws, animates and moves the
// character frame after frame until ShutDown ends the program.
#include "platform/dx7/records.h"

namespace marionette {

// The character's place on the ground (world units) and heading (radians).
extern float PosX, PosZ, Heading;

// The character at the ground's centre, heading 0, and nothing of the scene
// built: the state before LoadScene.
void ResetGame();

[[noreturn]] void Game();

// The two phases of Game, for benchmarks: the scene, once; then one frame.
void LoadScene();
void RunFrame();

// Where the frame loop draws the character and the angle it hands the drawing.
D3DVECTOR CharacterPosition();
float CharacterAngle();
// The frame time in animation frames: the step the frame loop animates by.
float AnimationStep();

}  // namespace marionette
