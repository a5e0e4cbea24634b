# One static library per source folder. A layer links only the layers below
# it, and a check that runs before it compiles fails the build when one of its
# files includes a header from any other folder.
function(zv_layer target)
  cmake_parse_arguments(ARG "" "" "BELOW;EXCLUDE" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_BELOW} PRIVATE zv_warnings)

  set(allowed ${folder})
  foreach(below ${ARG_BELOW})
    get_target_property(below_folder ${below} ZV_FOLDERS)
    list(APPEND allowed ${below_folder})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_target_properties(${target} PROPERTIES ZV_FOLDERS "${allowed}")
  string(REPLACE ";" "," allowed_arg "${allowed}")
  add_custom_target(${target}_includes
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_CURRENT_SOURCE_DIR} -DALLOWED=${allowed_arg}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layer_includes.cmake
    COMMENT "Checking the includes of src/${folder}" VERBATIM)
  add_dependencies(${target} ${target}_includes)
endfunction()
