// The game's embedded files: the 38 files of assets/manifest.txt compiled into the program.
#pragma once

// Registers every embedded file under its relative path ("gfx/zantiv.png", ...) in manifest
// order, so "incbin::" paths resolve. A file missing at build time is absent (with a warning
// at configure time) and fails to open like any missing file.
void RegisterGameAssets();
