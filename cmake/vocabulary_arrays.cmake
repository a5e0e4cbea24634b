# What the vocabulary generators share: C++ text for names read from the
# JSON text in ${json}.

function(cxx_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# A constexpr array named VAR of the names at PATH..., or nothing: HOW is GET
# for the items of a JSON array, MEMBER for the member names of an object.
function(name_array out var how)
  string(JSON count LENGTH "${json}" ${ARGN})
  if(count EQUAL 0)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR last "${count} - 1")
  set(text "constexpr std::string_view ${var}[] = {\n")
  foreach(i RANGE ${last})
    string(JSON name ${how} "${json}" ${ARGN} ${i})
    cxx_string(quoted "${name}")
    string(APPEND text "    ${quoted},\n")
  endforeach()
  string(APPEND text "};\n")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Appends to the list text named by TO ", NAME", or ", {}" where the text
# named by ARRAY is empty.
function(append_span to array name)
  if("${${array}}" STREQUAL "")
    set(${to} "${${to}}, {}" PARENT_SCOPE)
  else()
    set(${to} "${${to}}, ${name}" PARENT_SCOPE)
  endif()
endfunction()

# Writes OUT, rewritten only when it changes so that nothing is rebuilt
# needlessly.
function(write_if_changed source)
  file(WRITE ${OUT}.new "${source}")
  file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUT}.new)
endfunction()
