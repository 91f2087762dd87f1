# The files of a layer that talk to one platform. A layer is its folder's shared files plus one
# backend: the desktop's files are the ones named here, the browser's sit in the folder's web/
# subfolder. Both builds pick their sources through layer_sources, from this one list.
set(FOOTBALL_DESKTOP_BACKENDS
  platform/nav_detour.cpp platform/nav_mesh.cpp
  client/window_app.cpp client/audio_out.cpp client/gl_api.cpp client/png_file.cpp
  client/text_raster.cpp client/text_shaping.cpp)

# layer_sources(OUT ROOT FOLDER BACKEND): the .cpp files of ROOT/FOLDER with the desktop's or
# the web's backend files (BACKEND "desktop" or "web").
function(layer_sources out root folder backend)
  file(GLOB src CONFIGURE_DEPENDS ${root}/${folder}/*.cpp)
  foreach(f ${FOOTBALL_DESKTOP_BACKENDS})
    if(f MATCHES "^${folder}/")
      list(REMOVE_ITEM src ${root}/${f})
      if(backend STREQUAL "desktop")
        list(APPEND src ${root}/${f})
      endif()
    endif()
  endforeach()
  if(backend STREQUAL "web")
    file(GLOB web_src CONFIGURE_DEPENDS ${root}/${folder}/web/*.cpp)
    list(APPEND src ${web_src})
  elseif(NOT backend STREQUAL "desktop")
    message(FATAL_ERROR "layer_sources: backend \"${backend}\" is neither desktop nor web")
  endif()
  set(${out} ${src} PARENT_SCOPE)
endfunction()
