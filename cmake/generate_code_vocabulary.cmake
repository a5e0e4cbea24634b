# Writes OUT, a C++ source holding what real Zorvane 3 code uses, from the
# JSON file IN (data/zorvane3-code-vocabulary.json): for each class the
# members named on it and the paths two deep, and the library's units.
# Runs at build time on the build machine.
cmake_policy(SET CMP0054 NEW)
file(READ ${IN} json)

include(${CMAKE_CURRENT_LIST_DIR}/vocabulary_arrays.cmake)

set(arrays "")
set(entries "")
string(JSON classCount LENGTH "${json}" classes)
math(EXPR lastClass "${classCount} - 1")
foreach(c RANGE ${lastClass})
  string(JSON cls MEMBER "${json}" classes ${c})
  name_array(members "${cls}Members" MEMBER classes ${cls} members)
  name_array(paths "${cls}Paths" MEMBER classes ${cls} paths)
  string(APPEND arrays "${members}${paths}")
  set(spans "")
  append_span(spans members ${cls}Members)
  append_span(spans paths ${cls}Paths)
  cxx_string(qc "${cls}")
  string(APPEND entries "    {${qc}${spans}},\n")
endforeach()
name_array(units "Units" MEMBER units)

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
write_if_changed("${source}")
