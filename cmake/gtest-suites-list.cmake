# Run by ctest (see gtest-suites.cmake): lists the suites of CHATDOCK_EXE and adds a test for each.
execute_process(COMMAND ${CHATDOCK_EMULATOR} "${CHATDOCK_EXE}" --gtest_list_tests
                WORKING_DIRECTORY "${CHATDOCK_WORKDIR}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 120)
if(NOT listed EQUAL 0)
  add_test(${CHATDOCK_TARGET}_cannot_list_tests ${CHATDOCK_TARGET}_cannot_list_tests)
  return()
endif()
string(REPLACE "\r" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in column 0 and end with a dot (parameterised ones carry a comment).
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${CHATDOCK_TARGET}.${suite}" ${CHATDOCK_EMULATOR} "${CHATDOCK_EXE}" "--gtest_filter=${suite}.*")
    # A test program that ends early with exit code 0 must not pass: gtest's summary line is required.
    set_tests_properties("${CHATDOCK_TARGET}.${suite}" PROPERTIES
      WORKING_DIRECTORY "${CHATDOCK_WORKDIR}"
      TIMEOUT "${CHATDOCK_TIMEOUT}"
      PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [0-9]+ tests?\\."
      FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
    if(CHATDOCK_ACTIVATION AND suite MATCHES "${CHATDOCK_ACTIVATION}")
      set_tests_properties("${CHATDOCK_TARGET}.${suite}" PROPERTIES LABELS activation)
    endif()
    # The suites of the team store share the one test server, which some of them stop and start.
    set(locks ${CHATDOCK_LOCK})
    if(suite MATCHES "^Team")
      list(APPEND locks team_server)
    endif()
    if(locks)
      set_tests_properties("${CHATDOCK_TARGET}.${suite}" PROPERTIES RESOURCE_LOCK "${locks}")
    endif()
  endif()
endforeach()
