# Writes OUT, a C++ source holding what real Zorvane 3 code uses, from the
# JSON file IN (data/zorvane3-code-vocabulary.json): for each class the
# members named on it and the paths two deep, and the library's units.
# Runs at build time on the build machine.
cmake_policy(SET CMP0054 NEW)
file(READ ${IN} json)

function(cxx_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# A constexpr array of the member names of the JSON object at PATH..., or nothing.
function(key_array out var)
  string(JSON count LENGTH "${json}" ${ARGN})
  if(count EQUAL 0)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR last "${count} - 1")
  set(text "constexpr std::string_view ${var}[] = {\n")
  foreach(i RANGE ${last})
    string(JSON name MEMBER "${json}" ${ARGN} ${i})
    cxx_string(quoted "${name}")
    string(APPEND text "    ${quoted},\n")
  endforeach()
  string(APPEND text "};\n")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(arrays "")
set(entries "")
string(JSON classCount LENGTH "${json}" classes)
math(EXPR lastClass "${classCount} - 1")
foreach(c RANGE ${lastClass})
  string(JSON cls MEMBER "${json}" classes ${c})
  key_array(members "${cls}Members" classes ${cls} members)
  key_array(paths "${cls}Paths" classes ${cls} paths)
  string(APPEND arrays "${members}${paths}")
  set(spans "")
  if(members STREQUAL "")
    string(APPEND spans ", {}")
  else()
    string(APPEND spans ", ${cls}Members")
  endif()
  if(paths STREQUAL "")
    string(APPEND spans ", {}")
  else()
    string(APPEND spans ", ${cls}Paths")
  endif()
  cxx_string(qc "${cls}")
  string(APPEND entries "    {${qc}${spans}},\n")
endforeach()
key_array(units "Units" units)

set(source "// Generated from data/zorvane3-code-vocabulary.json by cmake/generate_code_vocabulary.cmake.
#include \"vocabulary/code_vocabulary.h\"

namespace zv {

namespace {

${arrays}${units}
constexpr CodeClassVocabulary Classes[] = {
${entries}};

} // namespace

std::span<const CodeClassVocabulary> CodeVocabularyClasses() {
    return Classes;
}

std::span<const std::string_view> CodeVocabularyUnits() {
    return Units;
}

} // namespace zv
")
# Rewritten only when it changes, so that nothing is rebuilt needlessly.
file(WRITE ${OUT}.new "${source}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
