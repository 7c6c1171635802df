// The game's display mode: 1024 x 768 at 60 Hz, windowed or full screen, through the one
// drawing driver. Start-up opens it once; applying changed options reopens it. Images and fonts
// survive a reopen. Nothing here fails (the platform ends the program when no display opens).
#pragma once

// Opens the display with the driver (0 = OpenGL) and full-screen mode; leaves additive blending
// set and the glow-line pack initialised. Returns 0.
int SetGfxDriver(int driver, int fullScreen);
// Reopens the display windowed (0) or full screen (1) at 1024 x 768, 60 Hz; any other mode
// opens nothing. Leaves additive blending set. Returns 0.
int SetFullScreen(int mode);
