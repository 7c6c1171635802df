// The menu's background world: one logic step of it (MenuUpdate), run by the menu loop before
// the enemies, roids and particles of the menu world are updated. In the menu and its pages
// (state 0) it scrolls the text boxes, keeps up to 10 enemies drifting about and now and then
// destroys one, and sprinkles sparkles around the highlighted button; on the name-entry page
// (state 6) it launches fireworks. In both it leaves a trail of sparks behind the pointer.
// Everything it makes goes into the current (menu) world. Units: pixels, logic steps (60 a
// second), degrees.
#pragma once

int MenuUpdate();
// The flash that starts every firework: four short-lived growing particles around (x, y).
int FireworkFlash(float x, float y);
// Forgets the recorded pointer position of the trail (back to (0, 0), as at start).
void ResetMouseTrail();
