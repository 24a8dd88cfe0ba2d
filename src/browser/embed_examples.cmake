# Writes the examples as C++ initialisers, a name and its bytes each, for
# built_in_examples.cpp: cmake -DOUTPUT=FILE "-DEXAMPLES=A;B" -P embed_examples.cmake
set(text "// Made at build time from the examples folder.\n")
foreach(example IN LISTS EXAMPLES)
  get_filename_component(name "${example}" NAME)
  file(READ "${example}" bytes HEX)
  string(LENGTH "${bytes}" hexLength)
  math(EXPR length "${hexLength} / 2")
  string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${bytes}")
  string(APPEND text "{\"${name}\", {\"${escaped}\", ${length}}},\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
