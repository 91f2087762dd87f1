# Checks that every #include "..." of the game's source folders points down the layers:
#   platform  <-  game (match players keeper ball cameras replay audio clock ui)  <-  runner
#   <-  client  <-  app
# The client sees only the runner and the platform; nothing includes app/. A folder's backend
# subfolders (platform/web/, client/web/, app/web/ of the browser build) keep its rules. Run at
# configure time and as a test (cmake -DSOURCE_DIR=... -P check_layers.cmake); prints every
# wrong-way include.
cmake_policy(SET CMP0057 NEW)
if(NOT SOURCE_DIR)
  set(SOURCE_DIR ${CMAKE_SOURCE_DIR})
endif()
set(game_dirs match players keeper ball cameras replay audio clock ui)
set(allowed_platform platform)
set(allowed_game platform ${game_dirs})
set(allowed_runner platform ${game_dirs} runner)
set(allowed_client platform runner client)
set(allowed_app platform ${game_dirs} runner client app)

set(faults "")
foreach(dir platform ${game_dirs} runner client app)
  if(dir IN_LIST game_dirs)
    set(allowed ${allowed_game})
  else()
    set(allowed ${allowed_${dir}})
  endif()
  file(GLOB_RECURSE files ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*$" "\\1" target "${line}")
      if(NOT target IN_LIST allowed)
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
        string(APPEND faults "  ${rel}: ${line} (${dir}/ may include only: ${allowed})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "includes that run against the layers:\n${faults}")
endif()
