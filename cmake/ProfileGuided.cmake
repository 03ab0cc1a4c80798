# Profile-guided optimisation. A match is thousands of small branchy calls (behaviours, the
# physics glue, the animators); GCC lays them out far better when it knows which way each branch
# goes. With HALVEX_PGO the build first makes an instrumented game of its own in
# <build>/pgo-train, plays the training matches with it, and compiles every object with the
# counts they leave. Code the training never runs (the window, the menus) is compiled as without
# a profile, not as cold code. The maths stays IEEE single precision with no contraction, so a
# seed plays the same match in this build as in any other.
option(HALVEX_PGO "Compile with the profile of instrumented training matches (GCC)" OFF)
# Set by the profile build on the instrumented build it configures; not for use by hand.
set(HALVEX_PGO_GENERATE "" CACHE PATH "Where an instrumented build writes its counts")
mark_as_advanced(HALVEX_PGO_GENERATE)

if(HALVEX_PGO_GENERATE)
  # Object names are kept relative to the build folder, so the build that reads the counts
  # finds them under its own folder.
  add_compile_options(-fprofile-generate -fprofile-update=prefer-atomic
    "-fprofile-dir=${HALVEX_PGO_GENERATE}" "-fprofile-prefix-path=${CMAKE_BINARY_DIR}")
  add_link_options(-fprofile-generate)
elseif(HALVEX_PGO)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(WARNING "HALVEX_PGO needs GCC (this is ${CMAKE_CXX_COMPILER_ID}): building without a profile")
    set(HALVEX_PGO OFF)
  elseif(HALVEX_SANITIZE)
    message(WARNING "HALVEX_PGO is not used with the sanitizers: building without a profile")
    set(HALVEX_PGO OFF)
  endif()
endif()

if(HALVEX_PGO AND NOT HALVEX_PGO_GENERATE)
  set(HALVEX_PGO_TRAIN_DIR "${CMAKE_BINARY_DIR}/pgo-train")
  set(HALVEX_PGO_PROFILE_DIR "${CMAKE_BINARY_DIR}/pgo-profile")
  # Objects outside the trained game (tests, benchmarks) have no counts: that is expected.
  add_compile_options(-fprofile-use -fprofile-partial-training -Wno-missing-profile
    "-fprofile-dir=${HALVEX_PGO_PROFILE_DIR}" "-fprofile-prefix-path=${CMAKE_BINARY_DIR}")
  # Runs at every build: the instrumented build is incremental, and the matches are played
  # again only when its game changed.
  add_custom_target(halvex_pgo_profile
    COMMAND "${CMAKE_COMMAND}"
      "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}" "-DTRAIN_DIR=${HALVEX_PGO_TRAIN_DIR}"
      "-DPROFILE_DIR=${HALVEX_PGO_PROFILE_DIR}" "-DGENERATOR=${CMAKE_GENERATOR}"
      "-DC_COMPILER=${CMAKE_C_COMPILER}" "-DCXX_COMPILER=${CMAKE_CXX_COMPILER}"
      "-DLAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}"
      -P "${CMAKE_CURRENT_LIST_DIR}/TrainProfile.cmake"
    COMMENT "Profile-guided build: the instrumented game and its training matches"
    USES_TERMINAL
    VERBATIM)
endif()

# Every object of the build waits for the counts; call once all targets exist.
function(halvex_pgo_order_targets)
  if(NOT TARGET halvex_pgo_profile)
    return()
  endif()
  set(dirs "${CMAKE_SOURCE_DIR}")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        add_dependencies(${t} halvex_pgo_profile)
      endif()
    endforeach()
  endwhile()
endfunction()
