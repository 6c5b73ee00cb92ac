# The browser build (emscripten; the `web` preset). The libraries come from build/web-deps/prefix
# (scripts/web-deps builds them from Debian's sources), never from emscripten's ports, which would
# download at build time: every library is linked by its imported target, never by -lNAME.

# The game catches JSON and config errors, so exceptions stay on in every object and the link.
add_compile_options(-fexceptions)
# clang 14 takes a routine that makes the next copy of itself (a new suspended coroutine frame,
# no call) for endless recursion.
add_compile_options(-Wno-infinite-recursion)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# What emscripten's clang 14 / libc++ 13 lack (<coroutine>) and the GL header the renderer includes.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")

# The page side of platform/web_host.cpp, in every program (the tests call it too).
add_link_options("SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web_host.js")

# WebGL 2 is the GL: emscripten links it itself.
add_library(OpenGL::GL INTERFACE IMPORTED)

# A program of the test suites, run by Node with the machine's files as its file system.
function(munchora_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node -sTOTAL_STACK=4194304
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/node_env.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/node_env.js")
endfunction()

# The game as a page: munchora3d.html, .js, .wasm and .data (the shipped data and assets, at the
# same paths as in the source tree, so the code finds them where the desktop build does, and the
# sound bank made at build time).
function(munchora_web_game target)
  set(shell "${CMAKE_SOURCE_DIR}/web/shell.html")
  file(GLOB_RECURSE shipped CONFIGURE_DEPENDS "${MUNCHORA_DATA_DIR}/*" "${MUNCHORA_ASSETS_DIR}/*")
  set_target_properties(${target} PROPERTIES SUFFIX ".html" LINK_DEPENDS "${shell};${CMAKE_SOURCE_DIR}/src/platform/web_host.js;${shipped};${MUNCHORA_SOUNDS_DIR}/stamp")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sMINIFY_HTML=0 "SHELL:--shell-file ${shell}"
    "SHELL:--preload-file ${MUNCHORA_DATA_DIR}@${MUNCHORA_DATA_DIR}"
    "SHELL:--preload-file ${MUNCHORA_ASSETS_DIR}@${MUNCHORA_ASSETS_DIR}"
    "SHELL:--preload-file ${MUNCHORA_SOUNDS_DIR}@${MUNCHORA_SOUNDS_DIR}")
endfunction()

# The static-only builds of SDL2_ttf and SDL2_mixer name their targets NAME-static.
foreach(lib SDL2_ttf SDL2_mixer)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
