# The game's folders as layers, lowest first. A file may include headers of its own folder and
# of the folders below it, never of a folder above it:
#   core    program-wide state, display mode, fatal errors, time-outs, images, sound, text,
#           drawing state, statistics
#   model   objects, entities, particles, worlds, colours
#   actors  the ship, shots, roids, enemies
#   play    the play loop, new game and game over, the level director, training
#   ui      atlas text and the menu's buttons
#   pages   the menu's pages, the settings file, key names
#   menu    the menu loop, its screens and button actions, its background world
#   app     start-up, the state loop, main
set(QX_GAME_LAYERS core model actors play ui pages menu app)

# Run as a script (cmake -DGAME_DIR=<game folder> -P layers.cmake): fails, naming each file and
# header, when a file includes a header of a higher layer or of a folder that is not a layer, or
# a header of the libraries only the platform layer may use (SDL, OpenGL).
if(CMAKE_SCRIPT_MODE_FILE AND GAME_DIR)
  set(faults "")
  foreach(layer ${QX_GAME_LAYERS})
    list(FIND QX_GAME_LAYERS ${layer} own)
    file(GLOB files ${GAME_DIR}/${layer}/*.cpp ${GAME_DIR}/${layer}/*.h)
    foreach(file ${files})
      file(STRINGS ${file} thirdParty REGEX "^#include [<\"](SDL|GL/|GLES)")
      foreach(line ${thirdParty})
        string(APPEND faults "\n  ${file}: ${line}")
      endforeach()
      file(STRINGS ${file} includes REGEX "^#include \"game/")
      foreach(line ${includes})
        string(REGEX REPLACE "^#include \"game/([^/\"]*)/?.*$" "\\1" target "${line}")
        list(FIND QX_GAME_LAYERS "${target}" other)
        if(other EQUAL -1 OR other GREATER own)
          string(APPEND faults "\n  ${file}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "includes that break the layering:${faults}")
  endif()
endif()
