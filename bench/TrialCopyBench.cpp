// The two steps that set up the roster command's take-back on a generated
// event (by default the roster bench's largest: 2,000 groups, 20,000
// participants, 60 days x 40 venues x 8 slots): the trial copy of the
// event (EventDoc::MakeTrialCopy, the event written into memory and read
// back into a new document) and the build's tables over that copy
// (BuildTables, as the take-back's first judge makes them), then the
// tables' members made again (BuildTables::MembersChanged, as each judge
// after it does).
//
// Each step is timed first as the take-back meets it, once in the process
// (the memory it touches is fresh, and on this kind of machine a page
// touched for the first time costs more than the work on it), with the
// minor page faults it took; then the median of several more runs. The
// copy is checked to write back the same bytes as the event.
//
// Run by hand: build/bin/trial_copy_bench [--size=0|1|2] [--runs=N]
// [--seed=N].
#include "engine/BuildTables.h"
#include "generators/CountingBoxes.h"
#include "generators/RosterGenerator.h"
#include "model/EventDoc.h"
#include "res/RotavexStrings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct Figure {
    double dSeconds = 0;
    long nFaults = 0;
};

Figure Time(const std::function<void()>& step)
{
    const long n_faults = MinorFaults();
    const auto t_start = std::chrono::steady_clock::now();
    step();
    Figure figure;
    figure.dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t_start).count();
    figure.nFaults = MinorFaults() - n_faults;
    return figure;
}

Figure Median(std::vector<Figure> v_figures)
{
    std::sort(v_figures.begin(), v_figures.end(),
              [](const Figure& a, const Figure& b) { return a.dSeconds < b.dSeconds; });
    return v_figures[v_figures.size() / 2];
}

void Print(const char* p_step, const Figure& first, const Figure& median)
{
    std::printf("  %-16s first %.4f s, %6ld faults; median %.4f s, %6ld faults\n", p_step, first.dSeconds,
                first.nFaults, median.dSeconds, median.nFaults);
}

} // namespace

int main(int argc, char** argv)
{
    JoinRotavexResources();
    CountingBoxes boxes;
    int i_size = 2;
    int n_runs = 5;
    std::uint32_t u_seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string s_arg = argv[i];
        if (s_arg.rfind("--size=", 0) == 0)
            i_size = std::atoi(s_arg.c_str() + 7);
        else if (s_arg.rfind("--runs=", 0) == 0)
            n_runs = std::max(1, std::atoi(s_arg.c_str() + 7));
        else if (s_arg.rfind("--seed=", 0) == 0)
            u_seed = static_cast<std::uint32_t>(std::strtoul(s_arg.c_str() + 7, nullptr, 10));
        else {
            std::fprintf(stderr, "trial_copy_bench: unknown option %s\n", argv[i]);
            return 1;
        }
    }
    if (i_size < 0 || i_size > 2) {
        std::fprintf(stderr, "trial_copy_bench: sizes are 0, 1 and 2\n");
        return 1;
    }
    const std::vector<std::uint8_t> v_bytes =
        benchevent::GenerateRosterEvent(benchevent::RosterPreset(i_size, u_seed))->WriteEventFile();
    EventDoc doc;
    doc.ReadEventFile(v_bytes);
    std::printf("size %d: an event file of %zu bytes\n", i_size, v_bytes.size());

    std::vector<Figure> v_copies, v_tables, v_members;
    Figure first_copy, first_tables, first_members;
    bool b_same = true;
    for (int i_run = 0; i_run <= n_runs; ++i_run) {
        std::unique_ptr<EventDoc> p_copy;
        const Figure copy = Time([&] { p_copy = doc.MakeTrialCopy(); });
        std::unique_ptr<BuildTables> p_tables;
        const Figure tables = Time([&] { p_tables = std::make_unique<BuildTables>(*p_copy); });
        const Figure members = Time([&] { p_tables->MembersChanged(*p_copy); });
        if (i_run == 0) {
            first_copy = copy;
            first_tables = tables;
            first_members = members;
            b_same = p_copy->WriteEventFile() == doc.WriteEventFile();
        } else {
            v_copies.push_back(copy);
            v_tables.push_back(tables);
            v_members.push_back(members);
        }
    }
    Print("trial copy", first_copy, Median(v_copies));
    Print("build tables", first_tables, Median(v_tables));
    Print("members changed", first_members, Median(v_members));
    std::printf("  the copy writes %s\n", b_same ? "the same bytes as the event" : "OTHER BYTES than the event");
    return b_same ? 0 : 1;
}
