// Frame statistics for the measuring script bench/measure.py, off unless asked for.
//
// When the environment variable QUARRIX_FRAME_STATS names a file when the first frame is shown,
// the file is made 16 bytes long and mapped into memory; each shown frame then adds one to the
// 64-bit count at offset 0, and the first one also writes the CLOCK_MONOTONIC time of its
// showing in nanoseconds at offset 8 (both in the machine's byte order). The script reads the
// file while the program runs; counting costs no system call. Without the variable, or when the
// file cannot be made or mapped, nothing is counted and nothing is reported.
#pragma once

namespace platform {

void CountShownFrame();  // right after a frame is handed to the display

}  // namespace platform
