// The settings file config.ini in the working folder: thirteen lines "key=value" ending in
// CR LF, in a fixed order: fullscreen, driver, vwait, particles, turnsensitivity, keyleft,
// keyright, keyforward, keyback, keyfire, mouseforward, mouseback, mousefire.
//
// LoadConfig reads it once at start-up into the live settings (gfxFullScreen, gfxDriver,
// gfxVWait, TParticle::frameMultiplyer, TPlayer::turnSensitivity and the key and mouse
// bindings); SaveConfig writes them when the options are applied. Numbers are read and written
// the same whatever the process locale: integers in decimal ("$" hex and "%" binary accepted
// when reading), the turn sensitivity as nine significant digits with a decimal point.
//
// Failure is silent: a missing or unreadable file changes nothing (0); a file that cannot be
// written whole (no room, no permission) is not replaced, the old one stays as it was (0).
// Lines with unknown keys are ignored. A value that would index past its table (a driver,
// full-screen flag, particle level, key code or mouse button out of range) leaves that setting
// at the value it had when reading began; a turn sensitivity that is not a finite number
// becomes 0.4. Vertical-blank wait is taken as written.
#pragma once

int LoadConfig();  // 1 when the file was read to its end, 0 when it could not be opened
int SaveConfig();  // 1 when the file was written whole, 0 otherwise
