# The generator of the sample event files kept in tests/data/events/, and of
# the file-format tests' fixtures as files.
add_executable(make_sample_events MakeSampleEvents.cpp)
target_link_libraries(make_sample_events PRIVATE rvx_sample_events rvx_test_events bench_events)
target_compile_definitions(make_sample_events PRIVATE ROTAVEX_SAMPLE_EVENTS="${PROJECT_SOURCE_DIR}/tests/data/events")
