# Longer runs for CI, on top of the fast suite.

# The soak test for a minute instead of its default two seconds; in the
# sanitizer build it runs under AddressSanitizer and UBSan like everything else.
add_test(NAME soak_long COMMAND lumepath_tests --gtest_filter=Soak.*)
set_tests_properties(soak_long PROPERTIES
  ENVIRONMENT "LUMEPATH_SOAK_SECONDS=60"
  LABELS soak
  TIMEOUT 600)

# Whole-program scenarios: each folder under scenarios/ is replayed headless
# and compared with its reference pictures and texts.
if(TARGET lumepath-replay)
  file(GLOB SCENARIO_DIRECTORIES LIST_DIRECTORIES true CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/*)
  foreach(scenario_directory IN LISTS SCENARIO_DIRECTORIES)
    if(IS_DIRECTORY "${scenario_directory}")
      get_filename_component(scenario_name "${scenario_directory}" NAME)
      add_test(NAME scenario.${scenario_name}
        COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check_scenario.py
          ${scenario_directory} $<TARGET_FILE:lumepath-replay>)
      set_tests_properties(scenario.${scenario_name} PROPERTIES LABELS scenario TIMEOUT 120)
    endif()
  endforeach()
endif()

# The real program in a real X server (Xvfb), driven by synthetic key presses.
if(TARGET lumepath AND TARGET lumepath-replay)
  add_test(NAME real_window COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/x11/real_window_test.py
    $<TARGET_FILE:lumepath> $<TARGET_FILE:lumepath-replay>)
  set_tests_properties(real_window PROPERTIES LABELS x11 TIMEOUT 300)
endif()
