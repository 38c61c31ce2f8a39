# The browser build (emscripten). It provides the same dependency targets as the desktop
# build's pkg-config look-ups, made from the static libraries and headers that scripts/web
# builds into LANERUSH_WEB_DEPS, and the link settings of the page.

set(LANERUSH_WEB_DEPS "" CACHE PATH "Prefix holding the browser build's SDL2, SDL2_mixer, Bullet")
if(NOT EXISTS "${LANERUSH_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "LANERUSH_WEB_DEPS must name the prefix scripts/web fills (got '${LANERUSH_WEB_DEPS}')")
endif()
set(deps "${LANERUSH_WEB_DEPS}")
# Header-only libraries (stb, nlohmann-json) are copied there from their Debian packages; the
# desktop build finds them in /usr/include. Emscripten's own SDL 1 headers stay out of the way.
include_directories(SYSTEM ${deps}/include)
add_compile_options(-sUSE_SDL=0)
# libc++ 13 has coroutines only in their std::experimental form, which clang 14 still takes.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-sUSE_SDL=0)

# web_dependency(<target> INCLUDES <dirs...> LIBS <libs...> OPTIONS <link options...>)
function(web_dependency target)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  if(arg_INCLUDES)
    target_include_directories(${target} SYSTEM INTERFACE ${arg_INCLUDES})
  endif()
  # Linked by path: -lSDL2 would make emscripten fetch its own port.
  target_link_libraries(${target} INTERFACE ${arg_LIBS})
  target_link_options(${target} INTERFACE ${arg_OPTIONS})
endfunction()

web_dependency(PkgConfig::SDL2 INCLUDES ${deps}/include/SDL2 ${deps}/include LIBS ${deps}/lib/libSDL2.a)
# SDL_mixer's audio callbacks need two of emscripten's JavaScript helpers; the list is read
# from a file because the "$" in their names does not survive the build tool's command line.
set(mixer_js_helpers "${CMAKE_BINARY_DIR}/mixer_js_helpers.json")
file(WRITE "${mixer_js_helpers}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
web_dependency(PkgConfig::SDL2_MIXER INCLUDES ${deps}/include/SDL2 LIBS ${deps}/lib/libSDL2_mixer.a
  PkgConfig::SDL2 OPTIONS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${mixer_js_helpers}")
web_dependency(PkgConfig::BULLET INCLUDES ${deps}/include/bullet
  LIBS ${deps}/lib/libBulletDynamics.a ${deps}/lib/libBulletCollision.a ${deps}/lib/libLinearMath.a)
web_dependency(PkgConfig::GLES OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# HTTP goes through the browser's fetch (platform/net/*_web.cpp).
web_dependency(PkgConfig::CURL OPTIONS -sFETCH=1)
web_dependency(Threads::Threads)
web_dependency(nlohmann_json::nlohmann_json INCLUDES ${deps}/include)

# The page: lanerush.js, lanerush.wasm and lanerush.data (the fonts) beside index.html, all in
# LANERUSH_WEB_SITE. The browser calls the frame loop once per animation frame (main_web.cpp).
set(LANERUSH_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the browser build's page goes")
set(LANERUSH_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where DejaVuSans.ttf is")

function(lanerush_web_page)
  set(site "${LANERUSH_WEB_SITE}")
  set(fonts "${LANERUSH_WEB_FONTS}")
  add_executable(lanerush src/app/main_web.cpp)
  target_link_libraries(lanerush PRIVATE lanerush_app)
  set_target_properties(lanerush PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}" SUFFIX ".js")
  # The fonts keep their desktop path inside the virtual file system, where the font library
  # already looks for them.
  target_link_options(lanerush PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/storage/durable_storage_web.js"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
  set_property(TARGET lanerush APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/src/platform/storage/durable_storage_web.js")
  configure_file("${CMAKE_SOURCE_DIR}/src/app/web/index.html" "${site}/index.html" COPYONLY)
endfunction()

# Test programs run under node, with the exit status of main.
function(lanerush_web_test target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
   )
endfunction()
