# Makes the program's library and example documents from their sources with
# `tavlin build-library`, in order (the examples use the library).
#
#   cmake -DTAVLIN=path/to/tavlin -DSOURCE=repository -DOUT=folder -P build_library.cmake
#
# OUT receives library/ and examples/ as in the repository; with
# -DCOMPARE=ON every file made is compared byte for byte with the
# repository's, and a difference fails.
cmake_policy(SET CMP0007 NEW)
if(NOT TAVLIN OR NOT SOURCE OR NOT OUT)
  message(FATAL_ERROR "build_library.cmake needs TAVLIN, SOURCE and OUT")
endif()

set(notations ${SOURCE}/library/source/standard.notations)
# Each entry: the document (without .equ) | its text | its rule script or
# nothing | whether it uses the library.
set(documents
  "library/standard|library/source/standard.text|library/source/standard.rules|no"
  "examples/welcome|examples/source/welcome.text||yes"
  "examples/calculus|examples/source/calculus.text||yes"
  "examples/algebra|examples/source/algebra.text||yes"
  "examples/matrices|examples/source/matrices.text||yes"
)

foreach(entry IN LISTS documents)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 text)
  list(GET fields 2 rules)
  list(GET fields 3 uses)
  if(NOT EXISTS ${SOURCE}/${text})
    continue()
  endif()
  set(arguments build-library ${OUT}/${name}.equ --text ${SOURCE}/${text} --notations ${notations})
  if(rules)
    list(APPEND arguments --rules ${SOURCE}/${rules})
  endif()
  if(uses)
    list(APPEND arguments --uses ${OUT}/library/standard.equ)
  endif()
  get_filename_component(folder ${OUT}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${TAVLIN} ${arguments}
                  RESULT_VARIABLE status OUTPUT_VARIABLE made ERROR_VARIABLE problem)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: ${problem}")
  endif()
  if(COMPARE)
    foreach(ext equ rul)
      if(EXISTS ${OUT}/${name}.${ext} OR EXISTS ${SOURCE}/${name}.${ext})
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name}.${ext} ${SOURCE}/${name}.${ext}
                        RESULT_VARIABLE differs)
        if(NOT differs EQUAL 0)
          message(FATAL_ERROR "${name}.${ext} made from its sources differs from the repository's: run the build "
                              "to regenerate it and commit the result")
        endif()
      endif()
    endforeach()
  endif()
endforeach()
message(STATUS "The library and the examples were made from their sources")
