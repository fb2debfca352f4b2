# Shared helpers for the project's targets.

# Every .cpp of the calling folder, or of the given folders under it.
function(iw_sources out)
  set(globs "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(ARGN)
    list(TRANSFORM ARGN PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" OUTPUT_VARIABLE dirs)
    list(TRANSFORM dirs APPEND "/*.cpp" OUTPUT_VARIABLE globs)
  endif()
  file(GLOB found CONFIGURE_DEPENDS ${globs})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Seconds a test may take before ctest stops it: a hung test fails instead
# of holding the run up; slow suites get longer.
set(IW_TEST_TIMEOUT 120)
set(IW_SLOW_TEST_TIMEOUT 600)

# Strict warnings on our own code only.
function(iw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# A static library for one subsystem, its sources being every .cpp in the
# calling folder, or in each of the FOLDERS named (a subsystem whose files
# are grouped into folders by job).
function(iw_library target)
  cmake_parse_arguments(ARG "" "" "FOLDERS" ${ARGN})
  iw_sources(sources ${ARG_FOLDERS})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  iw_warnings(${target})
endfunction()

# One GoogleTest executable per library, from every .cpp in the calling
# folder. Suites named *Threads get the label "threads" (they also run under
# ThreadSanitizer); suites named *Slow get "slow". PREFIX goes in front of
# the test names, for a folder built into several executables. Slow
# suites never run beside each other.
function(iw_gtest target)
  cmake_parse_arguments(ARG "" "PREFIX" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  iw_warnings(${target})
  # Parameterised cases are named by their name generators, never by the
  # printed bytes of their parameter values.
  set(where WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      NO_PRETTY_VALUES)
  if(ARG_PREFIX)
    list(APPEND where TEST_PREFIX "${ARG_PREFIX}.")
  endif()
  gtest_discover_tests(${target} ${where} TEST_FILTER "-*Threads.*:*Slow.*" PROPERTIES TIMEOUT ${IW_TEST_TIMEOUT})
  gtest_discover_tests(${target} ${where} TEST_FILTER "*Threads.*"
                       PROPERTIES LABELS threads TIMEOUT ${IW_TEST_TIMEOUT})
  # One slow suite at a time: they run real servers (JACK, a host) whose
  # clients can outlive a test's server, and a second test's server of the
  # same name under them crashes them.
  gtest_discover_tests(${target} ${where} TEST_FILTER "*Slow.*" PROPERTIES LABELS slow TIMEOUT ${IW_SLOW_TEST_TIMEOUT}
                       RESOURCE_LOCK slow_servers)
endfunction()

# A check against tools nobody here wrote, run by Debian's python.
function(iw_script_test name script)
  add_test(NAME ${name} COMMAND "${IW_PYTHON3}" "${script}" ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${IW_TEST_TIMEOUT})
endfunction()

# A probe program from every .cpp in the given folder (kept apart from the
# test executable's glob), on the shared probe front.
function(iw_probe target dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} iw_probe)
  iw_warnings(${target})
endfunction()

# A libFuzzer target (IW_FUZZ builds, with clang) from its harness and the
# sources of the code it reaches, so a fuzz build compiles only that code.
# DICT names a libFuzzer dictionary and SEEDS a script that writes seed
# inputs into the folder it is given (run by Debian's python); scripts/fuzz
# finds every target, its dictionary and its seeds in <build>/fuzz.
function(iw_fuzz_target target)
  cmake_parse_arguments(ARG "" "DICT;SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  iw_warnings(${target})
  set(out "${CMAKE_BINARY_DIR}/fuzz")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${out}")
  if(ARG_DICT)
    configure_file("${ARG_DICT}" "${out}/${target}.dict" COPYONLY)
  endif()
  if(ARG_SEEDS)
    file(WRITE "${out}/${target}.seeds" "${ARG_SEEDS}\n")
  endif()
  if(NOT TARGET iw_fuzz_targets)
    add_custom_target(iw_fuzz_targets)
  endif()
  add_dependencies(iw_fuzz_targets ${target})
endfunction()

# A test that needs an X server: it runs on a virtual one of its own
# (cmake/xvfb_session.sh), labelled x11. Without Xvfb the test is not
# registered.
find_program(IW_XVFB Xvfb)
function(iw_x11_test name)
  cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
  if(NOT IW_XVFB)
    message(STATUS "Xvfb not found: ${name} is not registered")
    return()
  endif()
  add_test(NAME ${name} COMMAND bash "${PROJECT_SOURCE_DIR}/cmake/xvfb_session.sh" 1280x800x24 ${ARG_COMMAND})
  # One at a time all the same: the suites' screenshots and xdotool input
  # are cheap next to what a loaded machine makes of several servers.
  set_tests_properties(${name} PROPERTIES LABELS x11 TIMEOUT ${IW_TEST_TIMEOUT} RESOURCE_LOCK xvfb)
endfunction()
