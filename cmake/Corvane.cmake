# corvane_add_library(<target> [QT] [EXCLUDE <file>...] [LIBS <lib>...])
# One static library per source folder: every .cpp/.h of the folder.
function(corvane_add_library target)
  cmake_parse_arguments(ARG "QT" "" "EXCLUDE;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT sources)
    # A folder that holds no code yet still takes part in the link lines.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    return()
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC OFF AUTORCC ON)
  endif()
  if(ARG_LIBS)
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# corvane_add_test(<target> TIER unit|gui|drive SOURCES <file>... [LIBS <lib>...])
# A GoogleTest binary whose cases ctest lists at build time, labelled by tier.
function(corvane_add_test target)
  cmake_parse_arguments(ARG "" "TIER;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${CORVANE_BIN_DIR})
  target_link_libraries(${target} PRIVATE corvane_test_${ARG_TIER}_main ${ARG_LIBS})
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CORVANE_BIN_DIR}
    PROPERTIES LABELS ${ARG_TIER} TIMEOUT ${ARG_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()
