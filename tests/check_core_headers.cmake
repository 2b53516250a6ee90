# Fails when a core source includes a toolkit or window-system header.
file(GLOB_RECURSE core_sources
  ${ROOT}/game/*.h ${ROOT}/game/*.cpp
  ${ROOT}/window/*.h ${ROOT}/window/*.cpp
  ${ROOT}/controls/*.h ${ROOT}/controls/*.cpp)
set(bad "")
foreach(source IN LISTS core_sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "[<\"](Q[A-Za-z]+|qt[a-z]*/|windows\\.h|X11/|xcb/|wingdi|winuser|gtk/)")
      list(APPEND bad "${source}: ${line}")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "platform headers in the core:\n${bad}")
endif()
message(STATUS "checked ${CMAKE_MATCH_COUNT}core sources: no platform header")
