// Processes that keep every processor busy until they are ended (or, should
// the test not end them, for a minute): a test that must hold at any pace
// runs its steps beside them.
#pragma once

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class BusyLoops {
public:
    BusyLoops()
    {
        for (int i = 0; i < Wanted(); ++i) {
            const pid_t i_pid = fork();
            if (i_pid == 0) {
                const auto t_end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                volatile unsigned long u = 0;
                while (std::chrono::steady_clock::now() < t_end)
                    for (int j = 0; j < 100000; ++j)
                        u = u + 1;
                _exit(0);
            }
            if (i_pid > 0)
                vPids.push_back(i_pid);
        }
    }
    ~BusyLoops()
    {
        for (const pid_t i_pid : vPids)
            kill(i_pid, SIGKILL);
        for (const pid_t i_pid : vPids)
            waitpid(i_pid, nullptr, 0);
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

    // One a processor, two at least.
    static int Wanted() { return static_cast<int>(std::max(2u, std::thread::hardware_concurrency())); }
    // The loops started.
    int Count() const { return static_cast<int>(vPids.size()); }

private:
    std::vector<pid_t> vPids;
};
