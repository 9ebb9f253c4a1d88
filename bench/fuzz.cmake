# The event file's fuzz target, built only in a fuzz build tree
# (ROTAVEX_FUZZ, see bench/fuzz-event-file). It takes the objects of the
# model, the build engine and the program's strings (every event that opens
# is checked as the check command checks it) and of the non-window parts of
# the class library and framework, as the fuzz tree compiled them for the
# tests, so that all of it carries the sanitizers and the coverage, no
# window code is built and nothing is compiled twice.
if(ROTAVEX_FUZZ)
  set(fuzz_sources FuzzEventFile.cpp $<TARGET_OBJECTS:model> $<TARGET_OBJECTS:engine> $<TARGET_OBJECTS:rotavex_res>)
  if(ROTAVEX_FUZZ STREQUAL "builtin")
    list(APPEND fuzz_sources FuzzDriver.cpp)
  endif()
  add_executable(fuzz_event_file ${fuzz_sources} $<TARGET_OBJECTS:zelkit_core> $<TARGET_OBJECTS:framework_core>)
  target_include_directories(fuzz_event_file PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(fuzz_event_file PRIVATE CURL::libcurl Threads::Threads ${CMAKE_DL_LIBS})
  if(ROTAVEX_FUZZ STREQUAL "libfuzzer")
    target_link_options(fuzz_event_file PRIVATE -fsanitize=fuzzer)
  endif()
endif()
