/*
 * Runs the rostering engine's passes on a worker thread and lets a process-wide hook see every
 * code posted. The hook sits behind a mutex and is copied once when each Work begins; when both it
 * and a port exist, a wrapper port forwards each post to the real port first and then to the hook.
 * Work keeps any exception in pFailure, and RethrowFailure hands it back once after Join. Whatever
 * the passes did, Work ends by posting a cancelled or finished code.
 */
#include "roster/RosterRun.h"

#include "roster/RosterEngine.h"
#include "roster/RosterPorts.h"

#include "framework/CrashReport.h"

#include <memory>
#include <mutex>

namespace {

std::mutex g_hookLock;
RosterRun::WorkerHook g_workerHook;

// Hands each post on to the run's port, then to the worker hook.
class HookedPort : public IRosterPostPort {
public:
    HookedPort(IRosterPostPort& port, RosterRun::WorkerHook f_hook, const RosterRun& run)
        : Port(port), fHook(std::move(f_hook)), Run(run)
    {
    }
    void Post(const RosterPost& post) override
    {
        Port.Post(post);
        // The port has the code before the hook runs, so a test waiting in the hook sees the code
        // already posted.
        fHook(post, Run);
    }

private:
    IRosterPostPort& Port;
    RosterRun::WorkerHook fHook;
    const RosterRun& Run;
};

} // namespace

void RosterRun::SetWorkerHook(WorkerHook f_hook)
{
    const std::lock_guard<std::mutex> lock(g_hookLock);
    g_workerHook = std::move(f_hook);
}

RosterRun::RosterRun(RosterEngine& engine, RosterStatus* p_status, IRosterPostPort* p_port)
    : Engine(engine), pStatus(p_status), pPort(p_port)
{
}

RosterRun::~RosterRun()
{
    Join();
}

void RosterRun::Start()
{
    // A second Start while the worker is still joinable does nothing.
    if (!Worker.joinable())
        Worker = std::thread(RosterWorker, this);
}

void RosterRun::Join()
{
    if (Worker.joinable())
        Worker.join();
}

void RosterRun::RunToEnd()
{
    Start();
    Join();
    RethrowFailure();
}

void RosterRun::RethrowFailure()
{
    if (!pFailure)
        return;
    std::exception_ptr p_failure = pFailure;
    // Cleared before the rethrow, so a second call returns quietly.
    pFailure = nullptr;
    std::rethrow_exception(p_failure);
}

void RosterRun::Work()
{
    WorkerHook f_hook;
    {
        const std::lock_guard<std::mutex> lock(g_hookLock);
        // The copy is taken under the lock, so a SetWorkerHook during the run cannot race with it
        // or change this run's hook.
        f_hook = g_workerHook;
    }
    std::unique_ptr<HookedPort> p_hooked;
    if (f_hook && pPort)
        p_hooked = std::make_unique<HookedPort>(*pPort, std::move(f_hook), *this);
    IRosterPostPort* p_port = p_hooked ? p_hooked.get() : pPort;
    auto post = [p_port](int i_code) {
        if (p_port)
            p_port->Post(RosterPost{i_code, -1, 0, {}});
    };
    try {
        Engine.KeepMembersBefore();
        post(ROSTER_POST_MINIMUM_PASS);
        bReachedMinimum = Engine.RosterToMinimum(&bModified, p_port, pStatus, &bCancel);
        if (bReachedMinimum && !bCancel.load()) {
            post(ROSTER_POST_MAXIMUM_PASS);
            // Set before the pass starts, so it reads TRUE even when the pass throws.
            bRanMaximum = TRUE;
            Engine.RosterToMaximum(&bModified, p_port, pStatus, &bCancel, &bSkip);
        }
    } catch (...) {
        pFailure = std::current_exception();
    }
    // The receiver waits for this code to join: it must come, whatever
    // happened above.
    try {
        post(bCancel.load() ? ROSTER_POST_CANCELLED : ROSTER_POST_FINISHED);
    } catch (...) {
        // A failure from the passes takes precedence over one from the final post.
        if (!pFailure)
            pFailure = std::current_exception();
    }
}

void RosterWorker(RosterRun* p_run)
{
    const CrashAltStack alt_stack;
    p_run->Work();
}
