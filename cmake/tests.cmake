# Tests, play scripts, fuzzers and benchmarks.

# Game state lives in statics, so CTest runs every case as a process of its own.
function(add_test_program name label)
  cmake_parse_arguments(arg "" "" "SOURCES;LINK" ${ARGN})
  glob_sources(sources ${arg_SOURCES})
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${PRECOMPILED_FOR_TESTS})
  target_link_libraries(${name} PRIVATE test_support engine ${arg_LINK} GTest::gmock_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES LABELS ${label} TIMEOUT 900)
endfunction()

add_library(test_support OBJECT tests/support/engine_fixture.cpp)
target_compile_options(test_support PRIVATE ${PRECOMPILED_FOR_TESTS})

add_test_program(zentrox-engine-tests engine SOURCES tests/engine)
add_test_program(zentrox-tests game SOURCES tests EXCEPT "tests/engine|tests/bake|tests/services|tests/support/engine_"
                 LINK game arena baker_libraries)
add_test_program(zentrox-bake-tests bake SOURCES tests/bake LINK baker baker_libraries)

# The account service's storage and requests, without the engine; ./test runs them under the sanitizers too.
glob_sources(service_test_sources tests/services)
add_executable(zentrox-services-tests ${service_test_sources})
target_compile_options(zentrox-services-tests PRIVATE ${PRECOMPILED_FOR_TESTS})
target_link_libraries(zentrox-services-tests PRIVATE services GTest::gmock_main)
gtest_discover_tests(zentrox-services-tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                     WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES LABELS services TIMEOUT 900)

# ./test also runs these under the sanitizers, where a script costs ten times as much: each lesson once, the devices
# taking turns, and versus on each device. scripts/test-sanitized -L play runs every script there.
set(sanitized_scripts lesson_basic_touch lesson_beam_keyboard lesson_claw_keyboard lesson_hyper_touch
                      lesson_two_enemies_touch lesson_wallrun_pad lesson_weapon_pad versus_keyboard versus_mouse
                      versus_pad versus_tag versus_touch)
file(GLOB scripts CONFIGURE_DEPENDS tests/play/*.play)
foreach(script ${scripts})
  cmake_path(GET script STEM name)
  set(labels play)
  if(name IN_LIST sanitized_scripts)
    list(APPEND labels sanitized)
  endif()
  add_test(NAME play.${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/play/run $<TARGET_FILE:zentrox> ${script})
  set_tests_properties(play.${name} PROPERTIES LABELS "${labels}" TIMEOUT 1800)
endforeach()

add_test(NAME play.restart COMMAND ${PROJECT_SOURCE_DIR}/tests/play/restart/run $<TARGET_FILE:zentrox>)
set_tests_properties(play.restart PROPERTIES LABELS play TIMEOUT 900)
add_test(NAME play.partner COMMAND ${PROJECT_SOURCE_DIR}/tests/play/partner/run $<TARGET_FILE:zentrox>)
set_tests_properties(play.partner PROPERTIES LABELS play TIMEOUT 900)
add_test(NAME play.replay COMMAND ${PROJECT_SOURCE_DIR}/tests/play/replay/run $<TARGET_FILE:zentrox>)
set_tests_properties(play.replay PROPERTIES LABELS play TIMEOUT 900)
add_test(NAME play.sheet COMMAND ${PROJECT_SOURCE_DIR}/tests/play/sheet/run $<TARGET_FILE:zentrox>
                                 $<TARGET_FILE:zentrox-view>)
set_tests_properties(play.sheet PROPERTIES LABELS play TIMEOUT 1200)

# These run several game processes at once, each wanting a core: CTest counts that many against --parallel, so that a
# full run does not crowd them onto a few cores while they wait on each other in real time.
add_test(NAME online_lobby COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/online/lobby_play_test.py
                                   $<TARGET_FILE:zentrox> $<TARGET_FILE:zentrox-server>)
set_tests_properties(online_lobby PROPERTIES LABELS play TIMEOUT 1200 PROCESSORS 5)
add_test(NAME online_ranked COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/online/rank_play_test.py
                                    $<TARGET_FILE:zentrox> $<TARGET_FILE:zentrox-server>)
set_tests_properties(online_ranked PROPERTIES LABELS play TIMEOUT 1200 PROCESSORS 2)
add_test(NAME online_rooms COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/online/rooms_play_test.py
                                   $<TARGET_FILE:zentrox> $<TARGET_FILE:zentrox-server>)
set_tests_properties(online_rooms PROPERTIES LABELS play TIMEOUT 1200 PROCESSORS 2)
add_test(NAME online_shop COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/online/shop_play_test.py
                                  $<TARGET_FILE:zentrox> $<TARGET_FILE:zentrox-server>)
set_tests_properties(online_shop PROPERTIES LABELS play TIMEOUT 600)
add_test(NAME online_coop COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/online/coop_play_test.py
                                  $<TARGET_FILE:zentrox> $<TARGET_FILE:zentrox-server>)
set_tests_properties(online_coop PROPERTIES LABELS play TIMEOUT 1800 PROCESSORS 3)

add_test(NAME publisher_play COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/publisher/play_test.py $<TARGET_FILE:zentrox>)
set_tests_properties(publisher_play PROPERTIES LABELS play TIMEOUT 900)

add_test(NAME arena COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/arena/arena_test.py $<TARGET_FILE:zentrox-arena>)
set_tests_properties(arena PROPERTIES LABELS play TIMEOUT 1800 PROCESSORS 2)
add_test(NAME sweep COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/arena/sweep_test.py)
add_test(NAME command_line COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/app/command_line_test.py $<TARGET_FILE:zentrox>
                                   $<TARGET_FILE:zentrox-arena>)
set_tests_properties(command_line PROPERTIES LABELS play TIMEOUT 600)
add_test(NAME campaign_restart COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/app/campaign_restart_test.py
                                       $<TARGET_FILE:zentrox> $<TARGET_FILE:zentrox-arena>)
set_tests_properties(campaign_restart PROPERTIES LABELS play TIMEOUT 900)

# fuzz/NAME.cpp is a fuzzer, and fuzz/corpus/NAME/ holds the inputs that the tests replay.
if(ZENTROX_SANITIZE)
  file(GLOB fuzzers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} fuzz/*.cpp)
  add_custom_target(fuzzers)
  foreach(fuzzer ${fuzzers})
    cmake_path(GET fuzzer STEM name)
    add_program(fuzz-${name} ${fuzzer} engine game arena -fsanitize=fuzzer)
    add_dependencies(fuzzers fuzz-${name})
    add_test(NAME fuzz.${name} COMMAND fuzz-${name} -runs=0 ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
  endforeach()
endif()

# bench/NAME.cpp is a program of its own, built only when asked for.
file(GLOB benchmarks CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} bench/*.cpp)
add_custom_target(benchmarks)
foreach(benchmark ${benchmarks})
  cmake_path(GET benchmark STEM name)
  add_program(bench-${name} ${benchmark} engine game benchmark::benchmark)
  set_target_properties(bench-${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  add_dependencies(benchmarks bench-${name})
endforeach()

# The password recovery from end to end: a mail server of the test's own catches the mail, a headless browser opens
# its link and sets a new password, and the game's own client logs in with it.
add_executable(zentrox-password-login tests/online/recovery/main.cpp)
target_compile_options(zentrox-password-login PRIVATE ${PRECOMPILED})
target_link_libraries(zentrox-password-login PRIVATE engine game)
# Debian's own Python, which has the mail server and the browser's protocol of packages.txt.
add_test(NAME recovery_mail COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/online/recovery/recovery_test.py
                                    $<TARGET_FILE:zentrox-server> $<TARGET_FILE:zentrox-password-login>)
# The sanitizers watch the server and the client through it, as ./test runs them.
set_tests_properties(recovery_mail PROPERTIES LABELS "play;sanitized" TIMEOUT 300)
