# What every sheet shares: the typed-text rule.
rvx_add_model_test(NAME sheets_rules_tests SOURCES tests/SheetRulesTest.cpp LIBS rotavex_sheets_rules)

# Stored values beyond what the sheets' boxes take, kept by an OK that
# changed nothing.
rvx_add_test(NAME sheets_stored_values_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/../tests/StoredValuesWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_sheets WX)
# Every sheet and Define event by the keyboard alone, with key presses
# through the X server under a window manager: each access key once and
# reaching its control, Tab round every control, Escape in a timeslot grid
# the grid's.
rvx_add_test(NAME sheets_access_keys_tests
  SOURCES tests/AccessKeysWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
# The pages of every sheet by keys, with key presses through the X server
# under a window manager: Ctrl+PgDn, Ctrl+PgUp, Ctrl+Tab and Ctrl+Shift+Tab
# from every kind of control, and Tab round to the tab strip.
rvx_add_test(NAME sheets_page_keys_tests
  SOURCES tests/PageKeysWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
# A real click on the main window beside the print preview, a venue's sheet
# and a message box, then Escape: the window that holds the main window
# takes it.
rvx_add_test(NAME sheets_held_main_window_tests
  SOURCES tests/HeldMainWindowWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets PkgConfig::GTK3 WX WM)
# Text a sheet refuses, under a window manager with real keys, clicks and
# clipboard: a character an event file cannot keep refused as it is typed or
# pasted into a text, cell or combo box, anything but digits into a number
# box, and the keyboard in the field after any refusal.
rvx_add_test(NAME sheets_refused_text_tests
  SOURCES tests/RefusedTextWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
# Such a character pasted, dropped and typed in turns into the boxes of many
# lines and the name boxes of the group and participant sheets: refused each
# time, the program going on.
rvx_add_test(NAME sheets_refused_pastes_tests
  SOURCES tests/RefusedPastesWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
# The pastes and drops come from another program, a child of the test (it
# needs the system's python3 with the toolkit's bindings: scripts/setup).
foreach(refusal_test sheets_refused_text_tests sheets_refused_pastes_tests)
  target_compile_definitions(${refusal_test} PRIVATE
    ROTAVEX_CLIPBOARD_PROGRAM="${PROJECT_SOURCE_DIR}/testsupport/ui/clipboard-owner-program.py"
    ROTAVEX_DRAG_SOURCE_PROGRAM="${PROJECT_SOURCE_DIR}/testsupport/ui/drag-source-program.py")
endforeach()
