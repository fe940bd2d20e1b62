# Run after the test program is linked: lists its cases with the file each
# comes from and writes one ctest test per case, named after its file as
#   <file>.<Suite>.<Case>
# with that file's labels, scratch folder and properties (from FILE_TABLE,
# written when CMake configures). cmake -P with
#   PROGRAM, BINARY (the game, for QV_BINARY), FILE_TABLE, WORK, OUTPUT
cmake_minimum_required(VERSION 3.20)

include(${FILE_TABLE})
get_filename_component(out_dir ${OUTPUT} DIRECTORY)
set(list_file ${out_dir}/qv_tests_list.json)
file(REMOVE ${list_file})
execute_process(
  COMMAND ${PROGRAM} --gtest_list_tests --gtest_output=json:${list_file}
  WORKING_DIRECTORY ${WORK}
  TIMEOUT 60
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT EXISTS ${list_file})
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${PROGRAM} could not list its tests (${status}):\n${output}")
endif()
file(READ ${list_file} json)

set(script "")
set(count 0)
string(JSON suites LENGTH "${json}" testsuites)
math(EXPR last_suite "${suites} - 1")
foreach(i RANGE ${last_suite})
  string(JSON suite_json GET "${json}" testsuites ${i})
  string(JSON suite GET "${suite_json}" name)
  string(JSON cases LENGTH "${suite_json}" testsuite)
  math(EXPR last_case "${cases} - 1")
  foreach(j RANGE ${last_case})
    string(JSON case_json GET "${suite_json}" testsuite ${j})
    string(JSON case GET "${case_json}" name)
    string(JSON file GET "${case_json}" file)
    get_filename_component(stem ${file} NAME_WE)
    if(NOT DEFINED QV_TEST_FILE_${stem}_LABELS)
      message(FATAL_ERROR "${suite}.${case} comes from ${file}, which is not a test file of the suite")
    endif()
    set(name "${stem}.${suite}.${case}")
    string(APPEND script
      "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.${case}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORK}/${stem}]==]\n"
      "  LABELS [==[${QV_TEST_FILE_${stem}_LABELS}]==] ENVIRONMENT [==[QV_BINARY=${BINARY}]==]\n"
      "  SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==] ${QV_TEST_FILE_${stem}_PROPERTIES})\n")
    if(suite MATCHES "^DISABLED_" OR case MATCHES "^DISABLED_")
      string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES DISABLED TRUE)\n")
    endif()
    math(EXPR count "${count} + 1")
  endforeach()
endforeach()
file(WRITE ${OUTPUT} "# ${count} cases of ${PROGRAM}, written by discover_tests.cmake\n${script}")
