// The roster dialog's two threads for tests of its presenter: the worker
// queues its codes in the harness, and the test, standing for the
// user-interface thread, hands them to the presenter.
#pragma once

#include "roster/RosterCtrlPresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace rostertest {

// The dialog's two threads: the worker queues its codes here, and the test,
// standing for the user-interface thread, hands them to the presenter. A
// gate holds the worker inside the post it matches until the test opens it.
class Harness {
public:
    explicit Harness(EventDoc& doc) : Presenter(doc, [this](const RosterPost& post) { Queue(post); })
    {
        Presenter.OnInitDialog("Cancel", "&View errors");
    }
    ~Harness() { Open(); }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Each code as it comes until the run has ended; f_after sees each
    // after the presenter has handled it. The codes handled, in order.
    std::vector<int> Pump(const std::function<void(const RosterPost&)>& f_after = {})
    {
        std::vector<int> v_codes;
        while (Presenter.IsRunning()) {
            const RosterPost post = Next();
            Presenter.OnRosterMessage(post);
            v_codes.push_back(post.iCode);
            if (f_after)
                f_after(post);
        }
        return v_codes;
    }

    // Waits until the worker has posted its end code, handling nothing.
    void WaitForEnd()
    {
        std::unique_lock lock(Lock);
        const bool b_ended = Arrived.wait_for(lock, std::chrono::seconds(60), [this] {
            return std::any_of(qPosts.begin(), qPosts.end(), [](const RosterPost& post) {
                return post.iCode == ROSTER_POST_CANCELLED || post.iCode == ROSTER_POST_FINISHED;
            });
        });
        ASSERT_TRUE(b_ended) << "the worker never ended";
    }

    // The codes queued and not yet handled.
    std::vector<RosterPost> Waiting()
    {
        std::lock_guard lock(Lock);
        return {qPosts.begin(), qPosts.end()};
    }
    void DropWaiting()
    {
        std::lock_guard lock(Lock);
        qPosts.clear();
    }

    void SetGate(std::function<bool(const RosterPost&)> f_gate) { fGate = std::move(f_gate); }
    void Open()
    {
        std::lock_guard lock(Lock);
        bOpen = true;
        Opened.notify_all();
    }

private:
    void Queue(const RosterPost& post)
    {
        std::unique_lock lock(Lock);
        qPosts.push_back(post);
        Arrived.notify_all();
        if (fGate && !bOpen && fGate(post))
            Opened.wait(lock, [this] { return bOpen; });
    }

    RosterPost Next()
    {
        std::unique_lock lock(Lock);
        if (!Arrived.wait_for(lock, std::chrono::seconds(60), [this] { return !qPosts.empty(); })) {
            ADD_FAILURE() << "no code from the worker";
            return RosterPost{ROSTER_POST_FINISHED, -1, 0, {}};
        }
        const RosterPost post = qPosts.front();
        qPosts.pop_front();
        return post;
    }

    std::mutex Lock;
    std::condition_variable Arrived;
    std::condition_variable Opened;
    std::deque<RosterPost> qPosts;
    std::function<bool(const RosterPost&)> fGate;
    bool bOpen = false;

public:
    RosterCtrlPresenter Presenter;
};

// Rostered in the dialog: Roster, and the run handled to its end.
inline void RosterInTheDialog(EventDoc& doc)
{
    Harness h(doc);
    h.Presenter.OnRoster();
    h.Pump();
    ASSERT_FALSE(h.Presenter.IsRunning());
    ASSERT_FALSE(h.Presenter.HasFailure());
}

} // namespace rostertest
