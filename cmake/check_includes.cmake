# Fails when a file includes what its folder may not:
#   cmake -DROOT=SOURCE_DIR -DCHECK=layers|front_ends -P check_includes.cmake
# layers: the core's include table. Each core folder includes its own headers and those of the
# folders below it, and of the system only the standard headers listed here; the core reads no
# file and shows nothing, so no toolkit, system or library header has a place in it.
# front_ends: a front end includes of the core only the contract, window/front_end.h.
cmake_minimum_required(VERSION 3.25)

# The standard headers the core may use.
set(standard_headers
  algorithm array bit cassert charconv chrono climits cmath compare concepts cstddef cstdint
  cstdio cstdlib cstring functional initializer_list iterator limits memory numeric optional
  random span stdexcept string string_view tuple type_traits utility variant vector)

# folder, then the folders whose headers it may include.
set(layer_game game)
set(layer_controls controls)
set(layer_window window controls game)

set(bad "")
set(checked 0)

# Appends to `bad` each include in FILE that FOLDERS (the quoted headers' allowed folders) and
# ANY_SYSTEM (whether any <header> passes) do not allow.
function(check_file file folders any_system)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  string(REPLACE "${ROOT}/" "" name "${file}")
  foreach(line IN LISTS includes)
    if(line MATCHES "<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      if(NOT any_system AND NOT header IN_LIST standard_headers)
        list(APPEND bad "${name}: ${line} (not a standard header the core may use)")
      endif()
    elseif(line MATCHES "\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      set(allowed FALSE)
      foreach(folder IN LISTS folders)
        if(header MATCHES "^${folder}/[^/]+$")
          set(allowed TRUE)
        endif()
      endforeach()
      if(NOT allowed)
        list(APPEND bad "${name}: ${line} (may include only ${folders})")
      endif()
    else()
      list(APPEND bad "${name}: ${line} (unreadable include)")
    endif()
  endforeach()
  set(bad "${bad}" PARENT_SCOPE)
endfunction()

function(sources_of folder out)
  file(GLOB_RECURSE found ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "layers")
  foreach(layer game controls window)
    sources_of(${layer} files)
    foreach(file IN LISTS files)
      check_file(${file} "${layer_${layer}}" FALSE)
      math(EXPR checked "${checked} + 1")
    endforeach()
  endforeach()
elseif(CHECK STREQUAL "front_ends")
  file(GLOB front_ends LIST_DIRECTORIES true ${ROOT}/frontend/*)
  foreach(front_end IN LISTS front_ends)
    if(NOT IS_DIRECTORY ${front_end})
      continue()
    endif()
    string(REPLACE "${ROOT}/" "" own "${front_end}")
    sources_of(${own} files)
    foreach(file IN LISTS files)
      # Of the core only the contract; its own files and the system's as it needs.
      file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(game|controls|window)/")
      foreach(line IN LISTS includes)
        if(NOT line MATCHES "\"window/front_end.h\"")
          string(REPLACE "${ROOT}/" "" name "${file}")
          list(APPEND bad "${name}: ${line} (a front end includes of the core only window/front_end.h)")
        endif()
      endforeach()
      math(EXPR checked "${checked} + 1")
    endforeach()
  endforeach()
else()
  message(FATAL_ERROR "check_includes.cmake: -DCHECK=layers or -DCHECK=front_ends")
endif()

if(checked EQUAL 0)
  message(FATAL_ERROR "no file found under ${ROOT}")
endif()
if(bad)
  list(JOIN bad "\n" bad)
  message(FATAL_ERROR "includes against the ${CHECK} table:\n${bad}")
endif()
message(STATUS "${checked} files: every include as the ${CHECK} table allows")
