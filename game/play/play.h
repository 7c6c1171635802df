// The play loop: one game's frames while GAMESTATE is 2 (playing), 5 (the "game over" banner)
// or 3 (game over without a qualifying score), with the head-up display, the F11 screenshot,
// the F12 debug mode and its overlay.
//
// Each entry makes a new logic clock (50 steps per second in training, 60 in a normal game) and
// a new play-time stamp, so time spent in the menu is neither made up nor counted; the world
// itself carries over. Units: display pixels, clock milliseconds. Nothing here fails: a
// screenshot that cannot be written is dropped silently.
#pragma once

#include "platform/gfx.h"

// The play loop itself; returns when GAMESTATE has moved outside 2, 3 and 5.
int PlayGame();

void PlayCapture();  // the clock's capture callback: every entity's state for tweening
void PlayLogic();    // one logic step: level director, ship, shots, enemies, roids, particles

// The world, tweened: roids, enemies, shots, the ship, then the particles.
void PlayDraw(double tween);
// The score, level, shield, fire-rate and spread read-outs over the world.
void DrawHUD();
// One bar pair of the head-up display in the current colour: a dim background bar of length
// |max| and the value bar over it, both growing leftwards for negative values. The image is not
// drawn. Returns 0.
int DrawGage(const platform::ImagePtr& image, float x, float y, float value, float max);
// Saves the picture drawn so far as "ScreenShots/shot-<clock ms>.png" when that folder exists;
// the folder is never created. Used by the play loop and the menu loop.
void SaveScreenShot();
