# The wasm builds, made with emscripten (emcmake cmake):
#   site/             the game's page and everything a static web host needs:
#                     quorvane.html, its script quorvane.js and quorvane.wasm
#                     (compiled as it streams in), quorvane.wasm.js (the same
#                     wasm as text, for a page opened from disk, which cannot
#                     fetch), the app manifest, the service worker, the icons
#   quorvane_node.js  the headless runner under node, to show both builds play the same game
# Nothing is downloaded: no emscripten ports, only its prebuilt system libraries.

# Debian's emscripten finds acorn (for its -O2 and higher passes) only here;
# this holds for every link of the build, the tools' too.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# Programs for node work on the real files; one file each, with the wasm
# inside, which node 20 loads without trying to fetch it.
set(QV_NODE_PROGRAM -sNODERAWFS=1 -sENVIRONMENT=node -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
find_program(QV_NODE node REQUIRED)
# The build's tools (CMakeLists.txt) run under node too, unless a native
# build's are used. emscripten's own choice of node flags is refused by
# node 20.
if(NOT QV_NATIVE_TOOLS)
  foreach(tool hershey2cpp make_icons make_splash)
    target_link_options(${tool} PRIVATE ${QV_NODE_PROGRAM})
    set_target_properties(${tool} PROPERTIES CROSSCOMPILING_EMULATOR ${QV_NODE})
  endforeach()
endif()

file(GLOB QV_APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
list(FILTER QV_APP_SOURCES EXCLUDE REGEX "/app/(window_backend_[a-z]+|headless_runner_none)\\.cpp$")

add_executable(quorvane_node ${QV_APP_SOURCES} app/window_backend_none.cpp)
target_link_libraries(quorvane_node PRIVATE qvgame qvheadless)
qv_unity_by_folder(quorvane_node)
target_link_options(quorvane_node PRIVATE ${QV_NODE_PROGRAM})


file(GLOB QV_WEB_SOURCES CONFIGURE_DEPENDS platform/web/web_*.cpp)
add_library(qvweb STATIC ${QV_WEB_SOURCES})
target_link_libraries(qvweb PUBLIC qvframe)
qv_unity_by_folder(qvweb)

set(QV_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page and what a web host needs go")
set(QV_WEB_LIBRARY ${CMAKE_SOURCE_DIR}/platform/web/web_library.js)
set(QV_WEB_SHELL ${CMAKE_SOURCE_DIR}/platform/web/quorvane.html)
set(QV_PAGE_APP_SOURCES ${QV_APP_SOURCES})
list(FILTER QV_PAGE_APP_SOURCES EXCLUDE REGEX "/app/(headless_runner|verify|capture_signal|watch_replay)\\.cpp$")
add_executable(quorvane_web ${QV_PAGE_APP_SOURCES} app/window_backend_web.cpp app/headless_runner_none.cpp)
# The page never runs headless (quorvane_node does): without the runner,
# its script reader, dumps and snapshots, the wasm is a sixth smaller.
target_link_libraries(quorvane_web PRIVATE qvgame qvweb)
qv_unity_by_folder(quorvane_web)
set_target_properties(quorvane_web PROPERTIES OUTPUT_NAME quorvane SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${QV_WEB_SITE})
add_dependencies(quorvane_web splash icons)
# The game's waiting loops block; ASYNCIFY lets them give the browser its
# turn (its default stack for that was too small for the game's deepest
# waits). Only the game's reads and pauses and what calls them can be on
# the stack during a wait, never the C and C++ libraries: left out of the
# instrumentation, they stay as small and fast as without ASYNCIFY.
set(QV_ASYNCIFY_REMOVE "'std::*','operator new*','__*','*printf*','*fwrite*','*fputs*','fflush','*malloc*','*free*'")
target_link_options(quorvane_web PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=['qv_js_wait']"
  "-sASYNCIFY_REMOVE=[${QV_ASYNCIFY_REMOVE}]"
  --js-library ${QV_WEB_LIBRARY} --shell-file ${QV_WEB_SHELL}
  -sMINIFY_HTML=0 -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  --embed-file ${QV_SPLASH}@/TARVELIN.PCX)
set_property(TARGET quorvane_web PROPERTY LINK_DEPENDS "${QV_WEB_LIBRARY};${QV_WEB_SHELL};${QV_SPLASH}")

# The rest of the site: the licence the farewell points to, the wasm as
# text for file://, the manifest, the icons, and the service worker, whose
# cache is named after what it keeps.
set(QV_WEB_FINISH ${CMAKE_SOURCE_DIR}/platform/web/finish_site.mjs)
set(QV_WEB_WORKER ${CMAKE_SOURCE_DIR}/platform/web/service_worker.js)
set(QV_WEB_MANIFEST ${CMAKE_SOURCE_DIR}/platform/web/quorvane.webmanifest)
add_custom_command(TARGET quorvane_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QV_ICONS}/hicolor ${QV_WEB_SITE}/icons/hicolor
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${QV_WEB_SITE}/LICENSE
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QV_ICONS}/web ${QV_WEB_SITE}/icons
  COMMAND ${QV_NODE} ${QV_WEB_FINISH} ${QV_WEB_SITE} ${QV_WEB_WORKER} ${QV_WEB_MANIFEST} ${PROJECT_VERSION}
  COMMENT "Finishing the site: the wasm for file://, the manifest, the service worker")
set_property(TARGET quorvane_web APPEND PROPERTY LINK_DEPENDS "${QV_WEB_FINISH};${QV_WEB_WORKER};${QV_WEB_MANIFEST}")
