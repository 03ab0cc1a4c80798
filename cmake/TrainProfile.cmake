# Run at build time by the halvex_pgo_profile target: brings the instrumented game in TRAIN_DIR
# up to date and, when it changed, plays the training matches that leave the counts in
# PROFILE_DIR. Seeds and teams are fixed, so the same sources give the same profile.
foreach(var SOURCE_DIR TRAIN_DIR PROFILE_DIR GENERATOR CXX_COMPILER)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "TrainProfile.cmake needs -D${var}=...")
  endif()
endforeach()

if(NOT EXISTS "${TRAIN_DIR}/CMakeCache.txt")
  set(args -S "${SOURCE_DIR}" -B "${TRAIN_DIR}" -G "${GENERATOR}"
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVEX_BUILD_TESTS=OFF -DHALVEX_BUILD_BENCH=OFF
    -DHALVEX_PGO=OFF "-DHALVEX_PGO_GENERATE=${PROFILE_DIR}"
    "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
  if(LAUNCHER)
    list(APPEND args "-DCMAKE_C_COMPILER_LAUNCHER=${LAUNCHER}" "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" ${args} OUTPUT_QUIET RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(REMOVE "${TRAIN_DIR}/CMakeCache.txt")
    message(FATAL_ERROR "Could not configure the instrumented build in ${TRAIN_DIR}")
  endif()
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" --build "${TRAIN_DIR}" --target halvex RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The instrumented build in ${TRAIN_DIR} failed")
endif()

set(game "${TRAIN_DIR}/app/halvex")
set(stamp "${PROFILE_DIR}/trained.stamp")
if(EXISTS "${stamp}" AND NOT "${game}" IS_NEWER_THAN "${stamp}")
  return()
endif()

# Counts from an older game would be added to the new ones: start from none.
file(REMOVE_RECURSE "${PROFILE_DIR}")
file(MAKE_DIRECTORY "${PROFILE_DIR}")
# Different teams, levels and seeds, so no one match's story shapes the layout; none of them is
# the benchmarks' match.
set(match1 --seed 1)
set(match2 --home Brazil --away Argentina --level 4 --seed 2)
set(match3 --home "Velmoor Rovers" --away "Ostravik FK" --level 0 --seed 3)
foreach(match match1 match2 match3)
  list(JOIN ${match} " " shown)
  message(STATUS "Training match: halvex --headless ${shown}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "HALVEX_RESOURCE_ROOT=${SOURCE_DIR}/content/resources"
      "${game}" --headless ${${match}} --prefs "${TRAIN_DIR}/training-prefs.json"
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "The training match (halvex --headless ${shown}) failed with ${rc}:\n${out}")
  endif()
endforeach()
file(TOUCH "${stamp}")
