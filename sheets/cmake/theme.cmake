# The program's lists and painted controls, sheets and panes, read back from
# the display under the light, dark and both high-contrast themes, in the
# program under a window manager.
rvx_add_test(NAME sheets_theme_tests
  SOURCES tests/ThemeContrastWxTest.cpp ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp
  LIBS rotavex_app rotavex_sheets WX WM)
rvx_add_theme_runs(sheets_theme_tests WM)
