# A long day's use in one process: each loop of the program's use (open and
# close, a group's sheet, the print preview, the HTML export, a build with
# Check and Roster) repeated in the program's window under a display, with
# the live bytes and the time of each turn (bench/MemoryLoopsBench.cpp).
add_executable(memory_loops_bench MemoryLoopsBench.cpp)
target_link_libraries(memory_loops_bench PRIVATE rotavex_app rotavex_views rotavex_sheets rotavex_shell bench_events)
rvx_use_wx(memory_loops_bench)
add_dependencies(memory_loops_bench sample_timetables)
target_compile_definitions(memory_loops_bench PRIVATE
  ROTAVEX_SAMPLE_TIMETABLES="${CMAKE_BINARY_DIR}/share/rotavex/sample timetables")
