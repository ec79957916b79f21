# suite_add_test(NAME name SOURCES ... LIBS ... [LABELS ...])
# A GoogleTest (or QTest) executable run by CTest. Widget tests run offscreen; the private
# database server is passed on through the WARDEN_TEST_DB_* environment variables that
# scripts/test exports.
function(suite_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  # While several people add tests at once, a test whose file is not written yet does not break
  # everybody's configure (only when SUITE_DEV_TOLERANT is set); it stays in the test list as a
  # test that fails and names the file, so a run never turns green by losing a test.
  if(DEFINED ENV{SUITE_DEV_TOLERANT})
    foreach(src ${T_SOURCES})
      if(NOT IS_ABSOLUTE ${src} AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
        message(WARNING "${T_NAME}: ${src} is missing; the test fails until it exists")
        add_test(NAME ${T_NAME} COMMAND ${CMAKE_COMMAND} -E echo "${T_NAME}: ${src} is missing")
        set_tests_properties(${T_NAME} PROPERTIES WILL_FAIL TRUE)   # echo succeeds, so the test fails
        return()
      endif()
    endforeach()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;SUITE_SOURCE_DIR=${CMAKE_SOURCE_DIR};SUITE_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
