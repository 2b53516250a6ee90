# The pictures' names in the order of Picture, read from kPictures in window/layout.h, so that
# the lists of files the programs build in (the Qt resources, Drel.exe's resource script) follow
# the table:
#   DREL_PICTURES   wood;knob;rod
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
