# Writes the stand-in winmm's .def file: the functions it defines itself, and every other
# export of Wine's winmm forwarded to a renamed copy of that DLL.
#   cmake -DOBJDUMP=<objdump> -DDLL=<Wine's winmm.dll> -DOWN=<a,b,..> -DFORWARD_TO=<module>
#         -DOUTPUT=<.def> -P forward_def.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var OBJDUMP DLL OWN FORWARD_TO OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "forward_def.cmake needs ${var}")
  endif()
endforeach()

string(REPLACE "," ";" OWN "${OWN}")

execute_process(COMMAND "${OBJDUMP}" -p "${DLL}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${DLL}")
endif()

# The named exports follow the "[Ordinal/Name Pointer] Table" line, one "[ n] name" a line.
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${DLL} lists no named exports")
endif()
string(SUBSTRING "${dump}" ${at} -1 table)
string(REGEX MATCHALL "\n[ \t]*\\[[ 0-9]+\\] [A-Za-z0-9_]+" entries "${table}")

set(def "LIBRARY winmm.dll\nEXPORTS\n")
foreach(name IN LISTS OWN)
  string(APPEND def "  ${name}\n")
endforeach()
set(forwarded 0)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE ".*\\] " "" name "${entry}")
  if(NOT name IN_LIST OWN)
    string(APPEND def "  ${name} = ${FORWARD_TO}.${name}\n")
    math(EXPR forwarded "${forwarded} + 1")
  endif()
endforeach()
if(forwarded EQUAL 0)
  message(FATAL_ERROR "no exports of ${DLL} to forward")
endif()
file(WRITE "${OUTPUT}.tmp" "${def}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
