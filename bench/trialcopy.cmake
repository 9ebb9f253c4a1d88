# The roster take-back's trial copy of the event and the build's tables
# over it (bench/TrialCopyBench.cpp).
add_executable(trial_copy_bench TrialCopyBench.cpp)
target_link_libraries(trial_copy_bench PRIVATE bench_events engine model)
