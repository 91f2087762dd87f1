# Installs the build into a fresh folder under the build folder, runs the installed binary for
# ten seconds of a headless match from another working folder, and checks it exits 0 with the
# match report. cmake -DBUILD_DIR=... -P install_test.cmake
set(prefix ${BUILD_DIR}/install-test)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} --prefix ${prefix}: exit ${rc}")
endif()
if(NOT EXISTS ${prefix}/share/football/assets/scene.json OR IS_SYMLINK ${prefix}/share/football/assets)
  message(FATAL_ERROR "${prefix}/share/football/assets: the scene is not installed as a folder of its own")
endif()
execute_process(COMMAND ${prefix}/bin/football --headless --seconds 10
  WORKING_DIRECTORY ${prefix}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${prefix}/bin/football --headless --seconds 10: exit ${rc}\n${err}")
endif()
if(NOT out MATCHES "Score")
  message(FATAL_ERROR "${prefix}/bin/football --headless --seconds 10: no match report:\n${out}\n${err}")
endif()
message(STATUS "installed game ran:\n${out}")
