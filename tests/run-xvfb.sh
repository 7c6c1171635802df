#!/usr/bin/env bash
# Runs a command under a private Xvfb server with Mesa's software OpenGL (llvmpipe).
set -euo pipefail
export LIBGL_ALWAYS_SOFTWARE=1
export GALLIUM_DRIVER=llvmpipe
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The GL driver keeps caches it never frees; leak reports from it say nothing about our code.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX +render -noreset" "$@"
