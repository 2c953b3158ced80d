# The rooms' check on a small tree (tests/fixtures/rooms) with one include of each kind it
# must refuse beside includes it must let pass: it fails, names each refused include with its
# file, line and rule, and names nothing else.
#   cmake -DCHECK=<cmake/check_rooms.cmake> -DFIXTURE=<tests/fixtures/rooms> -P check_rooms_test.cmake
cmake_minimum_required(VERSION 3.20)

set(refusals
    "app/loose/thing.h: app/loose is no room of the graph"
    "app/records/climbs.cpp:2: #include \"../shell/menu.h\" runs up or across to app/shell"
    "app/testing/lists_students.cpp:2: #include \"app/records/students.h\" runs up or across to app/records"
    "db/draws.cpp:2: #include \"ui/box.h\" runs up or across to ui: db may include only db, support, platform"
    "support/reads_os.cpp:3: #include <fcntl.h>: only platform/ includes operating-system headers")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(failed FALSE)
if(rc EQUAL 0)
  message(NOTICE "the check passed a tree that breaks the direction")
  set(failed TRUE)
endif()
foreach(refusal IN LISTS refusals)
  string(FIND "${out}" "${refusal}" found)
  if(found EQUAL -1)
    message(NOTICE "not refused: ${refusal}")
    set(failed TRUE)
  endif()
endforeach()
string(REGEX MATCHALL "(: #include |is no room of the graph)" named "${out}")
list(LENGTH named count)
list(LENGTH refusals want)
if(NOT count EQUAL want)
  message(NOTICE "${count} includes refused where ${want} break a rule")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "the check's output:\n${out}")
endif()
