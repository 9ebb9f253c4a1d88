// A roster run held for a test that must act while the run still goes.
//
// A test that clicks Stop once the run has done a participant needs the run
// to be going when the click arrives: on a fast machine, or one whose cores
// are few, the whole run could end first. While a HeldRosterRun lives,
// every run started holds its worker once, after its first participant is
// done, until the run is stopped (a minute at most), and then goes on as
// it would. Nothing else of the run changes.
#pragma once

#include "roster/RosterPorts.h"
#include "roster/RosterRun.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

class HeldRosterRun {
public:
    HeldRosterRun()
    {
        RosterRun::SetWorkerHook([b_held = std::make_shared<std::atomic<bool>>(false)](
                                     const RosterPost& post, const RosterRun& run) {
            if (post.iCode != ROSTER_POST_PARTICIPANT_DONE || b_held->exchange(true))
                return;
            using Clock = std::chrono::steady_clock;
            const Clock::time_point until = Clock::now() + std::chrono::minutes(1);
            while (!run.IsCancelled() && Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
    }
    ~HeldRosterRun() { RosterRun::SetWorkerHook({}); }
    HeldRosterRun(const HeldRosterRun&) = delete;
    HeldRosterRun& operator=(const HeldRosterRun&) = delete;
};
