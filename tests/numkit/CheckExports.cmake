# The dynamic symbol table of libnumkit.so holds its eighteen routines and
# nothing else: the program binds them by name, and no platform or C++
# run-time symbol may leak into (or clash with) the program's own.
# Run with -DNM=<nm> -DLIB=<libnumkit.so>.
set(expected
  NQ_GetHByteFromInt NQ_GetHIntFromLong NQ_GetIntFromHLByte NQ_GetLByteFromInt
  NQ_GetLIntFromLong NQ_GetLongFromHLInt NQ_GetLongFromSingle NQ_GetSingleFromLong
  NQ_MaxValue NQ_NumToFloat NQ_NumToStr NQ_RemoveTabs NQ_SetTabs NQ_StrToNum
  NQ_VarAttrFloat NQ_VarAttrLimit NQ_VarAttrNum NQ_VarAttrString)

execute_process(COMMAND ${NM} -D --defined-only ${LIB}
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${out}")
set(names)
foreach(line IN LISTS lines)
  string(REGEX REPLACE ".* " "" name "${line}")
  list(APPEND names ${name})
endforeach()
list(SORT names)
list(SORT expected)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "libnumkit.so exports\n  ${names}\ninstead of\n  ${expected}")
endif()
