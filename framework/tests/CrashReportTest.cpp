// The crash reporter: the names of faults, the report's file name and
// folder, the report's layout over a made-up processor state, and real
// crashes in child processes, each of which must leave one report and still
// die of its signal.
#include "framework/CrashReport.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads the whole file into a string through its stream buffer; a report that was never written
// comes back empty, so the checks that follow fail on content instead of throwing.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits on newlines with getline, so a final newline adds no empty entry while blank lines inside
// stay as empty strings: "a\n\nb\n" gives {"a", "", "b"}.
std::vector<std::string> Lines(const std::string& s_text)
{
    std::vector<std::string> v_lines;
    std::istringstream in(s_text);
    for (std::string s; std::getline(in, s);)
        v_lines.push_back(s);
    return v_lines;
}

// Counts matches by restarting one character past each hit, so overlapping matches all count: "aa"
// in "aaa" gives 2.
int CountOf(const std::string& s_text, const std::string& s_what)
{
    int n = 0;
    for (std::size_t u = s_text.find(s_what); u != std::string::npos; u = s_text.find(s_what, u + 1))
        ++n;
    return n;
}

// Formats as 16 upper-case hex digits padded with zeros, the report's own address format: 0x10
// gives "0000000000000010".
std::string Hex16(std::uintptr_t u)
{
    char a[32];
    std::snprintf(a, sizeof a, "%016llX", static_cast<unsigned long long>(u));
    return a;
}

// Gives each test its own temporary folder, named with the process id and the test name, so report
// files from different tests or concurrent runs never mix.
class CrashReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fsFolder = fs::temp_directory_path()
            / ("rvx-crash-" + std::to_string(getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers first; a report left from an earlier run would spoil the per-run report
        // counts.
        fs::remove_all(fsFolder);
        fs::create_directories(fsFolder);
    }
    void TearDown() override { fs::remove_all(fsFolder); }

    fs::path fsFolder;
};

} // namespace

TEST(CrashReport, FaultsAreNamedByTheirClassicNamesOrTheSignalsDescription)
{
    struct Case {
        int iSignal;
        int iCode;
        // Only this flag tells a stack overflow from other SEGV_ACCERR faults, so the same signal
        // and code can carry two different names.
        bool bOverflow;
        const char* pName;
    };
    const Case a_cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, "ACCESS_VIOLATION"},
        {SIGSEGV, SEGV_ACCERR, true, "STACK_OVERFLOW"},
        {SIGFPE, FPE_INTDIV, false, "INT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_INTOVF, false, "INT_OVERFLOW"},
        {SIGFPE, FPE_FLTDIV, false, "FLT_DIVIDE_BY_ZERO"},
        {SIGFPE, FPE_FLTINV, false, "FLT_INVALID_OPERATION"},
        {SIGBUS, BUS_ADRALN, false, "DATATYPE_MISALIGNMENT"},
        {SIGBUS, BUS_ADRERR, false, "IN_PAGE_ERROR"},
        {SIGILL, ILL_ILLOPC, false, "ILLEGAL_INSTRUCTION"},
        {SIGILL, ILL_PRVOPC, false, "PRIV_INSTRUCTION"},
        // Nothing classic corresponds: the system's own words.
        {SIGABRT, SI_TKILL, false, "Aborted"},
        {SIGFPE, 0, false, "Floating point exception"},
        {SIGBUS, 0, false, "Bus error"},
        // A number that is no signal has no description.
        {77, 0, false, ""},
    };
    // Streaming signal and code marks which row failed, since the loop otherwise reports only the
    // two strings.
    for (const Case& c : a_cases)
        EXPECT_STREQ(CrashCodeName(c.iSignal, c.iCode, c.bOverflow), c.pName) << c.iSignal << "/" << c.iCode;
}

// In these cases a suffix of three or four characters is replaced by RPT, while a shorter one or a
// bare dot is kept and RPT appended, so the report can never take the program's own name.
TEST(CrashReport, TheReportIsNamedAfterTheProgramsFileNameNeverAFolder)
{
    const std::pair<const char*, const char*> a_cases[] = {
        {"/usr/bin/rotavex", "rotavex.RPT"},
        {"/home/me/build.dir/bin/rotavex", "rotavex.RPT"},
        {"/opt/x/Rotavex.exe", "Rotavex.RPT"},
        {"prog.long", "prog.RPT"},
        {"a.b.c.ext", "a.b.c.RPT"},
        // Too short a suffix: appended, so never the program itself.
        {"/bin/prog.ab", "prog.ab.RPT"},
        {"/bin/prog.", "prog..RPT"},
    };
    for (const auto& [p_program, p_report] : a_cases)
        EXPECT_EQ(CrashReportNameFor(p_program), p_report) << p_program;
}

TEST(CrashReport, ReportsGoToTheUsersStateFolder)
{
    // The value is copied at once because a later setenv may overwrite the string that getenv
    // returned.
    const char* p_old = std::getenv("XDG_STATE_HOME");
    const std::string s_old = p_old != nullptr ? p_old : "";
    setenv("XDG_STATE_HOME", "/var/tmp/state", 1);
    EXPECT_EQ(DefaultCrashReportFolder(), "/var/tmp/state/rotavex");
    unsetenv("XDG_STATE_HOME");
    // With no XDG_STATE_HOME the folder falls back to .local/state under HOME.
    EXPECT_EQ(DefaultCrashReportFolder(), std::string(std::getenv("HOME")) + "/.local/state/rotavex");
    // Relative values are not to be used.
    setenv("XDG_STATE_HOME", "state", 1);
    // A relative XDG_STATE_HOME is treated as unset, which gives the same HOME-based result.
    EXPECT_EQ(DefaultCrashReportFolder(), std::string(std::getenv("HOME")) + "/.local/state/rotavex");
    // The old value is put back even after failed EXPECTs, since those do not leave the test, so
    // later tests see an unchanged environment.
    if (p_old != nullptr)
        setenv("XDG_STATE_HOME", s_old.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}

TEST_F(CrashReportTest, TheReportLaysOutCodeFaultAddressRegistersAndCallStack)
{
    // Zero-initialised, so every register the test does not set prints as zeros, which the FS and
    // GS check depends on.
    ucontext_t context{};
    // An address four bytes into CrashCodeName, so symbol lookup places it inside that function of
    // the library and the fault line can name both.
    const auto u_here = reinterpret_cast<std::uintptr_t>(&CrashCodeName) + 4;
#if defined(__x86_64__)
    context.uc_mcontext.gregs[REG_RIP] = static_cast<greg_t>(u_here);
    context.uc_mcontext.gregs[REG_RAX] = 0x1234;
    context.uc_mcontext.gregs[REG_R15] = static_cast<greg_t>(0xFEDCBA9876543210ull);
    context.uc_mcontext.gregs[REG_RSP] = 0x7FFC0000;
    context.uc_mcontext.gregs[REG_RBP] = 0x7FFC0100;
    context.uc_mcontext.gregs[REG_EFL] = 0x246;
    // Traced from the expected lines: the low 16 bits print as CS 0033, the top 16 as SS 002B, and
    // the zero middle as FS and GS 0000.
    context.uc_mcontext.gregs[REG_CSGSFS] = 0x002B000000000033;
#endif
    // The second frame lies in no loaded module and still has to appear in the stack.
    const void* a_frames[] = {reinterpret_cast<const void*>(u_here), reinterpret_cast<const void*>(0x10)};
    CrashContext crash;
    crash.iSignal = SIGSEGV;
    crash.iCode = SEGV_MAPERR;
    crash.pContext = &context;
    crash.apFrames = a_frames;
    crash.nFrames = 2;

    const fs::path report = fsFolder / "x.RPT";
    // O_APPEND makes the second write land after the first, just as repeated crashes add to one
    // file.
    const int i_fd = open(report.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(i_fd, 0);
    WriteCrashReport(i_fd, crash);
    // The second report has no context and no frames, which exercises the zero fault address and
    // the "(none)" register block.
    crash.pContext = nullptr;
    crash.nFrames = 0;
    crash.iSignal = SIGABRT;
    WriteCrashReport(i_fd, crash);
    close(i_fd);

    const std::vector<std::string> v = Lines(ReadText(report));
    ASSERT_GE(v.size(), 10u);
    EXPECT_EQ(v[0], "//=====================================================");
    // The signal number in eight hex digits, then the name: SIGSEGV 11 gives 0000000B.
    EXPECT_EQ(v[1], "Exception code: 0000000B ACCESS_VIOLATION");
    // The faulting instruction, where it lies: this library, at an offset.
    const std::string s_fault = "Fault address:  " + Hex16(u_here) + " ";
    EXPECT_EQ(v[2].substr(0, s_fault.size()), s_fault);
    EXPECT_NE(v[2].find("libframework.so"), std::string::npos) << v[2];
    EXPECT_NE(v[2].find("CrashCodeName"), std::string::npos) << v[2];
    EXPECT_EQ(v[3], "");
    EXPECT_EQ(v[4], "Registers:");
#if defined(__x86_64__)
    EXPECT_EQ(v[5], "RAX:0000000000001234");
    const std::string s_text = ReadText(report);
    // Each pattern ends in a newline where it can, so a value cannot pass as the prefix of a
    // longer one.
    for (const char* p : {"R15:FEDCBA9876543210\n", "CS:RIP:0033:" /* then the address */,
                          "SS:RSP:002B:000000007FFC0000  RBP:000000007FFC0100\n", "FS:0000  GS:0000\n",
                          "Flags:00000246\n"})
        EXPECT_NE(s_text.find(p), std::string::npos) << p;
#endif
    // The call stack, a line a frame; an address in no module still shows.
    std::size_t u_stack = 0;
    // If the header is missing the scan stops at the end and the assertion below fails instead of
    // reading past it.
    while (u_stack < v.size() && v[u_stack] != "Call stack:")
        ++u_stack;
    ASSERT_LT(u_stack + 3, v.size());
    EXPECT_EQ(v[u_stack + 1].substr(0, 7), "Address");
    EXPECT_EQ(v[u_stack + 2].substr(0, 18), Hex16(u_here) + "  ");
    // An address in no module shows with section 00 and a zero offset.
    EXPECT_EQ(v[u_stack + 3], "0000000000000010  00:0000000000000000 ");
    EXPECT_EQ(v[u_stack + 4], "");

    // The second report follows the first, without registers or frames.
    std::size_t u_second = u_stack + 5;
    ASSERT_LT(u_second + 5, v.size());
    EXPECT_EQ(v[u_second], "//=====================================================");
    EXPECT_EQ(v[u_second + 1], "Exception code: 00000006 Aborted");
    // With no context the fault address is zero and gets the same no-module tail.
    EXPECT_EQ(v[u_second + 2], "Fault address:  0000000000000000 00:0000000000000000 ");
    EXPECT_EQ(v[u_second + 4], "Registers:");
    // "(none)" stands in for the whole register block when there is no processor state.
    EXPECT_EQ(v[u_second + 5], "(none)");
}

// ---- real crashes, each in a child process ----

namespace {

// Read at run time, so the compiler must keep Recurse's way out; since it is never true, recursion
// goes on until the stack runs out.
volatile bool g_bNever = false;

// Kept out of line so the faulting store stays in a function of its own.
[[gnu::noinline]] void WriteThroughNull()
{
    // Both the pointer and its target are volatile, so the store through null is neither folded
    // nor removed.
    volatile int* volatile p = nullptr;
    *p = 1;
}

volatile int g_iQuotient = 0;

[[gnu::noinline]] void DivideByZero()
{
    // The processor's own divide where there is one: the fault is the
    // hardware's alone, with no undefined behaviour of the language for a
    // sanitizer build to stop at first.
#if defined(__x86_64__)
    int i_zero = 0;
    int i_quotient = 0;
    // Loads 1, sign-extends it into EDX with cltd, then divides by a register holding zero; EDX
    // and the flags are declared clobbered.
    asm volatile("movl $1, %%eax\n\tcltd\n\tidivl %1" : "=&a"(i_quotient) : "r"(i_zero) : "edx", "cc");
    g_iQuotient = i_quotient;
#else
    // Volatile operands keep the division for run time instead of letting the compiler evaluate
    // it.
    volatile int i_zero = 0;
    volatile int i_one = 1;
    g_iQuotient = i_one / i_zero;
#endif
}

// Each level holds a 256-byte volatile array and adds to the call's result after it returns, so no
// call is a tail call and every level keeps its frame.
[[gnu::noinline]] int Recurse(int i_depth)
{
    volatile char a_frame[256];
    a_frame[0] = static_cast<char>(i_depth);
    if (g_bNever)
        return a_frame[0];
    return Recurse(i_depth + 1) + a_frame[0];
}

enum class Crash { null_write, divide, abort, recurse_main, recurse_worker };

void CrashNow(const std::string& s_report, Crash e_crash)
{
    SetCrashReportFile(s_report);
    InstallCrashReporter();
    switch (e_crash) {
    case Crash::null_write: WriteThroughNull(); break;
    case Crash::divide: DivideByZero(); break;
    // abort does not return, so no break follows.
    case Crash::abort: std::abort();
    case Crash::recurse_main: Recurse(0); break;
    case Crash::recurse_worker: {
        // The worker holds a CrashAltStack for its whole run, while the first-thread case does
        // without one, so overflow is checked on both kinds of thread.
        std::thread worker([] {
            const CrashAltStack alt_stack;
            Recurse(0);
        });
        worker.join();
        break;
    }
    }
    // Reached only when nothing crashed; exiting with status 0 and no signal makes the death test
    // fail.
    std::_Exit(0);
}

} // namespace

TEST_F(CrashReportTest, EachCrashAppendsOneReportAndTheChildStillDiesOfItsSignal)
{
    struct Case {
        const char* pWhat;
        Crash eCrash;
        int iSignal;
        const char* pCodeLine;
    };
    const Case a_cases[] = {
        {"null write", Crash::null_write, SIGSEGV, "Exception code: 0000000B ACCESS_VIOLATION"},
        {"divide by zero", Crash::divide, SIGFPE, "Exception code: 00000008 INT_DIVIDE_BY_ZERO"},
        {"abort", Crash::abort, SIGABRT, "Exception code: 00000006 Aborted"},
        {"overflow, first thread", Crash::recurse_main, SIGSEGV, "Exception code: 0000000B STACK_OVERFLOW"},
        {"overflow, worker thread", Crash::recurse_worker, SIGSEGV, "Exception code: 0000000B STACK_OVERFLOW"},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pWhat);
        // One file per case, used by both runs.
        const fs::path report = fsFolder / (std::string(c.pWhat) + ".RPT");
        // Two runs, two reports in the one file.
        for (int i_run = 1; i_run <= 2; ++i_run) {
            // The crash runs in a death-test child; the empty pattern accepts any error output.
            EXPECT_EXIT(CrashNow(report.string(), c.eCrash), ::testing::KilledBySignal(c.iSignal), "");
            const std::string s_text = ReadText(report);
            // After run n exactly n separators and n code lines must exist, so each crash appends
            // one report and never overwrites the file.
            EXPECT_EQ(CountOf(s_text, "//=====================================================\n"), i_run);
            EXPECT_EQ(CountOf(s_text, std::string(c.pCodeLine) + "\n"), i_run) << s_text;
            // rfind at position 0 checks for a prefix: nothing may come before the first report.
            EXPECT_EQ(s_text.rfind("//=====", 0), 0u);
            const std::vector<std::string> v = Lines(s_text);
            // The stack begins at the faulting instruction.
            ASSERT_GT(v.size(), 2u);
            // "Fault address:  " is 16 characters, so this takes the first report's 16 hex digits;
            // both runs compare against the first report.
            const std::string s_fault = v[2].substr(16, 16);
            std::size_t u_stack = 0;
            while (u_stack < v.size() && v[u_stack] != "Call stack:")
                ++u_stack;
            ASSERT_LT(u_stack + 2, v.size()) << s_text;
            // The first stack frame must be the faulting instruction itself, not a frame inside
            // the handler.
            EXPECT_EQ(v[u_stack + 2].substr(0, 16), s_fault) << s_text;
        }
    }
}

TEST_F(CrashReportTest, AReportThatCannotBeWrittenLeavesTheSignalItsCourse)
{
    // The folder is never created, so the report cannot be opened; the child must still die of
    // SIGSEGV and leave no file.
    const fs::path report = fsFolder / "missing folder" / "x.RPT";
    EXPECT_EXIT(CrashNow(report.string(), Crash::null_write), ::testing::KilledBySignal(SIGSEGV), "");
    EXPECT_FALSE(fs::exists(report));
}
