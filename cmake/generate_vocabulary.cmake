# Writes OUT, a C++ source holding the Zorvane 3 vocabulary of the JSON file
# IN (data/zorvane3-vocabulary.json): for each class its published
# properties, the names seen only in later versions, and the handler
# headings of its events. Runs at build time on the build machine.
cmake_policy(SET CMP0054 NEW)
file(READ ${IN} json)

include(${CMAKE_CURRENT_LIST_DIR}/vocabulary_arrays.cmake)

set(arrays "")
set(entries "")
string(JSON classCount LENGTH "${json}" classes)
math(EXPR lastClass "${classCount} - 1")
foreach(c RANGE ${lastClass})
  string(JSON cls MEMBER "${json}" classes ${c})
  string(JSON objects GET "${json}" classes ${cls} objects)
  string(JSON forms GET "${json}" classes ${cls} forms)
  name_array(props "${cls}Properties" GET classes ${cls} properties)
  name_array(later "${cls}Later" GET classes ${cls} later)
  string(APPEND arrays "${props}${later}")

  set(events "")
  string(JSON eventCount LENGTH "${json}" classes ${cls} events)
  if(eventCount GREATER 0)
    math(EXPR lastEvent "${eventCount} - 1")
    foreach(e RANGE ${lastEvent})
      string(JSON event MEMBER "${json}" classes ${cls} events ${e})
      string(JSON headingCount LENGTH "${json}" classes ${cls} events ${event})
      math(EXPR lastHeading "${headingCount} - 1")
      foreach(h RANGE ${lastHeading})
        string(JSON heading MEMBER "${json}" classes ${cls} events ${event} ${h})
        string(JSON seen GET "${json}" classes "${cls}" events "${event}" "${heading}")
        cxx_string(qe "${event}")
        cxx_string(qh "${heading}")
        string(APPEND events "    {${qe}, ${qh}, ${seen}},\n")
      endforeach()
    endforeach()
    string(APPEND arrays "constexpr EventHeading ${cls}Events[] = {\n${events}};\n")
  endif()

  # A class with no names or events of a kind gets an empty span.
  set(spans "")
  append_span(spans props ${cls}Properties)
  append_span(spans later ${cls}Later)
  append_span(spans events ${cls}Events)
  cxx_string(qc "${cls}")
  string(APPEND entries "    {${qc}, ${objects}, ${forms}${spans}},\n")
endforeach()

set(source "// Generated from data/zorvane3-vocabulary.json by cmake/generate_vocabulary.cmake.
#include \"vocabulary/vocabulary.h\"

namespace zv {

namespace {

${arrays}
constexpr ClassVocabulary Classes[] = {
${entries}};

} // namespace

std::span<const ClassVocabulary> VocabularyClasses() {
    return Classes;
}

} // namespace zv
")
write_if_changed("${source}")
