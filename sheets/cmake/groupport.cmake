# The group pane's port to the group sheet.
list(APPEND SHEETS_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../GroupSheetPort.cpp)
# The group and participant panes in the program with the real sheets.
rvx_add_test(NAME sheets_pane_sheets_tests
  SOURCES tests/PaneSheetsWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX)
# Every editing sheet ended without an edit, over a generated event whose
# venue, group and participant carry every kind of field.
# The walk of every shape of each pane runs as a test of its own beside the
# rest: together they took the longest of all, past the time limit on a
# busy machine. Each part is still long (some two minutes on an idle
# machine), so each has twice the limit.
rvx_add_test(NAME sheets_unchanged_sheets_tests
  SOURCES tests/UnchangedSheetsWxTest.cpp
  LIBS rotavex_app rotavex_sheets bench_events WX)
rvx_split_test(sheets_unchanged_sheets_tests shapes FILTER "Panes/*" TIMEOUT 600)
# Enter in every in-place cell editor, with key presses through the X server
# under a window manager: it ends the edit, never the sheet.
rvx_add_test(NAME sheets_enter_in_cells_tests
  SOURCES tests/EnterInCellsWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
# Every cell of every in-place editing list reached, opened and given a
# value by keys alone (Left, Right, Enter, F2, Tab, Shift+Tab), with key
# presses through the X server under a window manager.
rvx_add_test(NAME sheets_edit_list_keys_tests
  SOURCES tests/EditListKeysWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
# The program's own Ctrl keys on a Russian user's layouts (setxkbmap ru,us):
# by the key's place, with key presses through the X server under a window
# manager.
rvx_add_test(NAME sheets_layout_keys_tests
  SOURCES tests/LayoutKeysWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
# The current cell's frame, read back from the display under the light, dark
# and both high-contrast themes.
rvx_add_test(NAME sheets_edit_list_frame_tests
  SOURCES tests/EditListFrameWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
rvx_add_theme_runs(sheets_edit_list_frame_tests WM)
# Every box that takes a whole number, typed and pasted into with key presses
# through the X server under a window manager: what is no digit is refused
# with the bell.
rvx_add_test(NAME sheets_number_boxes_tests
  SOURCES tests/NumberBoxesWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
# A sheet's or wizard's own buttons pressed while a cell edit is open, with
# real clicks and keys under a window manager: the edit is ended first (or
# dropped by Cancel), the button acts once.
rvx_add_test(NAME sheets_buttons_end_cell_edits_tests
  SOURCES tests/ButtonsEndCellEditsWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
# A character an event file cannot keep, typed or pasted into every kind of
# cell edit box and a text field, with the toolkit's message boxes answered
# by real keys under a window manager: one message naming it, the edit goes
# on.
rvx_add_test(NAME sheets_unkeepable_characters_tests
  SOURCES tests/UnkeepableCharactersWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
# Every resizable sheet and wizard at the size it opens at and shown
# larger, under a window manager: each page lays its controls out from its
# own design for the room it has.
rvx_add_test(NAME sheets_sheet_sizes_tests
  SOURCES tests/SheetSizesWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
# The same sheets on a 1024 x 600 screen with the desktop's text 1.5 times
# larger: each opens inside the screen, and every control of every page can
# be reached.
rvx_add_test(NAME sheets_small_screen_tests
  SOURCES tests/SmallScreenSheetsWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM
  ENV ROTAVEX_TEST_SCREEN=1024x600x24 GDK_DPI_SCALE=1.5)
# Where the keyboard goes as sheets, wizards, dialogs and the print preview
# open and close over the main window, with real keys and clicks under a
# window manager.
rvx_add_test(NAME sheets_focus_tests
  SOURCES tests/FocusWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
add_dependencies(sheets_focus_tests sample_timetables)
target_compile_definitions(sheets_focus_tests PRIVATE
  ROTAVEX_SAMPLE_TIMETABLES="${CMAKE_BINARY_DIR}/share/rotavex/sample timetables")
# Where the keyboard goes when a button that has it greys, an editing list
# given the keys with a current row, and Enter on a pane's row, with real
# keys under a window manager.
rvx_add_test(NAME sheets_keyboard_kept_tests
  SOURCES tests/KeyboardKeptWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
# Enter pressed again and again on a row of each pane, beside busy loops,
# with real keys under a window manager: one sheet up at a time, its edit
# stored.
rvx_add_test(NAME sheets_one_sheet_at_a_time_tests
  SOURCES tests/OneSheetAtATimeWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets PkgConfig::GTK3 WX WM)
