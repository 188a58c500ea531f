# How the optimised build lays out its code. A race frame's game logic runs cache-cold on a phone
# as here (the drawing between two frames pushes it out), so what counts is how many cache lines
# of code a frame touches, not only how many instructions it runs:
# - PD_LTO (on in the release preset): link-time optimisation, one program-wide inliner and less
#   duplicated code.
# - PD_PROFILE=generate (the "training" preset): an instrumented build whose runs write a profile
#   (.gcda files) into PD_PROFILE_DIR; scripts/train-profile plays the training races on it.
# - PD_PROFILE_DIR alone, on a finished training run (its "trained" file): the build follows the
#   profile, hot code packed together and cold paths split out of the hot functions; code the
#   training never ran keeps its ordinary optimisation (-fprofile-partial-training). Only for a
#   build of the very sources that were trained: GCC 12 stops on a profile older than a source
#   ("missing counts" errors, once even an internal compiler error), so a build that is edited
#   and rebuilt must not keep one.
# None of it changes floating-point semantics: the races' results are the same in every build.
# See bench/README.md ("Code layout of the optimised build") for the figures.

option(PD_LTO "Link-time optimisation" OFF)
set(PD_PROFILE "" CACHE STRING "generate: an instrumented build for a training run; empty: none")
set(PD_PROFILE_DIR "" CACHE PATH "Folder of the training run's profile")
set_property(CACHE PD_PROFILE PROPERTY STRINGS "" generate)

if(PD_LTO)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT lto_supported OUTPUT lto_output LANGUAGES CXX)
  if(lto_supported)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
  else()
    message(WARNING "PD_LTO: the compiler cannot link-time optimise; building without it")
  endif()
endif()

# The profile's file names are the object files' paths; taken relative to the build folder they
# are the same in the instrumented build and in the build that uses the profile.
set(pd_profile_flags)
if(PD_PROFILE STREQUAL "generate")
  if(NOT PD_PROFILE_DIR)
    message(FATAL_ERROR "PD_PROFILE=generate needs PD_PROFILE_DIR")
  endif()
  # The game's worker and sound threads run instrumented code too: atomic counters where cheap.
  set(pd_profile_flags -fprofile-generate=${PD_PROFILE_DIR} -fprofile-update=prefer-atomic
      -fprofile-prefix-path=${CMAKE_BINARY_DIR})
  add_link_options(-fprofile-generate=${PD_PROFILE_DIR})
elseif(PD_PROFILE)
  message(FATAL_ERROR "PD_PROFILE is generate or empty, not '${PD_PROFILE}'")
elseif(PD_PROFILE_DIR AND EXISTS ${PD_PROFILE_DIR}/trained)
  message(STATUS "Using the training profile in ${PD_PROFILE_DIR}")
  set(pd_profile_flags -fprofile-use=${PD_PROFILE_DIR} -fprofile-partial-training
      -fprofile-prefix-path=${CMAKE_BINARY_DIR} -Wno-missing-profile -Wno-coverage-mismatch)
elseif(PD_PROFILE_DIR)
  message(STATUS "No training profile in ${PD_PROFILE_DIR}: building without one")
endif()
if(pd_profile_flags)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "The training profile's flags are GCC's; this is ${CMAKE_CXX_COMPILER_ID}")
  endif()
  add_compile_options(${pd_profile_flags})
endif()
