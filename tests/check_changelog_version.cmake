# Fails unless debian/changelog's first entry is the package at the given version.
#   cmake -DCHANGELOG=debian/changelog -DVERSION=1.00 -P check_changelog_version.cmake
file(STRINGS ${CHANGELOG} first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^drel \\(([^)]+)\\) ")
  message(FATAL_ERROR "${CHANGELOG} does not begin with an entry for drel: '${first_line}'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG} names version ${CMAKE_MATCH_1}, the build ${VERSION}")
endif()
message(STATUS "debian/changelog and the build name version ${VERSION}")
