# A long day's use in one process: each loop of the program's use (open and
# close, a group's sheet, the print preview, the HTML export, a build with
# Check and Roster) repeated in the program's window under a display, with
# the live bytes and the time of each turn (bench/MemoryLoopsBench.cpp).
add_executable(memory_loops_bench MemoryLoopsBench.cpp)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
target_link_libraries(memory_loops_bench PRIVATE rotavex_app rotavex_views rotavex_sheets rotavex_shell bench_events
  PkgConfig::GTK3)
rvx_use_wx(memory_loops_bench)
add_dependencies(memory_loops_bench sample_timetables)
target_compile_definitions(memory_loops_bench PRIVATE
  ROTAVEX_SAMPLE_TIMETABLES="${CMAKE_BINARY_DIR}/share/rotavex/sample timetables")

# The same loops turned a few times each in one process: the later turns
# keep no more than a small slack a turn. The toolkit's own small blocks
# go straight back to the allocator when freed (G_SLICE), rather than
# wait in its caches for a quarter of a minute, so what a turn holds does
# not hang on the machine's pace; the desktop's settings, which the file
# chooser writes as it is used, are kept in memory, as the test's display
# has no desktop session to store them and the toolkit's every attempt to
# reach one fails and says so.
rvx_add_test(NAME bench_day_in_one_process_tests SOURCES tests/DayInOneProcessWxTest.cpp
  LIBS rotavex_app rotavex_views rotavex_sheets rotavex_shell PkgConfig::GTK3 WX WM
  ENV G_SLICE=always-malloc GSETTINGS_BACKEND=memory COST 120)
add_dependencies(bench_day_in_one_process_tests sample_timetables)
target_compile_definitions(bench_day_in_one_process_tests PRIVATE
  ROTAVEX_SAMPLE_TIMETABLES="${CMAKE_BINARY_DIR}/share/rotavex/sample timetables")
# The times are for a machine whose every core two other programs keep
# busy, where these turns take three times as long as on a calm one (the
# six sheets' twenty turns about ten minutes): they end a test that hangs,
# and do not judge its pace.
rvx_split_test(bench_day_in_one_process_tests sheets FILTER "*OpenWithTheGroupSheet*:*SixSheets*" WM TIMEOUT 1500
  COST 250)
rvx_split_test(bench_day_in_one_process_tests whole_day FILTER "*EveryRoad*" WM TIMEOUT 2400 COST 320)
