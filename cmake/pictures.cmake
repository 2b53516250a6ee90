# The pictures' names in the order of Picture, read from kPictures in window/layout.h, and the
# densities they are drawn for, from kPictureDpis there, so that the lists of files the programs
# build in (the Qt resources, Drel.exe's resource script) follow the tables:
#   DREL_PICTURES        wood;knob;rod
#   DREL_PICTURE_DPIS    96;192
#   DREL_PICTURE_STEMS   wood;knob;rod;wood-192dpi;knob-192dpi;rod-192dpi
#                        (each density's pictures after the one before, as PictureFileStem names
#                        them)
set(_layout_file ${PROJECT_SOURCE_DIR}/window/layout.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_layout_file})
file(READ ${_layout_file} _layout)
if(NOT _layout MATCHES "kPictures = std::to_array<PictureDesign>\\(\\{([^;]*)\\}\\);")
  message(FATAL_ERROR "no table kPictures in ${_layout_file}")
endif()
string(REGEX MATCHALL "\\{Picture::[A-Za-z]+, \"[a-z]+\"" _rows "${CMAKE_MATCH_1}")
set(DREL_PICTURES "")
foreach(_row IN LISTS _rows)
  string(REGEX REPLACE ".*\"([a-z]+)\"" "\\1" _name "${_row}")
  list(APPEND DREL_PICTURES ${_name})
endforeach()
if(NOT DREL_PICTURES)
  message(FATAL_ERROR "kPictures in ${_layout_file} has no row the build can read")
endif()
if(NOT _layout MATCHES "kPictureDpis = std::to_array<int>\\(\\{([0-9, ]+)\\}\\);")
  message(FATAL_ERROR "no table kPictureDpis in ${_layout_file}")
endif()
string(REPLACE " " "" _dpis "${CMAKE_MATCH_1}")
string(REPLACE "," ";" DREL_PICTURE_DPIS "${_dpis}")
set(DREL_PICTURE_STEMS "")
foreach(_dpi IN LISTS DREL_PICTURE_DPIS)
  foreach(_name IN LISTS DREL_PICTURES)
    if(_dpi EQUAL 96)
      list(APPEND DREL_PICTURE_STEMS ${_name})
    else()
      list(APPEND DREL_PICTURE_STEMS ${_name}-${_dpi}dpi)
    endif()
  endforeach()
endforeach()
