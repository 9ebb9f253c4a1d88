// The road of an event file of some shape as the tests of stored slot
// times walk it: written, opened through the program's own open, built
// without a display with the fill on or off, rostered as the roster
// command runs, its timetable records rebuilt from the days as every edit
// of the event rebuilds them, built again, saved and read back. The locks
// are compared at every step in one readable form.
#pragma once

#include "framework/MessageBox.h"
#include "generators/HeadlessBuild.h"
#include "generators/RosterGenerator.h"
#include "generators/RosterRunner.h"
#include "generators/SampleEvents.h"
#include "generators/TimetableChecker.h"
#include "model/DocumentPorts.h"
#include "model/Preferences.h"
#include "model/EventDoc.h"
#include "model/Timetable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace shapewalk {

using Bytes = std::vector<std::uint8_t>;

inline CHighTimeSpan At(int i_hour, int i_minute) { return CHighTimeSpan(0, i_hour, i_minute, 0); }

// Calls f(day index, day, venue index, slot) for every slot of the
// timetable, day by day, venue by venue, in the arrays' order.
template <typename F>
void ForEachSlot(const EventDoc& doc, F f)
{
    const Timetable& timetable = *doc.GetTimetable();
    for (int d = 0; d < timetable.GetNumDays(); ++d) {
        const Day& day = timetable.GetDay(d);
        for (int v = 0; v < day.GetNumVenues(); ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int i = 0; i < a_slots.GetSize(); ++i)
                f(d, day, v, a_slots[i]);
        }
    }
}

// The group placed in a slot by name, "?" when the event has no such group.
inline std::string GroupName(const EventDoc& doc, const Timeslot& slot)
{
    const int i_group = doc.GetGroups().FindByKey(slot.GetGroup());
    return i_group >= 0 ? doc.GetGroups()[i_group].GetName() : std::string("?");
}

// Every locked placement, "day venue hh:mm+minutes group", sorted (slots
// that share a start keep no order); a slot whose times are not valid
// reads "invalid".
inline std::vector<std::string> Locks(const EventDoc& doc)
{
    std::vector<std::string> v_locks;
    ForEachSlot(doc, [&](int, const Day& day, int v, const Timeslot& slot) {
        if (!slot.IsLocked())
            return;
        const bool b_valid = slot.GetStart().GetStatus() == CHighTime::valid
            && slot.GetSpan().GetStatus() == CHighTime::valid;
        const std::string s_time = b_valid
            ? slot.GetTimeText(TRUE, FALSE) + "+" + std::to_string(slot.GetSpan().GetTotalMinutes())
            : std::string("invalid");
        v_locks.push_back(day.GetName() + " " + doc.GetVenues().GetVenue(v).GetName() + " " + s_time + " "
                          + GroupName(doc, slot));
    });
    std::sort(v_locks.begin(), v_locks.end());
    return v_locks;
}

// Every slot of the timetable whose start or length is not a valid time,
// or whose length is negative, "day venue position".
inline std::vector<std::string> SlotsWithoutTime(const EventDoc& doc)
{
    std::vector<std::string> v_slots;
    const Timetable& timetable = *doc.GetTimetable();
    for (int d = 0; d < timetable.GetNumDays(); ++d) {
        const Day& day = timetable.GetDay(d);
        for (int v = 0; v < day.GetNumVenues(); ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int i = 0; i < a_slots.GetSize(); ++i) {
                const Timeslot& slot = a_slots[i];
                if (slot.GetStart().GetStatus() != CHighTime::valid || slot.GetSpan().GetStatus() != CHighTime::valid
                    || slot.GetSpan().IsNegative())
                    v_slots.push_back(day.GetName() + " " + std::to_string(v) + " " + std::to_string(i));
            }
        }
    }
    return v_slots;
}

inline bool IsInternalError(const std::string& s_text)
{
    return s_text.find("Error code 10008") != std::string::npos;
}

class TempFile {
public:
    explicit TempFile(const std::string& s_name)
        : Path(std::filesystem::temp_directory_path()
               / ("rvx-shape-" + std::to_string(getpid()) + "-" + s_name + ".eve"))
    {
    }
    ~TempFile() { std::filesystem::remove(Path); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    void Write(const Bytes& v_bytes) const
    {
        std::ofstream out(Path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(v_bytes.data()), static_cast<std::streamsize>(v_bytes.size()));
    }
    std::string Name() const { return Path.string(); }

private:
    std::filesystem::path Path;
};

// Opens the bytes as the program opens a file.
inline std::unique_ptr<EventDoc> Open(const Bytes& v_bytes, const std::string& s_name)
{
    TempFile file(s_name);
    file.Write(v_bytes);
    auto p_doc = std::make_unique<EventDoc>();
    if (!p_doc->OnOpenDocument(file.Name()))
        return nullptr;
    return p_doc;
}

// How a build of the shape is to end.
struct BuildEnd {
    // The lock message the build must end in; null: it must build, valid,
    // and the independent judge and the check command find nothing.
    const char* pLockMessage = nullptr;
    // A roster may have made the locks unable to stand: the build may end
    // in the lock message instead, and is then judged no further.
    bool bLocksMayFail = false;
};

// One build, its end, and what the independent judge and the check command
// find after it; never the internal error, never a placement in a slot
// without a time.
inline void ExpectBuilds(EventDoc& doc, bool b_fill, const char* p_when, const BuildEnd& end = {})
{
    SCOPED_TRACE(p_when);
    benchbuild::BuildScript script;
    script.bFill = b_fill;
    const std::vector<testcheck::LockedCell> v_locks = testcheck::TimetableChecker::TakeLocks(doc);
    const benchbuild::BuildFigures built = benchbuild::RunBuild(doc, script);
    EXPECT_FALSE(IsInternalError(built.sFirstMessage)) << built.sFirstMessage;
    EXPECT_TRUE(SlotsWithoutTime(doc).empty()) << SlotsWithoutTime(doc).front();
    const benchbuild::CheckFigures checked = benchbuild::RunCheck(doc);
    EXPECT_FALSE(IsInternalError(checked.sFirstMessage)) << checked.sFirstMessage;
    if (end.pLockMessage != nullptr) {
        EXPECT_EQ(built.sResult, "locks cannot stand");
        EXPECT_EQ(built.sFirstMessage, end.pLockMessage);
        return;
    }
    if (end.bLocksMayFail && built.sResult == "locks cannot stand") {
        EXPECT_NE(built.sFirstMessage.find("these locks prevent Rotavex"), std::string::npos) << built.sFirstMessage;
        return;
    }
    EXPECT_EQ(built.sResult, "built") << built.sFirstMessage;
    EXPECT_TRUE(built.bValid);
    const std::vector<std::string> v_problems = testcheck::TimetableChecker(doc).CheckAll(v_locks);
    EXPECT_TRUE(v_problems.empty()) << v_problems.front();
    EXPECT_EQ(checked.sResult, "valid") << checked.sFirstMessage;
}

// What the walk expects of the shape.
struct Expect {
    bool bFill = false;
    // The locks as the file opens, and at every step after it.
    std::vector<std::string> vLocks;
    // The open mends the file (a repair, the event marked modified); the
    // file saved after it opens as it was saved.
    bool bMendedAtOpen = false;
    // How the builds before the roster end.
    BuildEnd First;
    // How the builds after the roster end: a roster may put a participant
    // into two locked placements the builds then refuse (travel time), or
    // take one out of a pair of locks that could not stand.
    BuildEnd AfterRoster;
};

// The road: open, build, roster, the timetable records rebuilt from the
// days, build again, save and read back, build the file read back.
inline void WalkTheShape(const Bytes& v_file, const Expect& expect)
{
    std::unique_ptr<EventDoc> p_doc = Open(v_file, "shape");
    ASSERT_TRUE(p_doc != nullptr);
    EventDoc& doc = *p_doc;
    EXPECT_EQ(doc.GetLoadRepairs(), expect.bMendedAtOpen ? TRUE : FALSE);
    EXPECT_EQ(doc.IsModified(), expect.bMendedAtOpen);
    EXPECT_EQ(Locks(doc), expect.vLocks) << "as opened";
    EXPECT_TRUE(SlotsWithoutTime(doc).empty()) << "as opened: " << SlotsWithoutTime(doc).front();

    ExpectBuilds(doc, expect.bFill, "the first build", expect.First);
    EXPECT_EQ(Locks(doc), expect.vLocks) << "after the build";

    benchroster::RunRosterCommand(doc);
    EXPECT_EQ(Locks(doc), expect.vLocks) << "after the roster";
    // Every edit of the event rebuilds the timetable records from the
    // days, whether or not the roster changed members.
    doc.DocChanged(UpdateViewHint::e_general);
    EXPECT_EQ(Locks(doc), expect.vLocks) << "after the timetable records were rebuilt";
    EXPECT_TRUE(SlotsWithoutTime(doc).empty()) << "rebuilt: " << SlotsWithoutTime(doc).front();

    ExpectBuilds(doc, expect.bFill, "the build after the roster", expect.AfterRoster);
    EXPECT_EQ(Locks(doc), expect.vLocks) << "after the second build";

    // Saved and read back, the file keeps the locks and the slots' times,
    // and needs no mending any more.
    std::unique_ptr<EventDoc> p_read = Open(doc.WriteEventFile(), "saved");
    ASSERT_TRUE(p_read != nullptr);
    EXPECT_FALSE(p_read->GetLoadRepairs());
    EXPECT_FALSE(p_read->IsModified());
    EXPECT_EQ(Locks(*p_read), expect.vLocks) << "read back";
    ExpectBuilds(*p_read, expect.bFill, "the build of the file read back", expect.AfterRoster);
    EXPECT_EQ(Locks(*p_read), expect.vLocks) << "read back and built";
}

// The generated event of 30 groups and 120 participants over five days and
// six venues that the roads around a moment walk, travel on at 5 minutes.
inline std::unique_ptr<EventDoc> TravelEvent(std::uint32_t u_seed)
{
    sampleevents::ResetKeyCounters();
    benchevent::RosterOptions options;
    options.Event.nGroups = 30;
    options.Event.nParticipants = 120;
    options.Event.nDays = 5;
    options.Event.nVenues = 6;
    options.Event.uSeed = u_seed;
    std::unique_ptr<EventDoc> p_doc = benchevent::GenerateRosterEvent(options);
    p_doc->GetPreferences().SetAllowTravel(TRUE);
    p_doc->GetPreferences().SetTravelMinutes(5);
    return p_doc;
}

// Every placement, locked or not, "day venue hh:mm+minutes group", with
// " locked" after a lock, sorted; the day by its name or by its index.
enum class DayAs { e_index, e_name };
inline std::vector<std::string> Placements(const EventDoc& doc, DayAs e_day)
{
    std::vector<std::string> v_placed;
    ForEachSlot(doc, [&](int d, const Day& day, int v, const Timeslot& slot) {
        if (slot.IsEmpty())
            return;
        const std::string s_day = e_day == DayAs::e_name ? day.GetName() : std::to_string(d);
        v_placed.push_back(s_day + " " + doc.GetVenues().GetVenue(v).GetName() + " " + slot.GetTimeText(TRUE, FALSE)
                           + "+" + std::to_string(slot.GetSpan().GetTotalMinutes()) + " " + GroupName(doc, slot)
                           + (slot.IsLocked() ? " locked" : ""));
    });
    std::sort(v_placed.begin(), v_placed.end());
    return v_placed;
}

// An open with its message boxes recorded.
struct Opened {
    std::unique_ptr<EventDoc> pDoc;
    std::vector<std::string> vBoxes;
};

inline Opened OpenRecorded(const Bytes& v_file, const std::string& s_name)
{
    ScriptedMessageBox boxes;
    Opened opened;
    opened.pDoc = Open(v_file, s_name);
    for (const auto& box : boxes.Boxes())
        opened.vBoxes.push_back(box.sText);
    return opened;
}

} // namespace shapewalk
