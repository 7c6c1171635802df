# qx_embed_files(<target> MANIFEST <file> BASE <dir>)
#
# Makes <target> a static library that compiles the files listed in MANIFEST (one path per line,
# relative to BASE) into the program with the assembler's .incbin, and defines
# `void RegisterGameAssets()`, which registers them with platform::RegisterEmbedded under their
# relative paths in manifest order.
#
# A listed file that does not exist is left out with a warning, so the build keeps working while
# assets are still being made. The configuration re-runs when the manifest changes or files
# appear under BASE; an embedded file that changes rebuilds the assembly object.
function(qx_embed_files target)
  cmake_parse_arguments(QX "" "MANIFEST;BASE" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QX_MANIFEST})
  # Only for the configure-time re-check: a new or removed file changes this glob's result.
  file(GLOB_RECURSE present CONFIGURE_DEPENDS LIST_DIRECTORIES false ${QX_BASE}/*)

  file(STRINGS ${QX_MANIFEST} lines)
  set(asm "# Generated from ${QX_MANIFEST}; do not edit.\n")
  string(APPEND asm "\t.section .rodata.qx_assets,\"a\"\n")
  set(decls "")
  set(calls "")
  set(embedded "")
  set(missing "")
  set(index 0)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" rel)
    if(rel STREQUAL "")
      continue()
    endif()
    set(path "${QX_BASE}/${rel}")
    if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
      list(APPEND missing "${rel}")
      continue()
    endif()
    list(APPEND embedded "${path}")
    # Quotes and backslashes are escaped alike in assembler and C++ string literals.
    string(REPLACE "\\" "\\\\" quotedPath "${path}")
    string(REPLACE "\"" "\\\"" quotedPath "${quotedPath}")
    string(REPLACE "\\" "\\\\" quotedName "${rel}")
    string(REPLACE "\"" "\\\"" quotedName "${quotedName}")
    set(sym "qx_asset_${index}")
    string(APPEND asm "\t.balign 16\n\t.globl ${sym}_begin\n\t.hidden ${sym}_begin\n${sym}_begin:\n")
    string(APPEND asm "\t.incbin \"${quotedPath}\"\n")
    string(APPEND asm "\t.globl ${sym}_end\n\t.hidden ${sym}_end\n${sym}_end:\n")
    string(APPEND decls "extern const unsigned char ${sym}_begin[];\nextern const unsigned char ${sym}_end[];\n")
    string(APPEND calls "  platform::RegisterEmbedded(\"${quotedName}\", ${sym}_begin,\n")
    string(APPEND calls "                             static_cast<size_t>(${sym}_end - ${sym}_begin));\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND asm "\t.section .note.GNU-stack,\"\",%progbits\n")

  if(missing)
    list(LENGTH missing count)
    list(JOIN missing "\n  " names)
    message(WARNING "${count} embedded file(s) missing under ${QX_BASE}; the program is built "
                    "without them and fails when it loads one:\n  ${names}")
  endif()

  set(cpp "// Generated from ${QX_MANIFEST}; do not edit.\n#include \"assets/assets.h\"\n\n")
  string(APPEND cpp "#include <cstddef>\n\n#include \"platform/stream.h\"\n\n")
  string(APPEND cpp "extern \"C\" {\n${decls}}\n\nvoid RegisterGameAssets() {\n${calls}}\n")

  # Written through configure_file so an unchanged text keeps its time stamp (no rebuild).
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  file(WRITE ${out}/assets_data.S.new "${asm}")
  file(WRITE ${out}/register_assets.cpp.new "${cpp}")
  configure_file(${out}/assets_data.S.new ${out}/assets_data.S COPYONLY)
  configure_file(${out}/register_assets.cpp.new ${out}/register_assets.cpp COPYONLY)

  set_source_files_properties(${out}/assets_data.S PROPERTIES OBJECT_DEPENDS "${embedded}")
  add_library(${target} STATIC ${out}/assets_data.S ${out}/register_assets.cpp)
  target_link_libraries(${target} PUBLIC qx_platform)
endfunction()
