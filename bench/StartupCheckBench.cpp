// The start-up check of the required libraries, as one start of the
// program makes it: the processor time of this process and of every
// program it started and waited for, and how many of those there were
// (each one's page faults counted; none means none started). Once a
// process, as wx tells the platform it runs on only once: run it several
// times for a spread.
//
//   startup_check_bench [--report]
//
// --report compares the versions the library reports of itself
// (GetModuleVersion, as the check did before), where by default it
// compares them as the start-up now does (GetStartupModuleVersion). The
// process's own figure is mostly the loading of the libraries.
#include "framework/MessageBox.h"
#include "shell/frame/AppSettings.h"
#include "shell/frame/ModuleVersion.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <wx/init.h>

namespace {

double Seconds(const timeval& tv) { return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    const bool b_report = argc > 1 && std::strcmp(argv[1], "--report") == 0;
    // The library set up as a program has it (without a display: the check
    // shows nothing when it passes).
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk())
        return 2;
    timespec ts_start{};
    clock_gettime(CLOCK_MONOTONIC, &ts_start);
    const BOOL b_passed = AppSettings::CheckRequiredModules(RequiredModules(),
                                                            b_report ? GetModuleVersion : GetStartupModuleVersion);
    timespec ts_end{};
    clock_gettime(CLOCK_MONOTONIC, &ts_end);
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    const double d_self = Seconds(self.ru_utime) + Seconds(self.ru_stime);
    const double d_children = Seconds(children.ru_utime) + Seconds(children.ru_stime);
    const double d_wall = static_cast<double>(ts_end.tv_sec - ts_start.tv_sec)
                          + static_cast<double>(ts_end.tv_nsec - ts_start.tv_nsec) / 1e9;
    std::printf("%s: check %s; processor %.3f s (this process %.3f, programs started %.3f); wall %.3f s; "
                "page faults of programs started %ld\n",
                b_report ? "the library's report" : "the start-up's versions", b_passed ? "passed" : "failed",
                d_self + d_children, d_self, d_children, d_wall, children.ru_minflt + children.ru_majflt);
    return b_passed ? 0 : 1;
}
