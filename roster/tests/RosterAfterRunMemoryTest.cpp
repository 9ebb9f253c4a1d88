// What follows a roster run on a large event (generated events of 1,200
// groups and 12,000 participants, and of 500 and 5,000, their timetables
// half locked) takes the process's peak no higher than the run did: the
// change routine, the recount and the timetable's check, headless and at
// the end of the dialog's run, stay within what the run itself took. The
// build map of a check, a flag record per group, venue and day, is larger
// than the run's counters here; it is made only when the minimums pass,
// and with only the locks left they do not. The run's counters are made on
// the worker thread and the check's on this one: the run's must go back to
// the system, or the check's come on top of them (the smaller event's
// counters are too few to go back as they are freed). At the dialog's end
// the take-back may judge the run by a rebuild on a copy of the event
// (RosterAfterRun.h): where it did, what follows the run is a build's
// memory beside the copy, and no more.
#include "roster/tests/PresenterHarness.h"

#include "framework/MessageBox.h"
#include "engine/TTMap.h"
#include "generators/HeadlessBuild.h"
#include "generators/ProcessFigures.h"
#include "generators/RosterGenerator.h"
#include "generators/RosterRunner.h"
#include "generators/SampleEvents.h"
#include "model/EventDoc.h"
#include "model/FreedMemory.h"
#include "model/ShellPorts.h"
#include "roster/RosterAfterRun.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rostertest;

namespace {

constexpr long kMiB = 1024;
// What the allocator may keep or take beside the run's memory: a few
// pages, far below the map's tens of megabytes.
constexpr long kSlack = 8 * kMiB;

struct LargeEvent {
    int nGroups;
    int nParticipants;
    std::uint32_t uSeed;

    std::vector<std::uint8_t> Make() const
    {
        sampleevents::ResetKeyCounters();
        benchevent::RosterOptions options;
        options.Event.nGroups = nGroups;
        options.Event.nParticipants = nParticipants;
        options.Event.uSeed = uSeed;
        return benchevent::GenerateRosterEvent(options)->WriteEventFile();
    }
};

// What the allocator keeps freed from an earlier part goes back first, so
// that each part starts as in a process of its own: kept, it could serve
// what follows the run, which then looked cheaper than it is.
void StartClean() { ReturnFreedMemory(); }

// The process's peak resident size while f runs (0 where the peak cannot
// be reset).
template <class F>
long PeakDuring(F f)
{
    const bool b_reset = ResetPeak();
    f();
    return b_reset ? StatusKib("VmHWM") : 0;
}

} // namespace

TEST(RosterAfterRunMemory, TheEndOfARunNeedsNoMoreThanTheRun)
{
    if (!kResidentSizeFollowsFrees)
        GTEST_SKIP() << "the resident size does not follow frees under AddressSanitizer";
    const ScriptedMessageBox boxes;
    const ScriptedViews views;
    for (const LargeEvent& event : {LargeEvent{1200, 12000, 3}, LargeEvent{500, 5000, 4}}) {
        SCOPED_TRACE(std::to_string(event.nGroups) + " groups");
        const std::vector<std::uint8_t> v_event = event.Make();
        // The map alone: a flag record per group, venue and day.
        const long l_map_kib = static_cast<long>(event.nGroups) * 40 * 60 * 24 / 1024;
        {
            SCOPED_TRACE("headless");
            StartClean();
            EventDoc doc;
            doc.ReadEventFile(v_event);
            const long l_start = StatusKib("VmRSS");
            benchroster::RosterResult result;
            const long l_run = PeakDuring([&] { result = benchroster::RunRoster(doc); });
            ASSERT_TRUE(result.bModified);
            BOOL b_valid = TRUE;
            const long l_after = PeakDuring([&] {
                RosterAfterRun::ChangeGroups(doc);
                b_valid = RosterAfterRun::CheckTimetable(doc, RosterAfterRun::Tell::e_quiet);
            });
            EXPECT_FALSE(b_valid) << "only the locks are left";
            if (l_run > 0) {
                EXPECT_LE(l_after, l_run + kSlack)
                    << "run " << l_run / kMiB << " MiB, after it " << l_after / kMiB << " MiB";
                EXPECT_LT(l_after, l_start + l_map_kib) << "no map";
            }
        }
        {
            SCOPED_TRACE("in the dialog");
            // A build of the event with the fill off, as the take-back's
            // judge builds it, beside the event.
            StartClean();
            long l_build = 0;
            {
                EventDoc built;
                built.ReadEventFile(v_event);
                benchbuild::BuildScript script;
                script.bFill = false;
                l_build = PeakDuring([&] { benchbuild::RunBuild(built, script); });
            }
            StartClean();
            EventDoc doc;
            doc.ReadEventFile(v_event);
            const long l_start = StatusKib("VmRSS");
            Harness h(doc);
            const long l_run = PeakDuring([&] {
                h.Presenter.OnRoster();
                h.WaitForEnd();
            });
            const std::uint64_t n_maps = TTMap::GetMapsMade();
            const long l_after = PeakDuring([&] { h.Pump(); });
            ASSERT_FALSE(h.Presenter.IsRunning());
            EXPECT_TRUE(doc.IsModified());
            EXPECT_FALSE(doc.GetTimetable()->IsValid());
            if (l_run > 0 && TTMap::GetMapsMade() > n_maps) {
                // The copy is the event once more: no more than it took
                // when it was opened.
                EXPECT_LE(l_after, l_build + l_start + kSlack) << "a build " << l_build / kMiB << " MiB, after the run "
                                                              << l_after / kMiB << " MiB";
            } else if (l_run > 0) {
                EXPECT_LE(l_after, l_run + kSlack)
                    << "run " << l_run / kMiB << " MiB, after it " << l_after / kMiB << " MiB";
                EXPECT_LT(l_after, l_start + l_map_kib) << "no map";
            }
        }
    }
}
