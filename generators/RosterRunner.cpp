/*
 * Drives one rostering run the way the dialog does and gathers its figures. RunRosterThen recounts
 * and starts RosterRun on its worker, with a TimingPort that stamps the pass posts. It polls the
 * port's end flag against the budget and cancels when the budget runs out, then joins, hands back
 * the pass state and rethrows any caught failure. It then reads the engine's errors and search
 * stats, lets an optional after-run step add records, recounts again and hashes the memberships.
 * RunRoster and RunRosterCommand both go through it, and MessageId folds error texts into string
 * ids so the counts have stable keys.
 */
#include "generators/RosterRunner.h"

#include "generators/ProcessFigures.h"

#include "model/EventDoc.h"
#include "model/General.h"
#include "model/ShellPorts.h"
#include "roster/RosterAfterRun.h"
#include "roster/RosterEngine.h"
#include "roster/RosterRun.h"

#include <atomic>
#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <set>
#include <thread>

namespace benchroster {

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the passes start and the run ends; called on the worker.
class TimingPort : public IRosterPostPort {
public:
    // Runs on the worker thread. Only bEnded is atomic, so the main thread polls that flag alone
    // while the run is going and reads the time points only after Join. A cancelled run and a
    // finished one both count as the end.
    void Post(const RosterPost& post) override
    {
        const Clock::time_point t_now = Clock::now();
        switch (post.iCode) {
        case ROSTER_POST_MINIMUM_PASS:
            tMinimum = t_now;
            break;
        case ROSTER_POST_MAXIMUM_PASS:
            tMaximum = t_now;
            bMaximum = true;
            break;
        case ROSTER_POST_CANCELLED:
        case ROSTER_POST_FINISHED:
            tEnd = t_now;
            bEnded.store(true);
            break;
        default:
            break;
        }
    }

    Clock::time_point tMinimum{};
    Clock::time_point tMaximum{};
    Clock::time_point tEnd{};
    // Set only when the maximum pass started; without it tMaximum keeps its default and the timing
    // figures use tEnd instead.
    bool bMaximum = false;
    std::atomic<bool> bEnded{false};
};

double Seconds(Clock::time_point t_from, Clock::time_point t_to)
{
    return std::chrono::duration<double>(t_to - t_from).count();
}

// Tallies the engine's current error list by MessageId, so texts that match one resource string
// share a key; called once before the recount and once after it, which gives the two maps.
std::map<std::string, int> CountErrors(const RosterEngine& engine)
{
    std::map<std::string, int> m_counts;
    const RosterEngine::ErrorRecord& errors = engine.GetErrors();
    for (int i = 0; i < errors.GetSize(); ++i)
        ++m_counts[MessageId(errors[i].sMessage)];
    return m_counts;
}

} // namespace

// Whole texts of the fixed ids are tried first. Then ids whose texts hold a % are matched on the
// part before the first %, since the message carries the filled-in value from there on. A message
// matching neither comes back unchanged, so an unknown error still gets its own count key.
std::string MessageId(const std::string& s_message)
{
    for (const UINT u_id : {5045u, 5047u, 5048u, 5049u, 5050u, 5051u, 5054u, 5058u}) {
        if (s_message == LoadResString(u_id, ""))
            return std::to_string(u_id);
    }
    struct Prefix {
        UINT uId;
        const char* pArg;
    };
    for (const Prefix prefix : {Prefix{5046, "0"}, Prefix{5052, "0"}, Prefix{5053, "0"}, Prefix{5059, "0"}}) {
        const std::string s_text = LoadResString(prefix.uId, "");
        // find gives npos when there is no %, and substr then takes the whole text; an empty head
        // is skipped because every message starts with the empty string.
        const std::string s_head = s_text.substr(0, s_text.find('%'));
        if (!s_head.empty() && s_message.rfind(s_head, 0) == 0)
            return std::to_string(prefix.uId);
    }
    return s_message;
}

std::string MembershipHash(const EventDoc& doc)
{
    // FNV-1a over the 32-bit values, little end first.
    std::uint64_t u_hash = 0xcbf29ce484222325ull;
    // Feeds the value one byte at a time, low byte first, so the hash does not depend on the
    // host's byte order.
    auto mix = [&u_hash](std::uint32_t u_value) {
        for (int i = 0; i < 4; ++i) {
            u_hash ^= (u_value >> (8 * i)) & 0xFF;
            u_hash *= 0x100000001b3ull;
        }
    };
    const GroupList& groups = doc.GetGroups();
    for (int g = 0; g < groups.GetNumGroups(); ++g) {
        const GroupMembers& members = groups[g].GetMembers();
        // Mixing in the member count before the members keeps group boundaries in the hash, so
        // moving a member from one group to the next changes it.
        mix(static_cast<std::uint32_t>(groups[g].GetKey()));
        mix(static_cast<std::uint32_t>(members.GetSize()));
        for (int m = 0; m < members.GetSize(); ++m) {
            mix(static_cast<std::uint32_t>(members[m].lParticipantKey));
            mix(members[m].bRostered ? 1u : 0u);
        }
    }
    // 16 hex digits plus the terminator; %016llx pads with zeros, so every hash has the same
    // width.
    char a_text[17];
    std::snprintf(a_text, sizeof a_text, "%016llx", static_cast<unsigned long long>(u_hash));
    return a_text;
}

namespace {

// RunRoster, with what follows the run before the recount (f_after_run,
// may be empty): the records it gives are added after the recount.
using AfterRun = std::function<std::vector<RosterEngine::Error>(RosterEngine& engine)>;

RosterResult RunRosterThen(EventDoc& doc, double d_budget_seconds, bool b_lone_maximum, const AfterRun& f_after_run)
{
    RosterResult result;
    RosterEngine engine(&doc);
    RosterStatus status;
    // Counts the starting state into status, which is handed to the run below.
    engine.Recount(TRUE, &status);

    TimingPort port;
    const Clock::time_point t_start = Clock::now();
    RosterRun run(engine, &status, &port);
    run.Start();
    // With no positive budget the loop is skipped and Join waits as long as the run takes.
    // Otherwise the main thread polls every 5 ms, so with a 2 s budget the cancel goes out within
    // about 5 ms after 2 s have passed, and bStopped records it.
    if (d_budget_seconds > 0) {
        while (!port.bEnded.load()) {
            if (Seconds(t_start, Clock::now()) > d_budget_seconds) {
                run.Cancel();
                result.bStopped = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    run.Join();
    // Taken right after Join, so dSeconds covers the whole run, any cancel included, but not
    // ReleaseRun or the recounts.
    const Clock::time_point t_end = Clock::now();
    // The pass state goes back as at the end of the dialog's run.
    RosterAfterRun::ReleaseRun(engine);
    // Rethrown only after ReleaseRun, so a failed run still hands its pass state back before the
    // exception leaves.
    run.RethrowFailure();

    result.dSeconds = Seconds(t_start, t_end);
    result.bRanMaximum = port.bMaximum;
    // Worked example: minimum pass at 0.2 s, maximum pass at 1.5 s and end at 3 s give 1.3 s and
    // 1.5 s. With no maximum pass, the minimum pass runs to the end: 2.8 s and 0.
    result.dMinimumSeconds = Seconds(port.tMinimum, port.bMaximum ? port.tMaximum : port.tEnd);
    result.dMaximumSeconds = port.bMaximum ? Seconds(port.tMaximum, port.tEnd) : 0;
    result.bModified = run.IsModified() != FALSE;
    // Read before the take-back and the recount change the error list.
    result.PassErrors = CountErrors(engine);
    const RosterEngine::SearchStats& stats = engine.GetSearchStats();
    result.nCommitted = stats.nCommitted;
    result.nRolledBack = stats.nRolledBack;
    result.nSearches = stats.nSearches;
    result.nDeepest = stats.nDeepest;

    std::vector<RosterEngine::Error> v_taken;
    if (f_after_run)
        v_taken = f_after_run(engine);
    // The take-back has already run, but its records are added after this recount, which puts them
    // at the end of the list.
    engine.Recount(FALSE, &status);
    engine.AddErrors(v_taken, &status);
    const RosterCounts counts = status.GetSnapshot();
    result.nWithRostering = counts.nWithRostering;
    result.nToMinimum = counts.nToMinimum;
    result.nToMaximum = counts.nToMaximum;
    result.Errors = CountErrors(engine);
    std::set<LONG> s_below;
    const std::string s_below_id = "5046";
    const RosterEngine::ErrorRecord& errors = engine.GetErrors();
    // A participant can appear in several records with this id; the set counts each participant
    // once.
    for (int i = 0; i < errors.GetSize(); ++i) {
        if (MessageId(errors[i].sMessage) == s_below_id)
            s_below.insert(errors[i].lParticipantKey);
    }
    result.nBelowMinimum = static_cast<UINT>(s_below.size());
    result.sHash = MembershipHash(doc);

    // The lone pass runs only after a run that was not stopped and skipped the maximum pass. It
    // runs on this thread after the figures above are taken, so those figures stay the run's.
    if (b_lone_maximum && !result.bRanMaximum && !result.bStopped) {
        std::atomic<bool> b_modified{false};
        const Clock::time_point t_lone = Clock::now();
        engine.RosterToMaximum(&b_modified, nullptr, &status, nullptr, nullptr);
        result.dLoneMaximumSeconds = Seconds(t_lone, Clock::now());
        result.bLoneMaximum = true;
        engine.Recount(FALSE, &status);
        result.nLoneToMaximum = status.GetSnapshot().nToMaximum;
        result.sLoneHash = MembershipHash(doc);
    }
    result.lPeakKib = PeakResidentKib();
    if (!v_taken.empty()) {
        // The take-back's records are the error list's last.
        const RosterErrorTable table = engine.GetErrorTable();
        const std::size_t n_rows = table.vRows.size();
        // min keeps the start index from underflowing when the table holds fewer rows than records
        // were given. For example, 10 rows and 3 taken back copy rows 7 to 9.
        for (std::size_t i = n_rows - std::min(n_rows, v_taken.size()); i < n_rows; ++i)
            result.vTakenBack.push_back(table.vRows[i]);
    }
    return result;
}

} // namespace

RosterResult RunRoster(EventDoc& doc, double d_budget_seconds, bool b_lone_maximum)
{
    return RunRosterThen(doc, d_budget_seconds, b_lone_maximum, {});
}

RosterResult RunRosterCommand(EventDoc& doc)
{
    // Marks the timetable unchecked before the run, when the document has one.
    if (Timetable* p_timetable = doc.GetTimetable())
        p_timetable->Invalidate();
    RosterResult result =
        RunRosterThen(doc, 0, false, [&doc](RosterEngine& engine) { return RosterAfterRun::TakeBack(doc, engine); });
    // The change routine runs only when the run reported changing members.
    if (result.bModified)
        RosterAfterRun::ChangeGroups(doc);
    result.bValid = RosterAfterRun::CheckTimetable(doc, RosterAfterRun::Tell::e_quiet) != FALSE;
    return result;
}

} // namespace benchroster
