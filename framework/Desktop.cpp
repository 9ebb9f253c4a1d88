#include "framework/Desktop.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <poll.h>
#include <system_error>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// xdg-open chooses the handler from the desktop's settings.
class XdgDesktop : public IDesktopPort {
public:
    bool Open(const std::string& s_target) override { return SpawnDetached("xdg-open", {s_target}); }
};

XdgDesktop g_xdg;
IDesktopPort* g_pDesktop = &g_xdg;

} // namespace

IDesktopPort& GetDesktopPort() { return *g_pDesktop; }

IDesktopPort* SetDesktopPort(IDesktopPort* p_port)
{
    IDesktopPort* p_old = g_pDesktop;
    g_pDesktop = p_port ? p_port : &g_xdg;
    return p_old;
}

namespace {

// A descriptor of ours that the started program gets as descriptor iTo.
struct FdGiven {
    int iFrom;
    int iTo;
};

// Where execvp would look for s_program: the folders of PATH in order, or
// the name itself when it holds a slash.
std::vector<std::string> ProgramPaths(const std::string& s_program)
{
    if (s_program.empty())
        return {};
    if (s_program.find('/') != std::string::npos)
        return {s_program};
    const char* p_path = std::getenv("PATH");
    const std::string s_path = p_path ? p_path : "/bin:/usr/bin";
    std::vector<std::string> v_paths;
    std::size_t i_from = 0;
    while (true) {
        const std::size_t i_colon = s_path.find(':', i_from);
        std::string s_folder = s_path.substr(i_from, i_colon == std::string::npos ? std::string::npos : i_colon - i_from);
        // An empty entry is the current folder.
        v_paths.push_back(s_folder.empty() ? s_program : s_folder + "/" + s_program);
        if (i_colon == std::string::npos)
            break;
        i_from = i_colon + 1;
    }
    return v_paths;
}

// Starts a program that is no child of ours: a short-lived child starts it
// and ends at once, we wait for that child by its pid, and the program,
// left without a parent, is taken over by the system, which reaps it when
// it ends. Desktop programs may run for as long as the user works in them
// and nobody asks how they ended, yet they must leave no zombie behind;
// and how this process's children are reaped (its SIGCHLD disposition) is
// left alone, since other code waits for children of its own and needs
// their exit status. Returns 0 once the program runs, else the errno that
// kept it from starting.
int StartOrphan(const std::vector<std::string>& a_paths, char* const* a_argv, const std::vector<FdGiven>& a_given)
{
    if (a_paths.empty())
        return ENOENT;
    // Everything the children use is made here: between fork and exec
    // they may only call what is safe in a signal handler (no allocation).
    std::vector<const char*> v_paths;
    for (const std::string& s : a_paths)
        v_paths.push_back(s.c_str());
    std::vector<int> v_moved(a_given.size(), -1);
    int i_above = 3;
    for (const FdGiven& given : a_given)
        i_above = std::max(i_above, given.iTo + 1);

    // The started program's exec closes the report pipe; before that it
    // tells through it why the exec failed.
    int a_report[2];
    if (pipe2(a_report, O_CLOEXEC) != 0)
        return errno;
    // No handler of ours may run in the children before the exec.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t i_child = fork();
    if (i_child == 0) {
        close(a_report[0]);
        const pid_t i_grandchild = fork();
        if (i_grandchild != 0) {
            if (i_grandchild < 0) {
                const int i_error = errno;
                (void)!write(a_report[1], &i_error, sizeof i_error);
            }
            _exit(0);
        }
        // Out of the way of the descriptors the program is given: a
        // descriptor to give may itself lie where another one goes.
        const int i_report = fcntl(a_report[1], F_DUPFD_CLOEXEC, i_above);
        int i_error = i_report < 0 ? errno : 0;
        for (std::size_t i = 0; i < a_given.size() && i_error == 0; ++i) {
            v_moved[i] = fcntl(a_given[i].iFrom, F_DUPFD_CLOEXEC, i_above);
            if (v_moved[i] < 0)
                i_error = errno;
        }
        for (std::size_t i = 0; i < a_given.size() && i_error == 0; ++i)
            if (dup2(v_moved[i], a_given[i].iTo) < 0)
                i_error = errno;
        if (i_error != 0) {
            (void)!write(i_report < 0 ? a_report[1] : i_report, &i_error, sizeof i_error);
            _exit(127);
        }
        // Handlers of ours go back to the default before the signals are
        // let through again (the exec would reset them, but only later).
        for (int i_signal = 1; i_signal < NSIG; ++i_signal) {
            struct sigaction action {};
            if (sigaction(i_signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN
                && action.sa_handler != SIG_DFL) {
                action.sa_handler = SIG_DFL;
                action.sa_flags = 0;
                sigaction(i_signal, &action, nullptr);
            }
        }
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        // As execvp: a folder that refuses entry is remembered, the
        // search goes on.
        bool b_denied = false;
        for (const char* p_path : v_paths) {
            execve(p_path, a_argv, environ);
            i_error = errno;
            b_denied = b_denied || i_error == EACCES;
        }
        if (b_denied && (i_error == ENOENT || i_error == ENOTDIR))
            i_error = EACCES;
        (void)!write(i_report, &i_error, sizeof i_error);
        _exit(127);
    }
    int i_error = i_child < 0 ? errno : 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    close(a_report[1]);
    if (i_child > 0) {
        int i_status = 0;
        while (waitpid(i_child, &i_status, 0) < 0 && errno == EINTR) {
        }
        ssize_t n_read;
        while ((n_read = read(a_report[0], &i_error, sizeof i_error)) < 0 && errno == EINTR) {
        }
        if (n_read != static_cast<ssize_t>(sizeof i_error))
            i_error = 0; // the report pipe closed unwritten: the exec went through
    }
    close(a_report[0]);
    return i_error;
}

std::vector<char*> ArgVector(const std::vector<std::string>& a_args)
{
    std::vector<char*> v_argv;
    for (const std::string& s : a_args)
        v_argv.push_back(const_cast<char*>(s.c_str()));
    v_argv.push_back(nullptr);
    return v_argv;
}

// Closes a descriptor once, however the caller leaves.
struct Fd {
    int iFd = -1;
    ~Fd() { Close(); }
    void Close()
    {
        if (iFd >= 0)
            close(iFd);
        iFd = -1;
    }
};

constexpr std::size_t nKeptErrors = 4096;

} // namespace

bool SpawnDetached(const std::string& s_program, const std::vector<std::string>& a_args)
{
    std::vector<std::string> a_all{s_program};
    a_all.insert(a_all.end(), a_args.begin(), a_args.end());
    std::vector<char*> v_argv = ArgVector(a_all);
    return StartOrphan(ProgramPaths(s_program), v_argv.data(), {}) == 0;
}

std::unique_ptr<WatchedProgram> WatchedProgram::Start(const std::string& s_program,
                                                      const std::vector<std::string>& a_args)
{
    // A small shell runs the program and writes its exit status to a pipe
    // of ours (descriptor 3, which the program itself does not get): the
    // shell is no child of ours (see StartOrphan), so a watch that ends
    // before the program does leaves nothing behind to reap, and a program
    // that hands over to one that stays does not hold the pipe open. The
    // program and its arguments are the shell's positional parameters: no
    // text of theirs is read as a command.
    int a_status[2];
    if (pipe2(a_status, O_CLOEXEC) != 0)
        return nullptr;
    Fd status_read{a_status[0]};
    Fd status_write{a_status[1]};
    // The error output goes to a file without a name, not to a pipe: a
    // program that goes on after the watch may write there for as long as
    // it runs, and must never find its error output closed.
    std::error_code ec;
    std::string s_folder = std::filesystem::temp_directory_path(ec).string();
    if (ec)
        s_folder = "/tmp";
    Fd errors{open(s_folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)};
    if (errors.iFd < 0)
        errors.iFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (errors.iFd < 0)
        return nullptr;

    // The shell's first line is its process id, so that the program and
    // what it starts can be looked at while they run. A watch given up at
    // once may have closed the pipe already: that write must not end the
    // shell, and the program starts with the signal at its default.
    std::vector<std::string> a_all{
        "/bin/sh", "-c", "trap '' PIPE; echo $$ >&3 2>/dev/null; trap - PIPE; \"$0\" \"$@\" 3>&-; echo $? >&3",
        s_program};
    a_all.insert(a_all.end(), a_args.begin(), a_args.end());
    std::vector<char*> v_argv = ArgVector(a_all);

    if (StartOrphan({"/bin/sh"}, v_argv.data(), {{errors.iFd, 2}, {status_write.iFd, 3}}) != 0)
        return nullptr;
    std::unique_ptr<WatchedProgram> p_program(new WatchedProgram(status_read.iFd, errors.iFd));
    status_read.iFd = -1;
    errors.iFd = -1;
    return p_program;
}

WatchedProgram::~WatchedProgram()
{
    close(iStatus);
    close(iErrors);
}

bool WatchedProgram::ReadStatus(int n_waitMs)
{
    const auto t_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(n_waitMs);
    while (!bEnded) {
        const auto n_left =
            std::chrono::duration_cast<std::chrono::milliseconds>(t_end - std::chrono::steady_clock::now()).count();
        pollfd fd_status{iStatus, POLLIN, 0};
        const int i_polled = poll(&fd_status, 1, static_cast<int>(std::max<long long>(n_left, 0)));
        if (i_polled < 0 && errno != EINTR)
            break;
        if (i_polled > 0) {
            char a_buffer[64];
            const ssize_t n_read = read(iStatus, a_buffer, sizeof a_buffer);
            if (n_read > 0)
                sStatus.append(a_buffer, static_cast<std::size_t>(n_read));
            else if (n_read == 0 || errno != EINTR)
                bEnded = true;
            continue;
        }
        if (n_left <= 0)
            break;
    }
    return bEnded;
}

SpawnOutcome WatchedProgram::Wait(int n_waitMs)
{
    SpawnOutcome outcome;
    if (!ReadStatus(n_waitMs)) {
        outcome.eKind = SpawnOutcome::e_running;
        return outcome;
    }
    const std::size_t i_break = sStatus.find('\n');
    if (i_break == std::string::npos || i_break + 1 >= sStatus.size())
        return outcome; // the shell itself went wrong
    outcome.eKind = SpawnOutcome::e_exited;
    outcome.iStatus = std::atoi(sStatus.c_str() + i_break + 1);

    const off_t n_size = lseek(iErrors, 0, SEEK_END);
    const off_t n_from = n_size > static_cast<off_t>(nKeptErrors) ? n_size - static_cast<off_t>(nKeptErrors) : 0;
    outcome.sErrors.resize(static_cast<std::size_t>(n_size > 0 ? n_size - n_from : 0));
    const ssize_t n_read = pread(iErrors, outcome.sErrors.data(), outcome.sErrors.size(), n_from);
    outcome.sErrors.resize(n_read > 0 ? static_cast<std::size_t>(n_read) : 0);
    return outcome;
}

namespace {

// One process as /proc tells it.
struct ProcessLook {
    int iParent = 0;
    char cState = '?';
    long long nTicks = 0; // its processor time and that of its ended children
};

// Every process of the system, by id.
std::map<int, ProcessLook> LookAtProcesses()
{
    std::map<int, ProcessLook> m_processes;
    DIR* p_dir = opendir("/proc");
    if (p_dir == nullptr)
        return m_processes;
    while (dirent* p_entry = readdir(p_dir)) {
        char* p_end = nullptr;
        const long l_id = std::strtol(p_entry->d_name, &p_end, 10);
        if (l_id <= 0 || *p_end != '\0')
            continue;
        std::ifstream in(std::string("/proc/") + p_entry->d_name + "/stat");
        std::string s_stat;
        if (!std::getline(in, s_stat))
            continue;
        // The name in brackets may hold anything; the fields follow the
        // last bracket: state, parent, ..., then (the 12th to the 15th
        // after it) user and system time, its children's too.
        const std::size_t i_bracket = s_stat.rfind(')');
        if (i_bracket == std::string::npos)
            continue;
        std::istringstream fields(s_stat.substr(i_bracket + 1));
        ProcessLook look;
        std::string s_skip;
        fields >> look.cState >> look.iParent;
        for (int i = 0; i < 9; ++i)
            fields >> s_skip;
        long long a_times[4] = {};
        fields >> a_times[0] >> a_times[1] >> a_times[2] >> a_times[3];
        if (!fields)
            continue;
        look.nTicks = a_times[0] + a_times[1] + a_times[2] + a_times[3];
        m_processes[static_cast<int>(l_id)] = look;
    }
    closedir(p_dir);
    return m_processes;
}

} // namespace

bool WatchedProgram::IsWorking()
{
    ReadStatus(0);
    if (bEnded)
        return false;
    const int i_shell = std::atoi(sStatus.c_str());
    if (i_shell <= 0)
        return true; // not told yet: the shell has only just started
    const std::map<int, ProcessLook> m_processes = LookAtProcesses();
    std::set<int> s_tree{i_shell};
    // Parents before children is not the order of ids: grow the tree until
    // it stops growing.
    for (std::size_t n_before = 0; n_before != s_tree.size();) {
        n_before = s_tree.size();
        for (const auto& [i_id, look] : m_processes)
            if (s_tree.count(look.iParent) != 0)
                s_tree.insert(i_id);
    }
    bool b_running = false;
    long long n_ticks = 0;
    for (const int i_id : s_tree) {
        const auto it = m_processes.find(i_id);
        if (it == m_processes.end())
            continue;
        b_running = b_running || it->second.cState == 'R' || it->second.cState == 'D';
        n_ticks += it->second.nTicks;
    }
    // More than a tick since the last look is work, not a program idling.
    const bool b_used = nLastTicks >= 0 && n_ticks - nLastTicks > 1;
    nLastTicks = n_ticks;
    return b_running || b_used;
}

SpawnOutcome SpawnAndWatch(const std::string& s_program, const std::vector<std::string>& a_args, int n_waitMs)
{
    std::unique_ptr<WatchedProgram> p_program = WatchedProgram::Start(s_program, a_args);
    return p_program ? p_program->Wait(n_waitMs) : SpawnOutcome();
}

RecordingDesktop::RecordingDesktop() : pPrevious(SetDesktopPort(this)) {}
RecordingDesktop::~RecordingDesktop() { SetDesktopPort(pPrevious); }

bool RecordingDesktop::Open(const std::string& s_target)
{
    vOpened.push_back(s_target);
    return true;
}
