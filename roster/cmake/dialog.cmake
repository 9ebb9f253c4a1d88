# The "Roster participants" dialog without its window: the presenter the
# program's dialog applies, with its tests over small and generated events.
list(APPEND ROSTER_SOURCES RosterCtrlPresenter.cpp)
rvx_add_model_test(NAME roster_dialog_tests
  SOURCES tests/RosterBed.cpp tests/RosterCtrlPresenterTest.cpp tests/RosterLockRulesTest.cpp
          tests/RosterAgainTest.cpp tests/RosterRoomTest.cpp tests/RosterTakeBackTest.cpp tests/MaximumJudge.cpp
          ${PROJECT_SOURCE_DIR}/testsupport/EventBuilder.cpp ${PROJECT_SOURCE_DIR}/generators/SampleEvents.cpp
  LIBS roster bench_events bench_build bench_roster)
# What follows a run on a large event within the run's own memory, headless
# and at the dialog's end: a process of its own, so that its peak is its.
rvx_add_model_test(NAME roster_after_run_memory_tests
  SOURCES tests/RosterAfterRunMemoryTest.cpp ${PROJECT_SOURCE_DIR}/generators/SampleEvents.cpp
  LIBS roster bench_events bench_build bench_roster)
