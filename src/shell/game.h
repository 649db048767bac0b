#pragma once
// The frame loop: loads the scene, then draws, animates and moves the
// character frame after frame until ShutDown ends the program.
namespace marionette {

// The character's place on the ground (world units) and heading (radians).
extern float PosX, PosZ, Heading;

[[noreturn]] void Game();

// The two phases of Game, for benchmarks: the scene, once; then one frame.
void LoadScene();
void RunFrame();

}  // namespace marionette
