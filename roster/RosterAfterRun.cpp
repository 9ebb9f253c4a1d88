#include "roster/RosterAfterRun.h"

#include "engine/BuildEngine.h"
#include "engine/TTMap.h"
#include "framework/MessageBox.h"
#include "model/EventDoc.h"
#include "model/FreedMemory.h"
#include "model/ShellPorts.h"
#include "roster/RosterEngine.h"

#include <optional>

namespace {

enum : UINT {
    IDS_TIMETABLE_INVALID = 160,
    IDS_ROSTER_TIMETABLE_INVALID = 1086,
};

// Answers every box with its default button and shows none.
class QuietBoxes : public IMessageBoxPort {
public:
    QuietBoxes() : pPrevious(SetMessageBoxPort(this)) {}
    ~QuietBoxes() override { SetMessageBoxPort(pPrevious); }
    QuietBoxes(const QuietBoxes&) = delete;
    QuietBoxes& operator=(const QuietBoxes&) = delete;
    int Show(const std::string&, const std::string&, std::uint32_t u_style) override { return DefaultAnswer(u_style); }

private:
    IMessageBoxPort* pPrevious;
};

// The minimums as Check timetable finds them, without a build map: the
// build engine's own minimum check, which counts the groups' placements
// only and reports nothing.
BOOL MinimumsHold(EventDoc& doc, Timetable& timetable)
{
    BuildEngine engine(&doc, &timetable, nullptr);
    BOOL b_again = FALSE;
    return engine.CheckMinimums(FALSE, b_again, FALSE) == BuildEngine::succeeded ? TRUE : FALSE;
}

} // namespace

void RosterAfterRun::ReleaseRun(RosterEngine& engine)
{
    engine.ReleasePassState();
    // The pass state was made on the worker thread, in the allocator's
    // arena of that thread, and what follows the run allocates on this one,
    // from another: freed and kept, the run's memory would stay resident
    // beside the check's instead of making room for it. The counters of a
    // large event hand themselves back as they go; a smaller event's are
    // handed back here.
    ReturnFreedMemory();
}

void RosterAfterRun::ChangeGroups(EventDoc& doc)
{
    doc.DocChanged(UpdateViewHint::e_groups);
}

BOOL RosterAfterRun::CheckTimetable(EventDoc& doc, Tell e_tell)
{
    Timetable* p_timetable = doc.GetTimetable();
    if (p_timetable == nullptr)
        return FALSE;
    BOOL b_valid = FALSE;
    {
        // After a run with errors the user reads the error report, and the
        // headless roster shows nothing: the check only sets the
        // timetable's state there, and says nothing of its own.
        std::optional<QuietBoxes> quiet;
        if (e_tell != Tell::e_after_success)
            quiet.emplace();
        if (MinimumsHold(doc, *p_timetable)) {
            TTMap map(&doc, p_timetable);
            map.Build();
            BuildEngine engine(&doc, p_timetable, &map);
            BOOL b_changed = FALSE;
            b_valid = engine.Check(&b_changed) > 0 ? TRUE : FALSE;
        } else if (p_timetable->IsValid()) {
            // As Check leaves a timetable it finds invalid.
            p_timetable->SetValid(FALSE);
        }
    }
    if (!b_valid && e_tell == Tell::e_after_success)
        ShowMessageId(IDS_ROSTER_TIMETABLE_INVALID, "", MB_OK | MB_ICONEXCLAMATION);
    else if (!b_valid && e_tell == Tell::e_after_errors)
        ShowMessageId(IDS_TIMETABLE_INVALID, "", MB_OK | MB_ICONEXCLAMATION);
    return b_valid;
}
