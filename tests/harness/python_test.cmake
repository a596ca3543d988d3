# The tests that are Python scripts using the harness: run by python3 with tests/ on PYTHONPATH,
# the one way every script finds the harness (tests/harness) and its suite's own modules
# (`from e2e.session import Session`). The shell wrappers of the showcases and benchmarks set it
# the same way.
include_guard(GLOBAL)
find_program(ORVANE_PYTHON NAMES python3 REQUIRED)
# Debian's own interpreter, for the scripts that drive a browser: the harness drives them with
# Debian's python3-selenium and python3-websocket, which only this one sees (another python3
# first on PATH, a pyenv one, has its own packages and its own versions of theirs).
find_program(ORVANE_DEBIAN_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# What a run of no case prints, whatever its exit code says: GoogleTest's count of none passed
# (a filter that matches nothing, a program of no test, every test skipped) and unittest's count
# of none run (a module of no case; Python 3.11's unittest exits 0 after it).
set(ORVANE_NO_CASE_RAN "\\[  PASSED  \\] 0 tests\\." "Ran 0 tests in ")

# orvane_python_test(NAME SCRIPT [ARG...])
function(orvane_python_test name script)
  _orvane_script_test(${ORVANE_PYTHON} ${name} ${script} ${ARGN})
endfunction()

# orvane_browser_test(NAME SCRIPT [ARG...]): a script that drives a browser, run by Debian's
# python3.
function(orvane_browser_test name script)
  _orvane_script_test(${ORVANE_DEBIAN_PYTHON} ${name} ${script} ${ARGN})
endfunction()

function(_orvane_script_test python name script)
  add_test(NAME ${name} COMMAND ${python} ${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT_MODIFICATION PYTHONPATH=path_list_prepend:${PROJECT_SOURCE_DIR}/tests)
  orvane_no_case_fails()
endfunction()

# Every test of the folder that calls it (its GoogleTest programs' and its scripts') fails when
# its output says that it ran no case: set once the folder has been read, on all the tests it
# registered. orvane_python_test and orvane_browser_test call it for their folder.
function(orvane_no_case_fails)
  get_property(set DIRECTORY PROPERTY ORVANE_NO_CASE_FAILS)
  if(NOT set)
    set_property(DIRECTORY PROPERTY ORVANE_NO_CASE_FAILS TRUE)
    cmake_language(DEFER CALL _orvane_no_case_fails_now)
  endif()
endfunction()

function(_orvane_no_case_fails_now)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY FAIL_REGULAR_EXPRESSION ${ORVANE_NO_CASE_RAN})
  endforeach()
endfunction()
