// The build judges a roster: where memberships the roster gave close a
// group's last places together (each alone leaves the group room, which is
// all the room a participant's maximums keep can see), the roster takes
// back the latest of them until the build after it meets the minimums the
// build before it met, and its report names what went. Judged by the road
// the user takes: built with the fill off, rostered (headless and in the
// dialog), built again.
#include "roster/tests/PresenterHarness.h"
#include "roster/tests/RosterBed.h"

#include "framework/MessageBox.h"
#include "generators/HeadlessBuild.h"
#include "generators/RosterGenerator.h"
#include "generators/RosterRunner.h"
#include "generators/TimetableChecker.h"
#include "model/General.h"
#include "model/ShellPorts.h"
#include "roster/RosterEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace rostertest;

namespace {

SchedLim Limits(UINT u_min, UINT u_max) { return SchedLim(SchedLim::e_range, 0, u_min, u_max); }

// The build of the timetable as the user makes it after a roster, with the
// fill off, and the minimum report's rows when it fails.
struct Built {
    std::string sResult;
    std::vector<FailedMinItem> vRows;
};

Built Rebuild(EventDoc& doc)
{
    benchbuild::BuildScript script;
    script.bFill = false;
    const benchbuild::BuildFigures figures = benchbuild::RunBuild(doc, script);
    return Built{figures.sResult, figures.vMinimumRows};
}

std::vector<std::string> RowTexts(const std::vector<FailedMinItem>& v_rows)
{
    std::vector<std::string> v_texts;
    for (const FailedMinItem& row : v_rows)
        v_texts.push_back(row.sGroup + ", " + row.sWhere + ", " + std::to_string(row.uMinimum) + ", "
                          + std::to_string(row.uActual));
    return v_texts;
}

// Every row of the rebuild after the roster stood in the rebuild before
// it, with no fewer placements.
bool NoNewRow(const std::vector<FailedMinItem>& v_before, const std::vector<FailedMinItem>& v_after)
{
    return std::all_of(v_after.begin(), v_after.end(), [&](const FailedMinItem& row) {
        return std::any_of(v_before.begin(), v_before.end(), [&](const FailedMinItem& old) {
            return old.sGroup == row.sGroup && old.sWhere == row.sWhere && old.uActual <= row.uActual;
        });
    });
}

// Three days of two slots in one hall. Theory needs two placements, one a
// day at most, and is locked on the third day; its members Amy and Ben may
// each have one placement a day. The Band is locked on the first day, the
// Choir on the second; Amy's one roster style is the Band's, Ben's the
// Choir's. Each membership alone leaves Theory a day; the two together
// take both.
std::vector<std::uint8_t> MakeTheory()
{
    testevent::EventBuilder event;
    event.Days({"Fri", "Sat", "Sun"}).Slots(-1, {"09:00-10:00", "10:00-11:00"}).Style("Band").Style("Choir").Venue("Hall");
    const auto one_placement = [](Group& g) {
        g.SetEventLimits(Limits(1, 1));
        g.SetDayLimits(Limits(0, 1));
    };
    event.Group("Theory", [](Group& g) {
             g.SetEventLimits(Limits(2, 2));
             g.SetDayLimits(Limits(0, 1));
         })
        .Group("Band", one_placement)
        .Group("Choir", one_placement)
        .GroupStyles("Band", {"Band"})
        .GroupStyles("Choir", {"Choir"});
    for (const auto& [p_name, p_style] : {std::pair{"Amy Hart", "Band"}, std::pair{"Ben Cole", "Choir"}}) {
        event.Participant(p_name, Styles(event, {{p_style, 1}}, false));
        Participant& part = event.GetParticipant(p_name);
        part.SetEventLimits(Limits(0, 9));
        part.SetDayLimits(Limits(0, 1));
        event.Member("Theory", p_name);
    }
    event.Timetable()
        .Place(0, "Hall", "09:00", "Band", true)
        .Place(1, "Hall", "09:00", "Choir", true)
        .Place(2, "Hall", "09:00", "Theory", true);
    return event.Doc().WriteEventFile();
}

} // namespace

// The two-member shape, headless and in the dialog: the roster gives Ben
// the Choir and then Amy the Band (neither's styles are ordered, so the
// retries place them, the last of the list first), which the build after
// it cannot meet Theory's minimum around; the latest, Amy's Band, goes
// again, the report names it, and the build after the roster builds.
TEST(RosterTakeBack, TwoMembersWhoseLimitsTogetherCloseAGroupsLastDay)
{
    const ScriptedMessageBox boxes;
    const ScriptedViews views;
    const std::vector<std::uint8_t> v_event = MakeTheory();
    {
        EventDoc before;
        before.ReadEventFile(v_event);
        ASSERT_EQ(Rebuild(before).sResult, "built");
    }
    const std::string s_message = FormatMessageId2(IDS_ROSTER_TAKEN_BACK, "Band", "Theory");

    EventDoc headless;
    headless.ReadEventFile(v_event);
    const benchroster::RosterResult result = benchroster::RunRosterCommand(headless);
    EXPECT_EQ(RosteredGroups(headless, "Amy Hart"), std::vector<std::string>{});
    EXPECT_EQ(RosteredGroups(headless, "Ben Cole"), std::vector<std::string>{"Choir"});
    EXPECT_EQ(result.vTakenBack, (std::vector<std::vector<std::string>>{{"Amy Hart", "Band", s_message}}));
    EXPECT_EQ(result.nBelowMinimum, 1u) << "Amy is left without her style, and the report says so too";

    EventDoc window;
    window.ReadEventFile(v_event);
    {
        const RecordingRosterReports reports;
        Harness h(window);
        h.Presenter.OnRoster();
        h.Pump();
        ASSERT_FALSE(h.Presenter.HasFailure());
        EXPECT_EQ(h.Presenter.GetText(RosterCtrlPresenter::IDC_MESSAGE),
                  LoadResString(RosterCtrlPresenter::IDS_ROSTER_COMPLETE_ERRORS, ""));
        h.Presenter.OnViewErrors();
        ASSERT_EQ(reports.Tables().size(), 1u);
        const std::vector<std::vector<std::string>>& v_rows = reports.Tables()[0].vRows;
        EXPECT_NE(std::find(v_rows.begin(), v_rows.end(), std::vector<std::string>{"Amy Hart", "Band", s_message}),
                  v_rows.end());
    }
    EXPECT_EQ(benchroster::MembershipHash(window), result.sHash) << "the dialog takes back what the tool does";

    for (EventDoc* p_rostered : {&headless, &window}) {
        SCOPED_TRACE(p_rostered == &headless ? "headless" : "in the dialog");
        const std::vector<testcheck::LockedCell> v_locks = testcheck::TimetableChecker::TakeLocks(*p_rostered);
        const Built rebuilt = Rebuild(*p_rostered);
        EXPECT_EQ(rebuilt.sResult, "built") << ::testing::PrintToString(RowTexts(rebuilt.vRows));
        EXPECT_EQ(testcheck::TimetableChecker(*p_rostered).CheckAll(v_locks), std::vector<std::string>{});
    }
}

namespace {

// evetool's `generate --seed=N --groups=30 --participants=60 --days=3
// --venues=4 --slots=6 --day-rules=2 --venue-rules=2`.
std::vector<std::uint8_t> Generate(std::uint32_t u_seed)
{
    benchevent::RosterOptions options;
    std::vector<std::string> v_args{"generate",     "--seed=" + std::to_string(u_seed),
                                    "--groups=30",  "--participants=60",
                                    "--days=3",     "--venues=4",
                                    "--slots=6",    "--day-rules=2",
                                    "--venue-rules=2"};
    std::vector<char*> v_argv;
    for (std::string& s_arg : v_args)
        v_argv.push_back(s_arg.data());
    std::string s_error;
    EXPECT_TRUE(benchevent::ParseRosterOptions(static_cast<int>(v_argv.size()), v_argv.data(), options, s_error))
        << s_error;
    return benchevent::GenerateRosterEvent(options)->WriteEventFile();
}

// Member maximums added to a generated event: each participant may have
// on a day no more placements than its groups had on that day at most in
// the timetable built before the roster, and no more in all than there.
std::vector<std::uint8_t> WithMaximums(const std::vector<std::uint8_t>& v_event)
{
    EventDoc doc;
    doc.ReadEventFile(v_event);
    EventDoc built;
    built.ReadEventFile(v_event);
    Rebuild(built);
    const Timetable& timetable = *built.GetTimetable();
    std::map<LONG, std::vector<UINT>> m_days;
    for (int d = 0; d < timetable.GetNumDays(); ++d) {
        const Day& day = timetable.GetDay(d);
        for (int v = 0; v < day.GetNumVenues(); ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int s = 0; s < a_slots.GetSize(); ++s) {
                const int g = a_slots[s].GetGroup() < 0 ? -1 : built.GetGroups().FindByKey(a_slots[s].GetGroup());
                if (g < 0)
                    continue;
                const GroupMembers& members = built.GetGroups()[g].GetMembers();
                for (int m = 0; m < members.GetSize(); ++m) {
                    std::vector<UINT>& v_days = m_days[members[m].lParticipantKey];
                    v_days.resize(static_cast<std::size_t>(timetable.GetNumDays()), 0);
                    ++v_days[static_cast<std::size_t>(d)];
                }
            }
        }
    }
    ParticipantList& parts = doc.GetParticipants();
    for (int p = 0; p < parts.GetNumParticipants(); ++p) {
        Participant& part = parts[p];
        if (part.GetUseVenueLimits())
            continue;
        const std::vector<UINT>& v_days = m_days[part.GetKey()];
        UINT u_day = 1;
        UINT u_total = 0;
        for (const UINT n : v_days) {
            u_day = std::max(u_day, n);
            u_total += n;
        }
        part.SetDayLimits(Limits(0, u_day));
        part.SetEventLimits(Limits(0, std::max(u_total, u_day)));
    }
    return doc.WriteEventFile();
}

struct GeneratedCase {
    std::uint32_t uSeed;
    bool bMaximums;
};

} // namespace

// Generated events, with and without member maximums: one that builds
// before the roster builds after it, and one that failed before fails no
// row it did not fail (nor by more). What the roster took back, it names.
TEST(RosterTakeBack, GeneratedEventsBuildAfterTheRosterAsBefore)
{
    const ScriptedMessageBox boxes;
    const ScriptedViews views;
    const GeneratedCase a_cases[] = {{2, false},  {3, false},  {5, false},  {7, false}, {14, false},
                                     {19, false}, {1, false},  {4, false},  {2, true},  {3, true},
                                     {5, true},   {7, true},   {11, true},  {23, true}};
    int n_taken = 0;
    int n_failed_before = 0;
    for (const GeneratedCase& c : a_cases) {
        SCOPED_TRACE("seed " + std::to_string(c.uSeed) + (c.bMaximums ? " with member maximums" : ""));
        std::vector<std::uint8_t> v_event = Generate(c.uSeed);
        if (c.bMaximums)
            v_event = WithMaximums(v_event);
        EventDoc before;
        before.ReadEventFile(v_event);
        const Built built = Rebuild(before);
        ASSERT_TRUE(built.sResult == "built" || built.sResult == "minimums failed") << built.sResult;
        n_failed_before += built.sResult == "built" ? 0 : 1;

        EventDoc doc;
        doc.ReadEventFile(v_event);
        const benchroster::RosterResult result = benchroster::RunRosterCommand(doc);
        n_taken += static_cast<int>(result.vTakenBack.size());
        for (const std::vector<std::string>& v_row : result.vTakenBack) {
            ASSERT_EQ(v_row.size(), 3u);
            EXPECT_FALSE(v_row[0].empty()) << "the participant is named";
            EXPECT_EQ(v_row[2].rfind("The participant was taken out of group ", 0), 0u) << v_row[2];
        }
        const std::vector<testcheck::LockedCell> v_locks = testcheck::TimetableChecker::TakeLocks(doc);
        const Built rebuilt = Rebuild(doc);
        if (built.sResult == "built") {
            EXPECT_EQ(rebuilt.sResult, "built") << ::testing::PrintToString(RowTexts(rebuilt.vRows));
        }
        EXPECT_TRUE(NoNewRow(built.vRows, rebuilt.vRows))
            << "before: " << ::testing::PrintToString(RowTexts(built.vRows))
            << "\nafter: " << ::testing::PrintToString(RowTexts(rebuilt.vRows));
        EXPECT_EQ(testcheck::TimetableChecker(doc).CheckAll(v_locks), std::vector<std::string>{});
    }
    EXPECT_GT(n_taken, 0) << "the table walks rosters that took something back";
    EXPECT_GT(n_failed_before, 0) << "and events that failed before the roster";
}
