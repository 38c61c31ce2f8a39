# The engine layer's include root: a folder holding only a link to src/platform, so engine code
# reaches "platform/<area>/<file>.h" and nothing of the game (a game header does not resolve).
set(LANERUSH_ENGINE_INCLUDE ${CMAKE_BINARY_DIR}/engine_include)
file(MAKE_DIRECTORY ${LANERUSH_ENGINE_INCLUDE})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/platform ${LANERUSH_ENGINE_INCLUDE}/platform SYMBOLIC)

# lanerush_choose_platform_files(<list variable>)
# A file "x_web.cpp" is the browser build's version of "x.cpp": the browser build compiles it
# in place of "x.cpp", every other build leaves it out.
function(lanerush_choose_platform_files variable)
  set(chosen)
  foreach(file IN LISTS ${variable})
    if(file MATCHES "_web\\.cpp$")
      if(EMSCRIPTEN)
        list(APPEND chosen ${file})
      endif()
    else()
      string(REGEX REPLACE "\\.cpp$" "_web.cpp" web_version "${file}")
      if(NOT (EMSCRIPTEN AND EXISTS "${web_version}"))
        list(APPEND chosen ${file})
      endif()
    endif()
  endforeach()
  set(${variable} ${chosen} PARENT_SCOPE)
endfunction()

# lanerush_area(<target> <folder> [dependencies...])
# Builds every .cpp of <folder> into a static library whose headers are reached as
# "platform/<area>/<file>.h" from the engine include root.
function(lanerush_area target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  lanerush_choose_platform_files(sources)
  if(NOT sources)
    set(sources ${CMAKE_CURRENT_SOURCE_DIR}/src/app/empty.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${LANERUSH_ENGINE_INCLUDE})
  target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()

# lanerush_tests(<folder under tests/> <libraries...>)
# One GoogleTest executable per test folder, registered with CTest test by test.
function(lanerush_tests folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "tests_${folder}")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(EMSCRIPTEN)
    lanerush_web_test(${name})
    add_test(NAME ${name} COMMAND node --no-experimental-fetch ${CMAKE_CURRENT_BINARY_DIR}/${name}.js)
    return()
  endif()
  # The executable sets its own environment (tests/support/test_environment.cpp): a list given
  # to gtest_discover_tests' ENVIRONMENT property reaches ctest split, its first entry alone set.
  target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/test_environment.cpp)
  target_compile_definitions(${name} PRIVATE
    LANERUSH_TEST_XDG_ROOT="${CMAKE_CURRENT_BINARY_DIR}/xdg")
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/xdg/data ${CMAKE_CURRENT_BINARY_DIR}/xdg/cache)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
