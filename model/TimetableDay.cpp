#include "model/TimetableDay.h"

#include "framework/Archive.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "zelkit/values/ZelTimeslot.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

CHighTime InvalidTime()
{
    CHighTime dt;
    dt.SetStatus(CHighTime::invalid);
    return dt;
}

CHighTimeSpan InvalidSpan()
{
    CHighTimeSpan span;
    span.SetStatus(CHighTime::invalid);
    return span;
}

bool IsValidSpan(const CHighTimeSpan& span) { return span.GetStatus() == CHighTime::valid; }

bool HasValidTimes(const Timeslot& slot)
{
    return slot.GetStart().GetStatus() == CHighTime::valid && IsValidSpan(slot.GetSpan())
        && slot.GetEnd().GetStatus() == CHighTime::valid && IsValidSpan(slot.GetStartOffset())
        && IsValidSpan(slot.GetEndOffset());
}

BOOL Passes(Day::SlotFilter p_filter, const void* p_context, const Timeslot& slot)
{
    return p_filter == nullptr || p_filter(p_context, slot);
}

// The key a lock entry names: its item data without the sign that marks a
// changed time (worked in 32 bits, so no value overflows).
LONG UnsignedKey(LONG l_itemData)
{
    return l_itemData < 0 ? static_cast<LONG>(0u - static_cast<DWORD>(l_itemData)) : l_itemData;
}

BOOL GroupExists(const EventDoc* p_doc, LONG l_groupKey)
{
    return l_groupKey >= 0 && p_doc->GetGroups().FindByKey(l_groupKey) >= 0;
}

// The fewest bytes an old slot record takes: its start, two words, the
// venue count of its key list and the values flag.
constexpr std::size_t kMinOldSlotBytes = 12 + 4 + 4 + 4 + 4;

} // namespace

// ---- TimeslotLock ----

TimeslotLock::TimeslotLock() : dtStart(InvalidTime()), Span(InvalidSpan()) {}

TimeslotLock::TimeslotLock(const CHighTime& dt_start, LONG l_venueKey, LONG l_groupKey, LONG l_slotKey)
    : dtStart(dt_start), Span(InvalidSpan()), lVenueKey(l_venueKey), lGroupKey(l_groupKey), lSlotKey(l_slotKey)
{
}

TimeslotLock::TimeslotLock(const CHighTime& dt_start, const CHighTimeSpan& span, LONG l_venueKey, LONG l_groupKey,
                           LONG l_slotKey)
    : dtStart(dt_start), Span(span), lVenueKey(l_venueKey), lGroupKey(l_groupKey), lSlotKey(l_slotKey)
{
}

// ---- Day::SlotArray ----

Day::SlotArray::SlotArray() : ZelSortedArray<SlotDef>(&CompareStarts) {}

int Day::SlotArray::CompareStarts(const SlotDef* p_a, const SlotDef* p_b)
{
    const auto ll_a = static_cast<std::int64_t>(p_a->Start);
    const auto ll_b = static_cast<std::int64_t>(p_b->Start);
    return ll_a < ll_b ? -1 : (ll_a > ll_b ? 1 : 0);
}

int Day::SlotArray::FindFirst(const CHighTimeSpan& t) const
{
    return ZelSortedArray<SlotDef>::FindFirst(SlotDef(t, CHighTimeSpan()));
}

int Day::SlotArray::FindDef(const CHighTimeSpan& start, const CHighTimeSpan& length) const
{
    for (int i = FindFirst(start); i >= 0 && i < GetSize() && GetAt(i).Start == start; ++i) {
        if (GetAt(i).Length == length)
            return i;
    }
    return -1;
}

int Day::SlotArray::FindTime(const CHighTimeSpan& t) const
{
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i).Start == t || GetAt(i).GetEnd() == t)
            return i;
    }
    return -1;
}

int Day::SlotArray::GetLatestEnd() const
{
    int i_latest = -1;
    for (int i = 0; i < GetSize(); ++i) {
        if (i_latest < 0 || GetAt(i).GetEnd() >= GetAt(i_latest).GetEnd())
            i_latest = i;
    }
    return i_latest;
}

int Day::SlotArray::Merge(const SlotDef& def)
{
    int i_at = 0;
    int i = ZelSortedArray<SlotDef>::FindFirst(def, &i_at);
    if (i >= 0) {
        for (; i < GetSize() && GetAt(i).Start == def.Start; ++i) {
            if (GetAt(i).Length == def.Length)
                return i;
            if (GetAt(i).Length > def.Length)
                break;
        }
        i_at = i;
    }
    InsertAt(i_at, def);
    return i_at;
}

// ---- Day ----

Day::Day(EventDoc* p_doc, int i_dayIndex)
{
    Init(p_doc, i_dayIndex, nullptr);
}

void Day::Init(EventDoc* p_doc, int i_dayIndex, ZelRelTimeslotArray* p_previous)
{
    VenueSlots.RemoveAll();
    pDoc = p_doc;
    iDayIndex = i_dayIndex;
    if (pDoc == nullptr)
        return;

    const VenueList& venues = pDoc->GetVenues();
    VenueSlots.SetSize(venues.GetNumVenues());
    const DayDefBase& days = pDoc->GetEventDef().GetDayDef();
    if (iDayIndex < 0 || iDayIndex >= days.GetNumLayouts())
        return;
    const DayDefSlots& layout = days.GetDaySlots(iDayIndex);
    const ZelRelTimeslotArray& a_layout = layout.GetSlots();

    if (!layout.IsAllVenues()) {
        // Each slot belongs to the venue its set key names; a venue that is
        // gone takes its slots with it.
        for (int i = 0; i < a_layout.GetSize(); ++i) {
            const int i_venue = venues.FindByKey(a_layout[i].GetSetKey());
            if (i_venue >= 0)
                AddLayoutSlot(a_layout[i], i_venue, venues[i_venue].GetKey(), p_previous);
        }
    } else {
        for (int i_venue = venues.GetNumVenues() - 1; i_venue >= 0; --i_venue) {
            for (int i = 0; i < a_layout.GetSize(); ++i)
                AddLayoutSlot(a_layout[i], i_venue, venues[i_venue].GetKey(), p_previous);
        }
    }
    for (int i = 0; i < VenueSlots.GetSize(); ++i)
        VenueSlots[i].ReSort();
}

DWORD Day::LayoutKeys(const EventDoc* p_doc, int i_dayIndex)
{
    if (p_doc == nullptr)
        return 0;
    const VenueList& venues = p_doc->GetVenues();
    const DayDefBase& days = p_doc->GetEventDef().GetDayDef();
    if (i_dayIndex < 0 || i_dayIndex >= days.GetNumLayouts())
        return 0;
    const DayDefSlots& layout = days.GetDaySlots(i_dayIndex);
    const ZelRelTimeslotArray& a_layout = layout.GetSlots();

    // Init makes a slot per layout slot and venue, which takes a key, and
    // adds it to its venue's array, which first grows by a blank slot that
    // takes another.
    DWORD n_slots = 0;
    if (layout.IsAllVenues()) {
        n_slots = static_cast<DWORD>(a_layout.GetSize()) * static_cast<DWORD>(venues.GetNumVenues());
    } else {
        for (int i = 0; i < a_layout.GetSize(); ++i) {
            if (venues.FindByKey(a_layout[i].GetSetKey()) >= 0)
                ++n_slots;
        }
    }
    return 2 * n_slots;
}

void Day::AddLayoutSlot(const ZelRelTimeslot& layoutSlot, int i_venue, LONG l_venueKey,
                        ZelRelTimeslotArray* p_previous)
{
    ZelRelTimeslot probe(layoutSlot);
    probe.SetSetKey(l_venueKey);
    const int i_previous = p_previous ? p_previous->Find(probe) : -1;

    // A slot that stands unchanged in the previous list keeps the key the
    // previous list carries for it.
    LONG l_slotKey = -1;
    if (i_previous >= 0 && layoutSlot.GetItemData() > 0 && (*p_previous)[i_previous].GetItemData() > 0)
        l_slotKey = (*p_previous)[i_previous].GetItemData();

    const Timeslot slot(layoutSlot, iDayIndex, i_venue, l_slotKey);
    VenueSlots[i_venue].Add(slot);
    if (l_slotKey < 0 && i_previous >= 0)
        (*p_previous)[i_previous].SetItemData(slot.GetSlotKey());
}

LONG Day::GetDayId() const
{
    if (pDoc == nullptr || iDayIndex < 0)
        return -1;
    const DayDefBase& days = pDoc->GetEventDef().GetDayDef();
    return iDayIndex < days.GetNumDays() ? days.GetDayId(iDayIndex) : -1;
}

std::string Day::GetName() const
{
    if (pDoc == nullptr || iDayIndex < 0)
        return {};
    const DayDefBase& days = pDoc->GetEventDef().GetDayDef();
    return iDayIndex < days.GetNumDays() ? days.GetDayName(iDayIndex) : std::string();
}

int Day::GetNumDocVenues() const
{
    if (pDoc == nullptr)
        return 0;
    return std::min(VenueSlots.GetSize(), pDoc->GetNumVenues());
}

void Day::GetLocks(TimeslotLockArray& a_out, const ZelRelTimeslotArray* p_slots)
{
    a_out.RemoveAll();
    const int n_venues = GetNumDocVenues();
    if (n_venues == 0)
        return;
    const VenueList& venues = pDoc->GetVenues();

    if (p_slots == nullptr) {
        for (int i_venue = 0; i_venue < n_venues; ++i_venue) {
            const TimeslotArray& a_slots = VenueSlots[i_venue];
            for (int i = 0; i < a_slots.GetSize(); ++i) {
                const Timeslot& slot = a_slots[i];
                if (slot.IsLocked())
                    a_out.Add(TimeslotLock(slot.GetStart(), slot.GetSpan(), venues[i_venue].GetKey(),
                                           slot.GetGroup(), slot.GetSlotKey()));
            }
        }
        return;
    }

    for (int i_entry = p_slots->GetSize() - 1; i_entry >= 0; --i_entry) {
        const ZelRelTimeslot& entry = (*p_slots)[i_entry];
        const int i_venue = venues.FindByKey(entry.GetSetKey());
        if (i_venue < 0 || i_venue >= n_venues)
            continue;
        const LONG l_item = entry.GetItemData();
        const LONG l_key = UnsignedKey(l_item);

        // The slot the entry replaces, in its own venue first.
        const Timeslot* p_old = nullptr;
        int i_found = -1;
        if (VenueSlots[i_venue].FindSlotKey(l_key, i_found)) {
            p_old = &VenueSlots[i_venue][i_found];
        } else {
            for (int i_other = n_venues - 1; i_other >= 0 && p_old == nullptr; --i_other) {
                if (i_other != i_venue && VenueSlots[i_other].FindSlotKey(l_key, i_found))
                    p_old = &VenueSlots[i_other][i_found];
            }
        }
        if (p_old == nullptr || !p_old->IsLocked())
            continue;
        a_out.Add(TimeslotLock(Timeslot::GetBaseDate() + entry.GetStart(), entry.GetLength(), entry.GetSetKey(),
                               p_old->GetGroup(), l_item > 0 ? l_key : -1));
    }
}

void Day::SetLocks(const TimeslotLockArray& a_locks)
{
    if (pDoc == nullptr)
        return;
    const int n_venues = GetNumDocVenues();
    for (int i_lock = a_locks.GetSize() - 1; i_lock >= 0; --i_lock) {
        const TimeslotLock& lock = a_locks[i_lock];
        const int i_venue = pDoc->GetVenues().FindByKey(lock.lVenueKey);
        if (i_venue < 0 || i_venue >= n_venues)
            continue;
        if (!GroupExists(pDoc, lock.lGroupKey))
            continue;
        TimeslotArray& a_slots = VenueSlots[i_venue];
        int i_slot = -1;
        if (lock.lSlotKey >= 0 && a_slots.FindSlotKey(lock.lSlotKey, i_slot)) {
            Timeslot& slot = a_slots.ElementAt(i_slot);
            if (!slot.IsLocked()) {
                slot.SetGroup(lock.lGroupKey);
                slot.SetLocked(TRUE);
            }
            continue;
        }
        // By its start, into one slot: a group locked into two slots of
        // one venue would stand in two places at once. A slot of no length
        // and the slot it begins share their start, so the lock goes into
        // the unlocked slot of its own length where the venue still has
        // one (and a lock of either stays where it was), else, where the
        // user changed its slot's length, into the unlocked slot of its
        // start whose length is nearest its own (the longer of two as
        // near), which the slots' order, keeping none among equal starts,
        // could not tell.
        const int i_into = FindSlotForLock(a_slots, lock);
        if (i_into >= 0) {
            Timeslot& slot = a_slots.ElementAt(i_into);
            slot.SetGroup(lock.lGroupKey);
            slot.SetLocked(TRUE);
        }
    }
}

int Day::FindSlotForLock(const TimeslotArray& a_slots, const TimeslotLock& lock)
{
    int i_best = -1;
    CHighTimeSpan best_gap;
    for (int i = 0; i < a_slots.GetSize(); ++i) {
        const Timeslot& slot = a_slots[i];
        if (slot.GetStart() != lock.dtStart || slot.IsLocked())
            continue;
        // A lock without a length (or of none valid) takes the longest.
        const CHighTimeSpan gap = IsValidSpan(lock.Span) && IsValidSpan(slot.GetSpan())
            ? (slot.GetSpan() < lock.Span ? lock.Span - slot.GetSpan() : slot.GetSpan() - lock.Span)
            : CHighTimeSpan(0) - slot.GetSpan();
        const bool b_nearer = i_best < 0 || gap < best_gap
            || (gap == best_gap && a_slots[i_best].GetSpan() < slot.GetSpan());
        if (b_nearer) {
            i_best = i;
            best_gap = gap;
        }
    }
    return i_best;
}

void Day::RemoveVenue(int i_venue)
{
    if (i_venue < 0 || i_venue >= VenueSlots.GetSize())
        return;
    VenueSlots.RemoveAt(i_venue);
    // The slots behind it now stand one column further up.
    for (int v = i_venue; v < VenueSlots.GetSize(); ++v) {
        TimeslotArray& a_slots = VenueSlots[v];
        for (int i = 0; i < a_slots.GetSize(); ++i)
            a_slots.ElementAt(i).SetVenue(v);
    }
}

int Day::CountLocked(LONG l_groupKey, int i_venue) const
{
    int n_locked = 0;
    for (int v = 0; v < VenueSlots.GetSize(); ++v) {
        if (i_venue >= 0 && v != i_venue)
            continue;
        const TimeslotArray& a_slots = VenueSlots[v];
        for (int i = 0; i < a_slots.GetSize(); ++i) {
            if (a_slots[i].IsLocked() && a_slots[i].GetGroup() == l_groupKey)
                ++n_locked;
        }
    }
    return n_locked;
}

int Day::CountUnfilled(int i_venue) const
{
    int n_unfilled = 0;
    for (int v = 0; v < VenueSlots.GetSize(); ++v) {
        if (i_venue < 0 || v == i_venue)
            n_unfilled += VenueSlots[v].GetNumUnfilled();
    }
    return n_unfilled;
}

void Day::CollectSlots(ZelArray<const Timeslot*>& a_out, int i_venue, SlotFilter p_filter,
                       const void* p_context) const
{
    if (i_venue < 0 || i_venue >= VenueSlots.GetSize())
        return;
    const TimeslotArray& a_slots = VenueSlots[i_venue];
    for (int i = 0; i < a_slots.GetSize(); ++i) {
        if (Passes(p_filter, p_context, a_slots[i]))
            a_out.Add(&a_slots[i]);
    }
}

void Day::CollectAllSlots(ZelArray<const Timeslot*>& a_out, SlotFilter p_filter, const void* p_context) const
{
    for (int v = 0; v < VenueSlots.GetSize(); ++v)
        CollectSlots(a_out, v, p_filter, p_context);
}

void Day::AddVenueSlotDefs(SlotArray& a_defs, int i_venue, SlotFilter p_filter, const void* p_context) const
{
    if (i_venue < 0 || i_venue >= VenueSlots.GetSize())
        return;
    const TimeslotArray& a_slots = VenueSlots[i_venue];
    for (int i = 0; i < a_slots.GetSize(); ++i) {
        if (Passes(p_filter, p_context, a_slots[i]))
            a_defs.Merge(SlotDef(a_slots[i].GetStartOffset(), a_slots[i].GetSpan()));
    }
}

void Day::AddAllSlotDefs(SlotArray& a_defs, SlotFilter p_filter, const void* p_context) const
{
    for (int v = 0; v < VenueSlots.GetSize(); ++v)
        AddVenueSlotDefs(a_defs, v, p_filter, p_context);
}

void Day::GetVenueSlotDefs(SlotArray& a_defs, int i_venue, SlotFilter p_filter, const void* p_context) const
{
    a_defs.RemoveAll();
    AddVenueSlotDefs(a_defs, i_venue, p_filter, p_context);
}

void Day::GetAllSlotDefs(SlotArray& a_defs, SlotFilter p_filter, const void* p_context) const
{
    a_defs.RemoveAll();
    AddAllSlotDefs(a_defs, p_filter, p_context);
}

void Day::StampPositions()
{
    for (int v = 0; v < VenueSlots.GetSize(); ++v) {
        TimeslotArray& a_slots = VenueSlots[v];
        for (int i = 0; i < a_slots.GetSize(); ++i) {
            a_slots.ElementAt(i).SetDay(iDayIndex);
            a_slots.ElementAt(i).SetVenue(v);
        }
        a_slots.ReSort();
    }
}

int Day::ResolveLoaded(int i_dayIndex, const ZelArray<BOOL>& a_kept, LockMends* p_mends)
{
    for (int v = std::min(VenueSlots.GetSize(), a_kept.GetSize()) - 1; v >= 0; --v) {
        if (!a_kept[v])
            VenueSlots.RemoveAt(v);
    }
    iDayIndex = i_dayIndex;
    // The locks of groups as the file holds them, by slot key (each slot
    // read took a key of its own), to tell afterwards which were moved or
    // went.
    struct HeldLock {
        int iVenue;
        LONG lSlotKey;
        LONG lGroupKey;
        CHighTimeSpan Start;
        CHighTimeSpan Span;
    };
    std::vector<HeldLock> v_held;
    if (p_mends != nullptr) {
        for (int v = 0; v < VenueSlots.GetSize(); ++v) {
            const TimeslotArray& a_slots = VenueSlots[v];
            for (int i = 0; i < a_slots.GetSize(); ++i) {
                const Timeslot& slot = a_slots[i];
                if (slot.IsLocked() && slot.GetGroup() >= 0)
                    v_held.push_back({v, slot.GetSlotKey(), slot.GetGroup(), slot.GetStartOffset(), slot.GetSpan()});
            }
        }
    }
    int n_emptied = 0;
    for (int v = 0; v < VenueSlots.GetSize(); ++v) {
        TimeslotArray& a_slots = VenueSlots[v];
        for (int i = 0; i < a_slots.GetSize();) {
            Timeslot& slot = a_slots.ElementAt(i);
            // A slot without a time can be no placement's time: the build
            // and the check would take it to meet nothing. One of a
            // negative length is the moment at its start that the layout's
            // slot is, and keeps its lock.
            if (!HasValidTimes(slot)) {
                a_slots.RemoveAt(i);
                ++n_emptied;
                continue;
            }
            if (slot.GetSpan().IsNegative()) {
                slot.SetSpan(CHighTimeSpan(0));
                ++n_emptied;
            }
            slot.SetDay(iDayIndex);
            slot.SetVenue(v);
            if (slot.GetGroup() >= 0 && !GroupExists(pDoc, slot.GetGroup())) {
                slot.SetGroup(-1);
                slot.SetLocked(FALSE);
                ++n_emptied;
            } else if (slot.GetGroup() < 0 && slot.IsLocked()) {
                // A lock holds a group in its slot; one without a group
                // locks nothing, and the build would take it for a group
                // to keep.
                slot.SetLocked(FALSE);
                ++n_emptied;
            }
            ++i;
        }
        // A slot of a day or more would otherwise take every later slot of
        // the venue, and their locks, with it as an overlap.
        n_emptied += CutTooLongSlots(a_slots);
        n_emptied += DropOverlappingSlots(a_slots);
    }
    for (const HeldLock& held : v_held) {
        TimeslotArray& a_slots = VenueSlots[held.iVenue];
        int i_now = -1;
        const Timeslot* p_now = a_slots.FindSlotKey(held.lSlotKey, i_now) ? &a_slots[i_now] : nullptr;
        const bool b_kept = p_now != nullptr && p_now->IsLocked() && p_now->GetGroup() == held.lGroupKey;
        if (b_kept && p_now->GetStartOffset() == held.Start && p_now->GetSpan() == held.Span)
            continue;
        LockMend mend;
        mend.iDay = iDayIndex;
        mend.iVenue = held.iVenue;
        mend.lGroupKey = held.lGroupKey;
        mend.Start = held.Start;
        mend.Span = held.Span;
        mend.bKept = b_kept;
        if (b_kept) {
            mend.NewStart = p_now->GetStartOffset();
            mend.NewSpan = p_now->GetSpan();
        }
        p_mends->push_back(mend);
    }
    return n_emptied;
}

int Day::CutTooLongSlots(TimeslotArray& a_slots)
{
    if (a_slots.GetSize() == 0)
        return 0;
    const CHighTimeSpan max_length(DayDefSlots::GetMaxDayLength());
    CHighTimeSpan first = a_slots[0].GetStartOffset();
    for (int i = 1; i < a_slots.GetSize(); ++i) {
        if (a_slots[i].GetStartOffset() < first)
            first = a_slots[i].GetStartOffset();
    }
    const CHighTimeSpan day_end = first + max_length;
    int n_cut = 0;
    for (int i = 0; i < a_slots.GetSize(); ++i) {
        Timeslot& slot = a_slots.ElementAt(i);
        if (slot.GetSpan() < max_length && slot.GetEndOffset() <= day_end)
            continue;
        // The next slot of a later start; the array stands in order of
        // start.
        CHighTimeSpan limit = day_end;
        for (int j = i + 1; j < a_slots.GetSize(); ++j) {
            if (a_slots[j].GetStartOffset() > slot.GetStartOffset()) {
                if (a_slots[j].GetStartOffset() < limit)
                    limit = a_slots[j].GetStartOffset();
                break;
            }
        }
        if (slot.GetEndOffset() <= limit)
            continue;
        ++n_cut;
        if (limit <= slot.GetStartOffset()) {
            a_slots.RemoveAt(i);
            --i;
            continue;
        }
        slot.SetSpan(limit - slot.GetStartOffset());
    }
    if (n_cut > 0)
        a_slots.ReSort();
    return n_cut;
}

int Day::UnlockWhatTheLayoutLacks(LockMends* p_mends)
{
    if (pDoc == nullptr)
        return 0;
    const DayDefBase& days = pDoc->GetEventDef().GetDayDef();
    const VenueList& venues = pDoc->GetVenues();
    // Without timeslots the event has no timetable to rebuild, and a day
    // without a layout rebuilds empty.
    const DayDefSlots* p_layout = iDayIndex >= 0 && iDayIndex < days.GetNumLayouts() && days.GetNumTimeslots() > 0
        ? &days.GetDaySlots(iDayIndex)
        : nullptr;
    int n_unlocked = 0;
    for (int v = 0; v < GetNumDocVenues(); ++v) {
        // The slots a rebuild gives the venue, as Init makes them: start
        // and length (probes of key 0 take no slot key), in order of
        // start.
        struct Free {
            CHighTimeSpan Start;
            CHighTimeSpan Span;
            bool bTaken;
        };
        std::vector<Free> v_free;
        if (p_layout != nullptr) {
            const ZelRelTimeslotArray& a_layout = p_layout->GetSlots();
            for (int i = 0; i < a_layout.GetSize(); ++i) {
                if (!p_layout->IsAllVenues() && a_layout[i].GetSetKey() != venues[v].GetKey())
                    continue;
                const Timeslot probe(a_layout[i], iDayIndex, v, 0);
                if (HasValidTimes(probe))
                    v_free.push_back({probe.GetStartOffset(), probe.GetSpan(), false});
            }
        }
        const auto by_start = [](const Free& a, const Free& b) { return a.Start < b.Start; };
        std::stable_sort(v_free.begin(), v_free.end(), by_start);
        // SetLocks puts the locks back from the last to the first, each
        // into the free slot of its start nearest its length (the longer
        // of two as near), as FindSlotForLock chooses.
        TimeslotArray& a_slots = VenueSlots[v];
        for (int i = a_slots.GetSize() - 1; i >= 0; --i) {
            Timeslot& slot = a_slots.ElementAt(i);
            if (!slot.IsLocked() || slot.GetGroup() < 0)
                continue;
            const Free probe{slot.GetStartOffset(), slot.GetSpan(), false};
            const auto range = std::equal_range(v_free.begin(), v_free.end(), probe, by_start);
            Free* p_best = nullptr;
            CHighTimeSpan best_gap;
            for (auto it = range.first; it != range.second; ++it) {
                if (it->bTaken)
                    continue;
                const CHighTimeSpan gap
                    = it->Span < slot.GetSpan() ? slot.GetSpan() - it->Span : it->Span - slot.GetSpan();
                if (p_best == nullptr || gap < best_gap || (gap == best_gap && p_best->Span < it->Span)) {
                    p_best = &*it;
                    best_gap = gap;
                }
            }
            if (p_best != nullptr) {
                p_best->bTaken = true;
                continue;
            }
            if (p_mends != nullptr) {
                LockMend mend;
                mend.iDay = iDayIndex;
                mend.iVenue = v;
                mend.lGroupKey = slot.GetGroup();
                mend.Start = slot.GetStartOffset();
                mend.Span = slot.GetSpan();
                p_mends->push_back(mend);
            }
            slot.SetLocked(FALSE);
            ++n_unlocked;
        }
    }
    return n_unlocked;
}

int Day::DropOverlappingSlots(TimeslotArray& a_slots)
{
    // The slots of one venue follow one another: a group placed in two of
    // them that overlap would be in two places at once, which no check of
    // the build looks for within one venue. The earlier start is kept, and
    // of slots that share a start the ones the day's layout keeps, which
    // sorts the shorter first: the shortest slot of some length, and one
    // moment (a slot of no length) beside it, wherever the order of equal
    // starts put them. So the timetable opens with the slots every rebuild
    // from the layout gives it again, and a lock in one stays there.
    std::vector<bool> v_dropped(static_cast<std::size_t>(a_slots.GetSize()), false);
    bool b_any = false;
    CHighTimeSpan latest_end;
    for (int i_run = 0; i_run < a_slots.GetSize();) {
        const CHighTimeSpan start = a_slots[i_run].GetStartOffset();
        int i_end = i_run;
        int i_moment = -1;
        int i_shortest = -1;
        for (; i_end < a_slots.GetSize() && a_slots[i_end].GetStartOffset() == start; ++i_end) {
            const Timeslot& slot = a_slots[i_end];
            if (!slot.GetSpan().IsPositive()) {
                if (i_moment < 0)
                    i_moment = i_end;
            } else if (i_shortest < 0 || slot.GetSpan() < a_slots[i_shortest].GetSpan()) {
                i_shortest = i_end;
            }
        }
        const bool b_inside = b_any && start < latest_end;
        for (int i = i_run; i < i_end; ++i)
            v_dropped[static_cast<std::size_t>(i)] = b_inside || (i != i_moment && i != i_shortest);
        if (!b_inside) {
            const CHighTimeSpan end = i_shortest >= 0 ? a_slots[i_shortest].GetEndOffset() : start;
            if (!b_any || latest_end < end)
                latest_end = end;
            b_any = true;
        }
        i_run = i_end;
    }
    int n_dropped = 0;
    for (int i = a_slots.GetSize() - 1; i >= 0; --i) {
        if (v_dropped[static_cast<std::size_t>(i)]) {
            a_slots.RemoveAt(i);
            ++n_dropped;
        }
    }
    return n_dropped;
}

void Day::Serialize(CArchive& ar)
{
    const UINT u_version = GetArchiveVersionChecked(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(iDayIndex);
        VenueSlots.Serialize(ar);
        return;
    }
    if (u_version >= 1 && u_version <= 6) {
        LoadOldSlots(ar);
        return;
    }
    DWORD u_index = 0;
    ar >> u_index;
    ZelArray<TimeslotArray> a_loaded;
    a_loaded.Serialize(ar);
    iDayIndex = static_cast<int>(u_index);
    VenueSlots = std::move(a_loaded);
    StampPositions();
}

void Day::LoadOldSlots(CArchive& ar)
{
    COleDateTime dt_dropped;
    DWORD u_dropped = 0, n_count = 0, u_hasSlots = 0;
    ar >> dt_dropped >> u_dropped >> n_count >> u_hasSlots;
    if (u_hasSlots == 0)
        return;
    ar.CheckAvailable(n_count, kMinOldSlotBytes);

    // The day's slots come from its layout; the old records only say which
    // group was placed, and locked, at which start in each venue.
    EventDoc* p_doc = GetArchiveDoc(ar);
    Init(p_doc, iDayIndex, nullptr);
    for (DWORD i = 0; i < n_count; ++i) {
        OldTimeslot old;
        old.Serialize(ar);
        const CHighTimeSpan start = ZelRelTimeslot::GetRelative(ZelOleDateTime(old.GetStart()));
        const int n_venues = std::min(old.GetCount(), GetNumDocVenues());
        for (int v = 0; v < n_venues; ++v) {
            TimeslotArray& a_slots = VenueSlots[v];
            const int i_slot = a_slots.FindFirst(start, TRUE);
            if (i_slot < 0)
                continue;
            const LONG l_group = old.GetKeys()[v];
            if (!GroupExists(p_doc, l_group))
                continue;
            Timeslot& slot = a_slots.ElementAt(i_slot);
            slot.SetGroup(l_group);
            if (v < old.GetFlags().GetSize() && old.GetFlags().IsSet(v))
                slot.SetLocked(TRUE);
        }
    }
}
