# The participant list's report on a large generated event, every column
# chosen, fitted and paginated as the preview does it (under a display).
add_executable(list_print_bench ListPrintBench.cpp)
target_link_libraries(list_print_bench PRIVATE rotavex_views rotavex_shell bench_events)
rvx_use_wx(list_print_bench)
