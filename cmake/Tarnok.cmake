# Small helpers so that every folder declares its library, tests and benchmarks the same way.

# tarnok_library(NAME SOURCES ... DEPENDS ...): a static library with the repository root as include root.
function(tarnok_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  # The engine's libraries call each other both ways (a frame draws objects, an object asks its
  # frame); the linker then needs the cycle repeated a few times.
  set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
endfunction()

# tarnok_sanitize_suite(TARGET): the target holds tests labelled "sanitize"; the target
# "sanitize_tests" builds all of them, so that a sanitizer build needs to build nothing else.
function(tarnok_sanitize_suite target)
  set_property(GLOBAL APPEND PROPERTY TARNOK_SANITIZE_TARGETS ${target})
endfunction()

# tarnok_beside_ogg_checker(TARGET): a copy of the Ogg file checker lies beside the target's
# executable, where a program that plays Ogg files looks for it, as the game finds the one beside
# itself. One copy per folder of programs, made again whenever the checker is.
function(tarnok_beside_ogg_checker target)
  if(NOT TARGET tarnok-ogg-check)
    return()
  endif()
  get_target_property(folder ${target} BINARY_DIR)
  file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${folder})
  string(MAKE_C_IDENTIFIER "ogg_checker_in_${relative}" copy)
  if(NOT TARGET ${copy})
    add_custom_command(OUTPUT ${folder}/tarnok-ogg-check
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tarnok-ogg-check> ${folder}/tarnok-ogg-check
      DEPENDS tarnok-ogg-check
      COMMENT "Placing the Ogg file checker in ${relative}")
    add_custom_target(${copy} DEPENDS ${folder}/tarnok-ogg-check)
  endif()
  add_dependencies(${target} ${copy})
endfunction()

# tarnok_test(NAME SOURCES ... DEPENDS ... [LABELS label] [TIMED pattern ...]): a GoogleTest
# executable whose tests CTest discovers when it runs (never at build time, so building needs no
# display). The label "sanitize" marks the suites that CI also runs under the sanitizers
# (scripts/test.sh). TIMED names, as GoogleTest filter patterns, the tests whose point is time (a
# tick, a start, an end): they bound the processor time of the thread or process it is about, the
# time a thread was blocked (tests/support/blocked_time.h), or counts and order, never the clock,
# and are labelled "timed" besides, so that they can be run together on a loaded machine
# (ctest -L timed).
# A parameterised case is named by its suite's name generator alone (NO_PRETTY_VALUES): otherwise
# CTest adds the printed parameter to the name, the bytes of the whole struct for most cases.
function(tarnok_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LABELS;TIMED" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tarnok_test_support ${ARG_DEPENDS} GTest::gmock GTest::gtest_main)
  tarnok_beside_ogg_checker(${name})
  set(properties ENVIRONMENT "ALSOFT_LOGLEVEL=0")
  if(ARG_LABELS)
    list(APPEND properties LABELS ${ARG_LABELS})
  endif()
  if("sanitize" IN_LIST ARG_LABELS)
    tarnok_sanitize_suite(${name})
  endif()
  # Listing a suite's tests starts its program; under a sanitizer on a busy machine that can take
  # longer than the default five seconds.
  set(discovery DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(ARG_TIMED)
    string(JOIN ":" timed ${ARG_TIMED})
    gtest_discover_tests(${name} ${discovery} TEST_FILTER "-${timed}" PROPERTIES ${properties})
    gtest_discover_tests(${name} ${discovery} TEST_FILTER "${timed}" TEST_LIST ${name}_timed
      PROPERTIES ${properties})
    # The discovery gives each property one value: the second label is set once CTest knows the
    # tests, by a file it reads after the discovery's.
    set(labelling "${CMAKE_CURRENT_BINARY_DIR}/${name}_timed_labels.cmake")
    set(timed_labels ${ARG_LABELS} timed)
    file(WRITE ${labelling} "if(${name}_timed)\n  set_tests_properties(\${${name}_timed} PROPERTIES LABELS \"${timed_labels}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labelling})
  else()
    gtest_discover_tests(${name} ${discovery} PROPERTIES ${properties})
  endif()
endfunction()

# tarnok_benchmark(NAME [OWN_MAIN] SOURCES ... DEPENDS ...): a Google Benchmark executable; with
# OWN_MAIN its sources bring their own main (to print figures after the benchmarks ran).
function(tarnok_benchmark name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tarnok_beside_ogg_checker(${name})
  if(ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark_main)
  endif()
endfunction()

# tarnok_embed_text(VARIABLE INPUT file HEADER include/path.h FUNCTION name): generates, at build
# time, a .cpp whose `const std::string& name()` returns the bytes of the file, and stores the
# generated file's path in VARIABLE for the library's SOURCES. The header declares the function.
function(tarnok_embed_text variable)
  cmake_parse_arguments(ARG "" "INPUT;HEADER;FUNCTION" "" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${ARG_FUNCTION}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${ARG_INPUT} -DOUTPUT=${output} -DHEADER=${ARG_HEADER}
            -DFUNCTION=${ARG_FUNCTION} -P ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
    DEPENDS ${ARG_INPUT} ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
    COMMENT "Embedding ${ARG_INPUT}"
    VERBATIM)
  set(${variable} ${output} PARENT_SCOPE)
endfunction()

# tarnok_world_generator_inputs(VARIABLE): every file tools/make-world reads (its code, the object
# type tables, the image bank's lock file and the game's data), so that a generated world is
# written again when one of them changes.
function(tarnok_world_generator_inputs variable)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/tools/*.py" "${PROJECT_SOURCE_DIR}/tools/make-world"
    "${PROJECT_SOURCE_DIR}/game/objects/tables/*" "${PROJECT_SOURCE_DIR}/game/assets/image_bank.lock"
    "${PROJECT_SOURCE_DIR}/game/data/*")
  set(${variable} ${inputs} PARENT_SCOPE)
endfunction()
