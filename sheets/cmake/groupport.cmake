# The group pane's port to the group sheet.
list(APPEND SHEETS_UI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../GroupSheetPort.cpp)
# The group and participant panes in the program with the real sheets.
rvx_add_test(NAME sheets_pane_sheets_tests
  SOURCES tests/PaneSheetsWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX)
# Every editing sheet ended without an edit, over a generated event whose
# venue, group and participant carry every kind of field.
rvx_add_test(NAME sheets_unchanged_sheets_tests
  SOURCES tests/UnchangedSheetsWxTest.cpp
  LIBS rotavex_app rotavex_sheets bench_events WX)
# Enter in every in-place cell editor, with key presses through the X server
# under a window manager: it ends the edit, never the sheet.
rvx_add_test(NAME sheets_enter_in_cells_tests
  SOURCES tests/EnterInCellsWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
# Where the keyboard goes as sheets, wizards, dialogs and the print preview
# open and close over the main window, with real keys and clicks under a
# window manager.
rvx_add_test(NAME sheets_focus_tests
  SOURCES tests/FocusWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
add_dependencies(sheets_focus_tests sample_timetables)
target_compile_definitions(sheets_focus_tests PRIVATE
  ROTAVEX_SAMPLE_TIMETABLES="${CMAKE_BINARY_DIR}/share/rotavex/sample timetables")
