# The rooms of the code and the one direction between them, checked on every #include:
#   cmake -DROOT=<source folder> -P cmake/check_rooms.cmake
# Every library sees the whole source tree as its include folder, so only this check keeps an
# include from running up or across the rooms. A file may include its own room and the rooms
# below it; only platform/ includes operating-system headers. Each include that breaks a rule is
# named with its file, its line and the rule; any such include fails the check.
cmake_minimum_required(VERSION 3.20)

# What each room uses directly; what those use is open to it too.
set(rooms platform support db ui help app app/testing app/records app/shell launcher)
set(uses_platform "")
set(uses_support platform)
set(uses_db support)            # never ui: boxes reach the engine through support's interface
set(uses_ui db support)         # tables and lists are bound to database variables
set(uses_help ui)
set(uses_app ui db support)     # app/ itself: the program-wide state the rooms share
set(uses_app/testing app help)  # the question bank and testing
set(uses_app/records app/testing app help)  # subjects, students and results
set(uses_app/shell app/records app/testing app help)  # start-up, exit and main menu: the top
set(uses_launcher platform)
# Programs around the rooms: they may use every room, and no room uses them. Tests alone may
# also reach the operating system, to arrange the files and processes a case needs.
set(outer tools bench fuzz tests)
set(os_allowed platform tests)
# Headers of the libraries the build brings, beside the C++ standard headers.
set(library_headers "^(gtest|gmock|benchmark)/" "^sqlite3\\.h$")

if(NOT ROOT)
  message(FATAL_ERROR "check_rooms: give the source folder as -DROOT=")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# Everything each room may include: itself and, step by step, what its uses use.
foreach(room IN LISTS rooms)
  set(open ${room})
  set(todo ${uses_${room}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST open)
      list(APPEND open ${next})
      list(APPEND todo ${uses_${next}})
    endif()
  endwhile()
  set(open_${room} ${open})
endforeach()

# The room of a path inside ROOT ("" for a file outside every room and program). A folder
# inside a room of app/ is a part of that room, under its rules (app/records/students/ is
# app/records).
function(room_of path out)
  set(room "")
  if(path MATCHES "^app/([^/]+)/")
    set(room "app/${CMAKE_MATCH_1}")
  elseif(path MATCHES "^([^/]+)/")
    set(room "${CMAKE_MATCH_1}")
  endif()
  if(NOT room IN_LIST rooms AND NOT room IN_LIST outer)
    if(room MATCHES "^app/")
      set(room "unknown:${room}")
    else()
      set(room "")
    endif()
  endif()
  set(${out} "${room}" PARENT_SCOPE)
endfunction()

set(faults 0)
macro(fault text)
  message(NOTICE "${text}")
  math(EXPR faults "${faults} + 1")
endmacro()

set(globs "")
foreach(top IN LISTS rooms outer)
  list(APPEND globs "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.cpp")
endforeach()
file(GLOB_RECURSE files RELATIVE "${ROOT}" ${globs})
list(REMOVE_DUPLICATES files)
list(SORT files)

foreach(file IN LISTS files)
  room_of("${file}" from)
  if(from MATCHES "^unknown:(.*)")
    fault("${file}: ${CMAKE_MATCH_1} is no room of the graph; give it its place in cmake/check_rooms.cmake")
    continue()
  endif()
  get_filename_component(dir "${file}" DIRECTORY)
  # The file as a list of its lines: backslashes, semicolons and brackets, which a list would
  # read as its own syntax, become blanks first.
  file(READ "${ROOT}/${file}" text)
  string(REPLACE "\\" " " text "${text}")
  string(REGEX REPLACE "[];[]" " " text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(at 0)
  foreach(line IN LISTS lines)
    math(EXPR at "${at} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include")
      continue()
    endif()
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      if(from IN_LIST os_allowed OR header MATCHES "^[a-z_]+$")
        continue()
      endif()
      set(known FALSE)
      foreach(pattern IN LISTS library_headers)
        if(header MATCHES "${pattern}")
          set(known TRUE)
        endif()
      endforeach()
      if(NOT known)
        fault("${file}:${at}: #include <${header}>: only platform/ includes operating-system headers")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      # As the compiler looks: beside the including file first, then from the source folder.
      if(dir AND EXISTS "${ROOT}/${dir}/${header}")
        set(target "${dir}/${header}")
      elseif(EXISTS "${ROOT}/${header}")
        set(target "${header}")
      else()
        continue()  # made by the build, outside the source folder
      endif()
      cmake_path(NORMAL_PATH target)
      room_of("${target}" to)
      if(to STREQUAL "" OR from IN_LIST outer)
        continue()
      endif()
      if(NOT to IN_LIST open_${from})
        list(JOIN open_${from} ", " may)
        fault("${file}:${at}: #include \"${header}\" runs up or across to ${to}: ${from} may include only ${may}")
      endif()
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the rooms' direction (the graph is in cmake/check_rooms.cmake)")
endif()
list(LENGTH files checked)
message(STATUS "rooms: ${checked} files keep the direction")
