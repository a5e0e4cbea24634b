# Writes OUT, a C++ source holding the Zorvane 3 vocabulary of the JSON file
# IN (data/zorvane3-vocabulary.json): for each class its published
# properties, the names seen only in later versions, and the handler
# headings of its events. Runs at build time on the build machine.
cmake_policy(SET CMP0054 NEW)
file(READ ${IN} json)

function(cxx_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# A constexpr array of names from the JSON array at PATH..., or nothing.
function(name_array out var)
  string(JSON count LENGTH "${json}" ${ARGN})
  if(count EQUAL 0)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR last "${count} - 1")
  set(text "constexpr std::string_view ${var}[] = {\n")
  foreach(i RANGE ${last})
    string(JSON name GET "${json}" ${ARGN} ${i})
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
  string(JSON objects GET "${json}" classes ${cls} objects)
  string(JSON forms GET "${json}" classes ${cls} forms)
  name_array(props "${cls}Properties" classes ${cls} properties)
  name_array(later "${cls}Later" classes ${cls} later)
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
  if(props STREQUAL "")
    string(APPEND spans ", {}")
  else()
    string(APPEND spans ", ${cls}Properties")
  endif()
  if(later STREQUAL "")
    string(APPEND spans ", {}")
  else()
    string(APPEND spans ", ${cls}Later")
  endif()
  if(events STREQUAL "")
    string(APPEND spans ", {}")
  else()
    string(APPEND spans ", ${cls}Events")
  endif()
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
# Rewritten only when it changes, so that nothing is rebuilt needlessly.
file(WRITE ${OUT}.new "${source}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
