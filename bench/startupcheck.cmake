# The start-up check of the required libraries, once a process: the
# processor time of the process and of the programs it started.
add_executable(startup_check_bench StartupCheckBench.cpp)
target_link_libraries(startup_check_bench PRIVATE rotavex_shell)
rvx_use_wx(startup_check_bench)
