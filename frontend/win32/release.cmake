# Packs the release archive:
#   cmake -DEXE= -DREADME= -DLICENSE= -DNOTICES= -DDATE= -DSTAGE= -DZIP= -P release.cmake
# DATE is the release's date as the changelog writes it.
foreach(name EXE README LICENSE NOTICES DATE STAGE ZIP)
  if(NOT DEFINED ${name} OR "${${name}}" STREQUAL "")
    message(FATAL_ERROR "release.cmake needs -D${name}=")
  endif()
endforeach()
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY_FILE ${EXE} ${STAGE}/Drel.exe)
# Text files with CRLF line ends, as Notepad before Windows 10 needs them.
foreach(pair "README.txt=${README}" "LICENSE.txt=${LICENSE}" "THIRD-PARTY-NOTICES.txt=${NOTICES}")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 from)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${STAGE}/${name} "${text}")
endforeach()
file(REMOVE ${ZIP})
# Every entry dated the release, in UTC as the archive's local times, without owners or extra
# times (-X) and without directory entries (-D), so that every build packs the same bytes.
set(files Drel.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC touch -d "${DATE}" ${files}
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -D -q ${ZIP} ${files}
  WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
