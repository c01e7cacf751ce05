# chatdock_add_test_suites(target [LOCK resource] [TIMEOUT seconds] [ACTIVATION suite-regex])
# Registers one ctest test per GoogleTest suite of `target`, each run in its own process with
# --gtest_filter=Suite.*. Under Wine a process start costs far more than a test, so a process per
# suite keeps the tiers fast while a suite that crashes or hangs cannot take the others down.
# The suites are listed when ctest starts (nothing runs under Wine at build time).
# Suites whose name matches ACTIVATION depend on Wine's asynchronous window activation and focus;
# they carry the label "activation", and only those may be run once more after a failure.
set(_chatdock_suites_script "${CMAKE_CURRENT_LIST_DIR}/gtest-suites-list.cmake")

function(chatdock_add_test_suites target)
  cmake_parse_arguments(arg "" "LOCK;TIMEOUT;ACTIVATION" "" ${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  set(emulator "")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
  endif()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS \"$<TARGET_FILE:${target}>\")
  set(CHATDOCK_TARGET \"${target}\")
  set(CHATDOCK_EXE \"$<TARGET_FILE:${target}>\")
  set(CHATDOCK_EMULATOR \"${emulator}\")
  set(CHATDOCK_LOCK \"${arg_LOCK}\")
  set(CHATDOCK_TIMEOUT \"${arg_TIMEOUT}\")
  set(CHATDOCK_ACTIVATION \"${arg_ACTIVATION}\")
  set(CHATDOCK_WORKDIR \"$<TARGET_FILE_DIR:${target}>\")
  include(\"${_chatdock_suites_script}\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
