# The wasm builds, made with emscripten (emcmake cmake):
#   quorvane.html     the game in a web page, one file that also opens from file://
#   quorvane_node.js  the headless runner under node, to show both builds play the same game
# Nothing is downloaded: no emscripten ports, only its prebuilt system libraries.

# Debian's emscripten finds acorn (for its -O2 and higher passes) only here;
# this holds for every link of the build, the tools' too.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# Programs for node work on the real files; one file each, with the wasm
# inside, which node 20 loads without trying to fetch it.
set(QV_NODE_PROGRAM -sNODERAWFS=1 -sENVIRONMENT=node -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
target_link_options(hershey2cpp PRIVATE ${QV_NODE_PROGRAM})
# emscripten's own choice of node flags is refused by node 20.
find_program(QV_NODE node REQUIRED)
set_target_properties(hershey2cpp PROPERTIES CROSSCOMPILING_EMULATOR ${QV_NODE})

file(GLOB QV_APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
list(FILTER QV_APP_SOURCES EXCLUDE REGEX "/app/window_backend_[a-z]+\\.cpp$")

add_executable(quorvane_node ${QV_APP_SOURCES} app/window_backend_none.cpp)
target_link_libraries(quorvane_node PRIVATE qvgame qvheadless)
target_link_options(quorvane_node PRIVATE ${QV_NODE_PROGRAM})

# The splash picture the page carries inside it.
add_executable(make_splash tools/make_splash.cpp)
target_link_options(make_splash PRIVATE ${QV_NODE_PROGRAM})
set_target_properties(make_splash PROPERTIES CROSSCOMPILING_EMULATOR ${QV_NODE})
set(QV_WEB_SPLASH ${CMAKE_BINARY_DIR}/splash/TARVELIN.PCX)
add_custom_command(
  OUTPUT ${QV_WEB_SPLASH}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/splash
  COMMAND make_splash ${QV_WEB_SPLASH}
  DEPENDS make_splash
  COMMENT "Making the splash picture for the page")
add_custom_target(web_splash DEPENDS ${QV_WEB_SPLASH})

file(GLOB QV_WEB_SOURCES CONFIGURE_DEPENDS platform/web/web_*.cpp)
add_library(qvweb STATIC ${QV_WEB_SOURCES})
target_link_libraries(qvweb PUBLIC qvframe)

set(QV_WEB_LIBRARY ${CMAKE_SOURCE_DIR}/platform/web/web_library.js)
set(QV_WEB_SHELL ${CMAKE_SOURCE_DIR}/platform/web/quorvane.html)
add_executable(quorvane_web ${QV_APP_SOURCES} app/window_backend_web.cpp)
target_link_libraries(quorvane_web PRIVATE qvgame qvweb qvheadless)
set_target_properties(quorvane_web PROPERTIES OUTPUT_NAME quorvane SUFFIX .html)
add_dependencies(quorvane_web web_splash)
# The game's waiting loops block; ASYNCIFY lets them give the browser its
# turn (its default stack for that was too small for the game's deepest waits).
target_link_options(quorvane_web PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=['qv_js_wait']"
  --js-library ${QV_WEB_LIBRARY} --shell-file ${QV_WEB_SHELL}
  -sSINGLE_FILE=1 -sMINIFY_HTML=0 -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  --embed-file ${QV_WEB_SPLASH}@/TARVELIN.PCX)
set_property(TARGET quorvane_web PROPERTY LINK_DEPENDS "${QV_WEB_LIBRARY};${QV_WEB_SHELL};${QV_WEB_SPLASH}")
