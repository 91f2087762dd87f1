# assets/scene.json is what tools/make_scene.py writes: run the tool into a temp file under the
# build folder and compare. cmake -DSOURCE_DIR=... -DBUILD_DIR=... -P scene_file_test.cmake
set(out ${BUILD_DIR}/scene-file-test.json)
execute_process(COMMAND python3 ${SOURCE_DIR}/tools/make_scene.py ${out} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "python3 tools/make_scene.py ${out}: exit ${rc}")
endif()
file(READ ${out} made)
file(READ ${SOURCE_DIR}/assets/scene.json kept)
if(NOT made STREQUAL kept)
  message(FATAL_ERROR "assets/scene.json differs from what tools/make_scene.py writes (${out}): run python3 tools/make_scene.py")
endif()
