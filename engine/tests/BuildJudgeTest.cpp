// The judge that rebuilds only what decides the verdict on the minimums
// gives the whole build's verdict: the same failed-minimum rows, and the
// same "judged or not" where a lock over a maximum, locks that clash or a
// rule stop the build before the search. Walked as the roster's take-back
// uses it, with one judge over one event whose members come and go (its map
// marked again for a group that changed, its counters renewed, a group's
// part of the map taken back when its members come back), each verdict set
// against the whole build with the fill off on a fresh copy of the event
// as it then stands.
#include "engine/BuildJudge.h"

#include "engine/BuildEngine.h"
#include "engine/BuildReports.h"
#include "framework/MessageBox.h"
#include "generators/RosterGenerator.h"
#include "model/EventDoc.h"
#include "model/Group.h"
#include "model/Participant.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// evetool's `generate --seed=N --groups=30 --participants=60 --days=3
// --venues=4 --slots=6 --day-rules=2 --venue-rules=2`, the events of the
// roster's take-back tests, with the share of placements locked and of
// participants away a morning (twice this percent) as asked.
std::unique_ptr<EventDoc> Generate(std::uint32_t u_seed, int i_locks, int i_unavailable)
{
    benchevent::RosterOptions options;
    std::vector<std::string> v_args{"generate",     "--seed=" + std::to_string(u_seed),
                                    "--groups=30",  "--participants=60",
                                    "--days=3",     "--venues=4",
                                    "--slots=6",    "--day-rules=2",
                                    "--venue-rules=2", "--locks=" + std::to_string(i_locks),
                                    "--unavailable=" + std::to_string(i_unavailable)};
    std::vector<char*> v_argv;
    for (std::string& s_arg : v_args)
        v_argv.push_back(s_arg.data());
    std::string s_error;
    EXPECT_TRUE(benchevent::ParseRosterOptions(static_cast<int>(v_argv.size()), v_argv.data(), options, s_error))
        << s_error;
    return benchevent::GenerateRosterEvent(options);
}

std::string Texts(const BuildJudge::Verdict& verdict)
{
    std::string s = verdict.bJudged ? "judged" : "not judged";
    for (const FailedMinItem& row : verdict.vRows)
        s += "\n  " + row.sGroup + ", " + row.sWhere + ", " + std::to_string(row.uMinimum) + ", "
            + std::to_string(row.uActual);
    return s;
}

std::vector<std::string> BoxTexts(const ScriptedMessageBox& boxes)
{
    std::vector<std::string> v_texts;
    for (const ScriptedMessageBox::Shown& shown : boxes.Boxes())
        v_texts.push_back(shown.sText);
    return v_texts;
}

// The whole build's verdict on a copy of the event as it stands, made
// through the file as the take-back makes its copy, and the boxes shown.
std::pair<BuildJudge::Verdict, std::vector<std::string>> ByBuild(EventDoc& doc)
{
    const ScriptedMessageBox boxes;
    std::unique_ptr<EventDoc> p_copy = doc.MakeTrialCopy();
    const BuildJudge::Verdict verdict = BuildJudge::JudgeByBuild(p_copy.get(), p_copy->GetTimetable());
    return {verdict, BoxTexts(boxes)};
}

struct JudgeCase {
    std::uint32_t uSeed;
    // The share of the placements locked, and half the share of the
    // participants away a morning (percent): a group is available where
    // its members are, and its part of the build map is theirs.
    int iLocks;
    int iUnavailable;
    // Every other participant may have one placement a day.
    bool bMaximums;
};

} // namespace

TEST(BuildJudge, GivesTheWholeBuildsVerdictAsMembersComeAndGo)
{
    const JudgeCase a_cases[] = {{2, 50, 10, false},  {3, 50, 100, false}, {5, 50, 100, false},
                                 {7, 80, 100, false}, {14, 80, 60, false}, {19, 30, 100, false},
                                 {2, 50, 100, true},  {11, 80, 100, true}};
    int n_rows = 0, n_held = 0, n_stopped = 0, n_put_back = 0;
    for (const JudgeCase& c : a_cases) {
        SCOPED_TRACE("seed " + std::to_string(c.uSeed) + ", locks " + std::to_string(c.iLocks) + ", away "
                     + std::to_string(c.iUnavailable)
                     + (c.bMaximums ? ", member maximums" : ""));
        std::unique_ptr<EventDoc> p_doc = Generate(c.uSeed, c.iLocks, c.iUnavailable);
        EventDoc& doc = *p_doc;
        ParticipantList& parts = doc.GetParticipants();
        for (int p = 0; c.bMaximums && p < parts.GetNumParticipants(); p += 2) {
            if (!parts[p].GetUseVenueLimits())
                parts[p].SetDayLimits(SchedLim(SchedLim::e_range, 0, 0, 1));
        }
        // Only the locks stay, as after a roster.
        doc.RebuildTimetable();
        ASSERT_NE(doc.GetTimetable(), nullptr);
        GroupList& groups = doc.GetGroups();
        ASSERT_GT(groups.GetNumGroups(), 0);

        BuildJudge judge(&doc, doc.GetTimetable());
        const auto agree = [&](const std::string& s_step) {
            SCOPED_TRACE(s_step);
            std::pair<BuildJudge::Verdict, std::vector<std::string>> by_build = ByBuild(doc);
            const ScriptedMessageBox boxes;
            const BuildJudge::Verdict verdict = judge.Judge();
            EXPECT_EQ(Texts(verdict), Texts(by_build.first));
            EXPECT_EQ(BoxTexts(boxes), by_build.second) << "the judge stops where the build stops";
            n_rows += verdict.bJudged && !verdict.vRows.empty() ? 1 : 0;
            n_held += verdict.bJudged && verdict.vRows.empty() ? 1 : 0;
            n_stopped += verdict.bJudged ? 0 : 1;
        };
        agree("as generated");

        // Members come and go, as the roster gives them and the take-back
        // takes them; each change is undone again later, last first, so
        // that every group comes back to members it had before.
        std::mt19937 random(c.uSeed);
        std::vector<std::pair<int, GroupMembers>> v_undo;
        for (int i_step = 0; i_step < 10; ++i_step) {
            const int g = static_cast<int>(random() % static_cast<std::uint32_t>(groups.GetNumGroups()));
            const int p = static_cast<int>(random() % static_cast<std::uint32_t>(parts.GetNumParticipants()));
            GroupMembers& members = groups[g].GetMembers();
            v_undo.emplace_back(g, members);
            const LONG l_key = parts[p].GetKey();
            const int i_member = members.Find(l_key);
            std::string s_step;
            if (i_member >= 0 && random() % 2 == 0) {
                members.RemoveAt(i_member);
                s_step = "out of ";
            } else {
                // A member taken out of one group and given another, or
                // given one more.
                if (i_member >= 0)
                    members.RemoveAt(i_member);
                const int g_to = (g + 1 + static_cast<int>(random() % 3)) % groups.GetNumGroups();
                v_undo.emplace_back(g_to, groups[g_to].GetMembers());
                if (!groups[g_to].GetMembers().HasMember(l_key))
                    groups[g_to].GetMembers().SetMember(l_key, "", TRUE);
                groups[g_to].InvalidateAvailabilityCache();
                judge.MembersChanged(g_to);
                s_step = "into " + groups[g_to].GetName() + " from ";
            }
            groups[g].InvalidateAvailabilityCache();
            judge.MembersChanged(g);
            agree("step " + std::to_string(i_step) + ": " + parts[p].GetFullName() + " " + s_step + groups[g].GetName());
        }
        while (!v_undo.empty()) {
            const int g = v_undo.back().first;
            groups[g].GetMembers() = v_undo.back().second;
            groups[g].InvalidateAvailabilityCache();
            judge.MembersChanged(g);
            v_undo.pop_back();
            ++n_put_back;
            if (v_undo.size() % 3 == 0)
                agree("put back " + groups[g].GetName() + ", " + std::to_string(v_undo.size()) + " to go");
        }
        agree("every member back");
    }
    // The table reaches every kind of verdict.
    EXPECT_GT(n_rows, 0) << "builds that fail a minimum";
    EXPECT_GT(n_held, 0) << "builds that meet every minimum";
    EXPECT_GT(n_stopped, 0) << "builds a lock or a rule stopped";
    EXPECT_GT(n_put_back, 0);
}
