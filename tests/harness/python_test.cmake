# The tests that are Python scripts using the harness: run by python3 with tests/ on PYTHONPATH,
# the one way every script finds the harness (tests/harness) and its suite's own modules
# (`from e2e.session import Session`). The shell wrappers of the showcases and benchmarks set it
# the same way.
include_guard(GLOBAL)
find_program(ORVANE_PYTHON NAMES python3 REQUIRED)

# orvane_python_test(NAME SCRIPT [ARG...])
function(orvane_python_test name script)
  add_test(NAME ${name} COMMAND ${ORVANE_PYTHON} ${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT_MODIFICATION PYTHONPATH=path_list_prepend:${PROJECT_SOURCE_DIR}/tests)
endfunction()
