// The rostering engine's mover: every change rostering makes to the
// document is a participant put into a group (as a rostered member) or
// taken out of one, made here so that the engine's participant counters
// follow the memberships: a membership counts once in every locked
// placement of the group. The transaction template records each move in
// the innermost open transaction, so that a failed try is undone exactly.
//
// Items are participant indexes, locations group indexes (both positions
// in the document's lists). One mover serves one pass.
#pragma once

#include "engine/Transaction.h"
#include "framework/Types.h"
#include "model/Group.h"
#include "zelkit/base/ZelArray.h"

#include <vector>

class EventDoc;
class RosterEngine;
class SelCounters;
class Timetable;

class RosterMove : public TransMove<RosterEngine, int, ZelArray<int>> {
public:
    // The engine hands over its document and timetable.
    explicit RosterMove(RosterEngine* p_engine);
    ~RosterMove() override = default;

    // Makes the participant a rostered member of the group (role: its
    // usual role's name) and counts it in each of the group's locked
    // placements. A participant already a member breaks the contract.
    void PutIn(int i_part, const int& i_group, SelCounters* p_counters) override;
    // Ends the participant's membership of the group and uncounts it. One
    // that is not a member breaks the contract.
    void TakeOut(int i_part, const int& i_group, SelCounters* p_counters) override;

    // The moves of the engine's tries, recorded in the innermost
    // transaction (the template's), told from the moves that undo them.
    void RecordTakeOut(int i_part, const int& i_group, SelCounters* p_counters);
    void RecordPutIn(int i_part, const int& i_group, SelCounters* p_counters);

private:
    // A membership taken out by a try and where it stood. Moves are undone
    // in the reverse order of their making, so the put-in that undoes a
    // take-out finds it last here and puts the member back where it was,
    // its entry as it was: a try that rolls back leaves the members in
    // their order. A try's own put-in adds the member at the end. The
    // first move of an outermost transaction forgets what is here: what
    // came before is final.
    struct TakenOut {
        int iPart;
        int iGroup;
        int iPosition;
        AGroupMember Member;
    };
    std::vector<TakenOut> vTakenOut;
    // At the first move of an outermost transaction, empties vTakenOut.
    void ForgetFinalMoves();
    // Carries out a try's own move (f_record, the template's recording),
    // told from the moves that undo one.
    template <class F>
    void AsTry(F f_record);
    // Set while a try's own move is carried out.
    bool bRecording = false;
};

using RosterTransaction = Transaction<RosterMove, ZelArray<int>>;
