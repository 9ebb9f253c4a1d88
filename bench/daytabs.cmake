# The day tabs of the timetable turned by a held arrow key on a generated
# event of 60 days in the program's window, under a display: the catch-up
# after the last key and the processor time per turn.
add_executable(day_tabs_bench DayTabsBench.cpp)
target_link_libraries(day_tabs_bench PRIVATE rotavex_views rotavex_shell bench_events)
rvx_use_wx(day_tabs_bench)
