# A header-only library from a Debian package, under /usr/include/FOLDER. A
# cross build may not search the host's include folder as a whole, so it sees
# only that library's folder, through a link.
function(zv_header_only target folder)
  add_library(${target} INTERFACE)
  if(CMAKE_CROSSCOMPILING)
    set(dir ${CMAKE_BINARY_DIR}/host-headers/${target})
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK /usr/include/${folder} ${dir}/${folder} SYMBOLIC)
    target_include_directories(${target} SYSTEM INTERFACE ${dir})
  endif()
endfunction()
