# corvane_add_library(<target> [QT] [WINDOWS] [EXCLUDE <name>...] [LIBS <lib>...])
# A static library of one source folder: every .cpp and .h of the folder
# (not of its subfolders) but those of the base names in EXCLUDE (each name
# takes its .cpp and .h; a name without either is an error). A folder's
# windows stand in its subfolder windows/, a library of their own, so a
# file's folder tells its library. WINDOWS marks a library of the windows
# layer; corvane_check_layers() fails the configuration when a library below
# them includes one of their headers.
function(corvane_add_library target)
  cmake_parse_arguments(ARG "QT;WINDOWS" "" "EXCLUDE;LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  foreach(name IN LISTS ARG_EXCLUDE)
    if(NOT EXISTS ${dir}/${name}.cpp AND NOT EXISTS ${dir}/${name}.h)
      message(FATAL_ERROR "${target}: EXCLUDE names ${name}, but ${dir} has no ${name}.cpp or ${name}.h")
    endif()
    list(REMOVE_ITEM files ${dir}/${name}.cpp ${dir}/${name}.h)
  endforeach()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
  if(ARG_WINDOWS)
    set_property(GLOBAL APPEND PROPERTY CORVANE_WINDOW_FOLDERS ${folder})
  else()
    set_property(GLOBAL APPEND PROPERTY CORVANE_LOWER_FILES ${files})
  endif()
  add_library(${target} STATIC ${files})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC OFF AUTORCC ON)
  endif()
  if(ARG_LIBS)
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# corvane_check_layers()
# Once every library is known: no file of a library below the windows
# includes a header of a windows library (a lower layer reaches a window
# only through an interface the application installs).
function(corvane_check_layers)
  get_property(window_folders GLOBAL PROPERTY CORVANE_WINDOW_FOLDERS)
  get_property(lower_files GLOBAL PROPERTY CORVANE_LOWER_FILES)
  foreach(file IN LISTS lower_files)
    file(STRINGS ${file} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"(.*)/[^/]*\".*$" "\\1" included_folder "${line}")
      if(included_folder IN_LIST window_folders)
        message(FATAL_ERROR "${file} includes a window header (${line}); a library below the windows "
                            "reaches them only through an interface the application installs.")
      endif()
    endforeach()
  endforeach()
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
