# The define-event wizard: its sheet, the first page, the three day pages
# and the timeslots page.
list(APPEND SHEETS_RULES_SOURCES DefineEventRules.cpp TimeslotsRules.cpp)
list(APPEND SHEETS_UI_SOURCES DefineEventSheet.cpp TimeslotsPage.cpp DayPages.cpp)
rvx_add_model_test(NAME sheets_define_event_tests
  SOURCES tests/DefineEventRulesTest.cpp tests/TimeslotsRulesTest.cpp LIBS rotavex_sheets_rules)
# (GTK 3: the description's lines read as the toolkit lays them out.)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
rvx_add_test(NAME sheets_define_event_wx_tests SOURCES tests/DefineEventWxTest.cpp
  LIBS rotavex_app rotavex_sheets PkgConfig::GTK3 WX)
target_compile_definitions(sheets_define_event_wx_tests PRIVATE ROTAVEX_EVENTS_DIR="${PROJECT_SOURCE_DIR}/tests/data/events")
# The wizard ended without an edit over events whose days differ in every
# way the timeslots page knows, and typing on such days.
rvx_add_test(NAME sheets_define_event_unchanged_tests SOURCES tests/DefineEventUnchangedWxTest.cpp
  LIBS rotavex_app rotavex_sheets bench_events WX)
# Locks after the days change, the walk of Define event with real clicks
# through the X server under a window manager.
rvx_add_test(NAME sheets_define_event_locks_tests SOURCES tests/DayLocksWxTest.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
target_compile_definitions(sheets_define_event_locks_tests PRIVATE ROTAVEX_EVENTS_DIR="${PROJECT_SOURCE_DIR}/tests/data/events")
# Every sheet's and wizard's labels show their whole texts with the
# desktop's text 1.5 times larger, as they open and made larger, on a
# 1366 x 768 screen and on a 1024 x 600 one (where the pages scroll).
rvx_add_test(NAME sheets_texts_tests
  SOURCES tests/SheetTextsWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets PkgConfig::GTK3 WX WM
  ENV ROTAVEX_TEST_SCREEN=1366x768x24 GDK_DPI_SCALE=1.5)
add_test(NAME sheets_texts_small_screen_tests
  COMMAND ${PROJECT_SOURCE_DIR}/testsupport/run-on-display --wm $<TARGET_FILE:sheets_texts_tests> --gtest_brief=1)
set_tests_properties(sheets_texts_small_screen_tests PROPERTIES LABELS display TIMEOUT 300 ENVIRONMENT
  "ROTAVEX_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/tests/data;ROTAVEX_TEST_SCREEN=1024x600x24;GDK_DPI_SCALE=1.5")
# The calendar's keys at its first and last days, and "24:00" typed as the
# end of the day, with real keys and clicks under a window manager.
rvx_add_test(NAME sheets_define_event_keys_tests
  SOURCES tests/DefineEventKeysWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
