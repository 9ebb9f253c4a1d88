/*
 * Models a timetable slot whose start and span are stored, while its end and its offsets from a
 * shared base date are derived from them. It also holds an ordered array of slots and a position
 * pointer that follows a slot after it moves. Each slot draws a key from a counter shared by all
 * slots unless a key is given. The array keeps a key-to-position index, rebuilt only when needed,
 * and a change counter that each structural change bumps. A TimeslotPtr records that counter plus
 * a snapshot of its slot's start and key; settling it re-sorts the array if the start moved and
 * finds the slot again by key.
 */
#include "model/Timeslot.h"

#include "framework/Archive.h"
#include "framework/PlatformTime.h"
#include "model/DayDefSlots.h"
#include "model/General.h"
#include "zelkit/base/ZelAssert.h"
#include "zelkit/values/ZelTimeslot.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

// The key the next slot built without one takes.
LONG g_lNextSlotKey = 1;

// A key of 0 or more is kept as given; a negative one draws the next counter value, so the counter
// advances only for slots built without a key.
LONG TakeSlotKey(LONG l_slotKey)
{
    if (l_slotKey >= 0)
        return l_slotKey;
    const LONG l_key = g_lNextSlotKey;
    // The increment is done as DWORD, so passing the LONG maximum wraps instead of overflowing a
    // signed value.
    g_lNextSlotKey = static_cast<LONG>(static_cast<DWORD>(g_lNextSlotKey) + 1);
    return l_key;
}

// Search probes are never stored, so they do not use up slot keys.
constexpr LONG kProbeKey = 0;

CHighTime InvalidHighTime()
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

bool IsValid(const CHighTime& dt) { return dt.GetStatus() == CHighTime::valid; }
bool IsValid(const CHighTimeSpan& span) { return span.GetStatus() == CHighTime::valid; }

// Slots are half-open: [start offset, end offset).
bool Overlaps(const Timeslot& slot, const Timeslot& s)
{
    // Both orders are checked. Slot [10,10) against s [10,20) meets through the second test.
    // [10,10) against [10,10), or [0,10) against [10,10), meets through neither.
    return (slot.GetStartOffset() <= s.GetStartOffset() && slot.GetEndOffset() > s.GetStartOffset())
        || (slot.GetStartOffset() >= s.GetStartOffset() && slot.GetStartOffset() < s.GetEndOffset());
}

} // namespace

// ---- Timeslot ----

void Timeslot::SkipSlotKeys(DWORD n_keys)
{
    // Moves the shared counter past n_keys values, with the same unsigned wrap, so TakeSlotKey
    // does not hand those values out next.
    g_lNextSlotKey = static_cast<LONG>(static_cast<DWORD>(g_lNextSlotKey) + n_keys);
}

// Every time starts invalid and a new key is drawn; the times become valid only through
// SetTimesFromStart.
Timeslot::Timeslot()
    : Start(InvalidHighTime()), Span(InvalidSpan()), End(InvalidHighTime()), StartOffset(InvalidSpan()),
      EndOffset(InvalidSpan()), lSlotKey(TakeSlotKey(-1))
{
}

Timeslot::Timeslot(const CHighTime& dt_start, const CHighTimeSpan& span) : Timeslot()
{
    // An invalid start or span leaves the slot's times invalid, while its key is still drawn.
    if (IsValid(dt_start) && IsValid(span))
        SetTimesFromStart(dt_start, span);
}

Timeslot::Timeslot(const ZelRelTimeslot& rel, int i_day, int i_venue, LONG l_slotKey)
    : Start(InvalidHighTime()), Span(InvalidSpan()), End(InvalidHighTime()), StartOffset(InvalidSpan()),
      EndOffset(InvalidSpan()), iDay(i_day), iVenue(i_venue), lCombKey(rel.GetCombinationKey()),
      lSlotKey(TakeSlotKey(l_slotKey))
{
    // A slot of no length is a moment of the day, kept at its time: an event
    // file can hold one, a lock in it stays there through every rebuild of
    // the days, and the clash tests take it to meet the slots it starts in.
    // One of a negative length is the same moment: its start is the one
    // time it gives, and the open has made its layout slot a moment too.
    if (IsValid(rel.GetStart()) && IsValid(rel.GetLength()))
        SetTimesFromStart(GetBaseDate() + rel.GetStart(),
                          rel.GetLength().IsNegative() ? CHighTimeSpan(0) : CHighTimeSpan(rel.GetLength()));
}

Timeslot::Timeslot(const CHighTimeSpan& start_offset, const CHighTimeSpan& span, int i_day, int i_venue,
    LONG l_slotKey)
    : Start(InvalidHighTime()), Span(InvalidSpan()), End(InvalidHighTime()), StartOffset(InvalidSpan()),
      EndOffset(InvalidSpan()), iDay(i_day), iVenue(i_venue), lSlotKey(TakeSlotKey(l_slotKey))
{
    if (IsValid(start_offset) && IsValid(span))
        SetTimesFromStart(GetBaseDate() + start_offset, span);
}

// The copy keeps the source's slot key, so the key names the same slot in every copy.
Timeslot::Timeslot(const Timeslot& src)
    : Start(src.Start), Span(src.Span), End(src.End), StartOffset(src.StartOffset), EndOffset(src.EndOffset),
      lGroupKey(src.lGroupKey), bLocked(src.bLocked), iDay(src.iDay), iVenue(src.iVenue), lCombKey(src.lCombKey),
      uSpare(src.uSpare), lSlotKey(src.lSlotKey)
{
}

Timeslot& Timeslot::operator=(const Timeslot& src)
{
    Start = src.Start;
    Span = src.Span;
    End = src.End;
    StartOffset = src.StartOffset;
    EndOffset = src.EndOffset;
    lGroupKey = src.lGroupKey;
    bLocked = src.bLocked;
    iDay = src.iDay;
    iVenue = src.iVenue;
    lCombKey = src.lCombKey;
    uSpare = src.uSpare;
    lSlotKey = src.lSlotKey;
    return *this;
}

// The timetable's slots stand on the same base as the day layouts they are
// made from, so a layout slot's offset is the timetable slot's offset.
const CHighTime& Timeslot::GetBaseDate()
{
    return GetSlotBaseDate();
}

void Timeslot::SetTimesFromStart(const CHighTime& dt_start, const CHighTimeSpan& span)
{
    Start = dt_start;
    Span = span;
    DeriveTimes();
}

void Timeslot::DeriveTimes()
{
    // Every setter ends here, so End and the offsets follow Start and Span. EndOffset is built
    // from StartOffset and Span, not from End.
    End = Start + Span;
    StartOffset = Start - GetBaseDate();
    EndOffset = StartOffset + Span;
}

void Timeslot::SetStartOffset(const CHighTimeSpan& start_offset)
{
    Start = GetBaseDate() + start_offset;
    DeriveTimes();
}

void Timeslot::SetSpan(const CHighTimeSpan& span)
{
    Span = span;
    DeriveTimes();
}

bool Timeslot::operator==(const Timeslot& other) const
{
    // Only the times, the day and the venue count; the group, the lock, the combination and the
    // slot key do not.
    return Start == other.Start && End == other.End && Span == other.Span && iDay == other.iDay
        && iVenue == other.iVenue;
}

std::string Timeslot::GetTimeText(BOOL b_24Hour, BOOL b_end) const
{
    // b_end picks End over Start. In 12-hour form the whole text is lowered, the %p marker
    // included, giving for example "02:30pm".
    const CHighTime& dt = b_end ? End : Start;
    if (b_24Hour)
        return dt.Format("%H:%M");
    std::string s_text = dt.Format("%I:%M%p");
    for (char& c : s_text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s_text;
}

void Timeslot::Serialize(CArchive& ar)
{
    const UINT u_version = GetArchiveVersion(ar);
    if (ar.IsStoring()) {
        // Start and Span are the only times written, and the slot key is not written at all.
        // Loading rebuilds the rest through DeriveTimes, and the slot keeps the key drawn when it
        // was built.
        ar << Start << Span << static_cast<DWORD>(bLocked) << static_cast<DWORD>(lGroupKey)
           << static_cast<DWORD>(iDay) << static_cast<DWORD>(iVenue) << static_cast<DWORD>(lCombKey);
        return;
    }
    // Older files are read through OldTimeslot, which takes versions 1 to 6.
    if (u_version < 7)
        CArchive::ThrowBadSchema("a timeslot of a file older than version 7");
    CHighTime dt_start;
    CHighTimeSpan span;
    LONG l_locked = 0, l_group = 0, l_day = 0, l_venue = 0, l_comb = -1;
    ar >> dt_start >> span >> l_locked >> l_group >> l_day >> l_venue;
    // Before version 32 the combination key stays -1.
    if (u_version >= 32)
        ar >> l_comb;
    // The fields are assigned only after every read, so a failing read leaves the slot as it was.
    Start = dt_start;
    Span = span;
    bLocked = l_locked;
    lGroupKey = l_group;
    iDay = l_day;
    iVenue = l_venue;
    lCombKey = l_comb;
    DeriveTimes();
}

// ---- TimeslotArray ----

TimeslotArray::TimeslotArray(CompareFunc p_compare) : Base(p_compare ? p_compare : &CompareStarts) {}

// The source's order is taken before copying, so the copied elements stay in that order.
TimeslotArray::TimeslotArray(const TimeslotArray& src) : Base(src.GetCompareFunc())
{
    Base::Copy(src);
}

TimeslotArray& TimeslotArray::operator=(const TimeslotArray& src)
{
    if (this != &src) {
        Base::SetCompareFunc(src.GetCompareFunc());
        Base::Copy(src);
        // Bumps this array's counter, so each TimeslotPtr made on it before the assignment fails
        // its check.
        Changed();
    }
    return *this;
}

TimeslotArray::TimeslotArray(TimeslotArray&& src) noexcept
    : Base(std::move(src)), SlotKeyIndex(std::move(src.SlotKeyIndex)), bKeyIndexCurrent(src.bKeyIndexCurrent),
      lChangeCounter(src.lChangeCounter)
{
    // The source no longer holds the index; marking it stale makes its next key lookup rebuild.
    src.bKeyIndexCurrent = FALSE;
}

TimeslotArray& TimeslotArray::operator=(TimeslotArray&& src) noexcept
{
    if (this != &src) {
        Base::operator=(std::move(src));
        SlotKeyIndex = std::move(src.SlotKeyIndex);
        bKeyIndexCurrent = src.bKeyIndexCurrent;
        src.bKeyIndexCurrent = FALSE;
        // The slots here are new to pointers made on this array.
        Changed();
    }
    return *this;
}

void TimeslotArray::SetCompareFunc(CompareFunc p_compare)
{
    // A null function falls back to start order.
    Base::SetCompareFunc(p_compare ? p_compare : &CompareStarts);
}

int TimeslotArray::CompareStarts(const Timeslot* p_a, const Timeslot* p_b)
{
    const auto ll_a = static_cast<std::int64_t>(p_a->GetStart());
    const auto ll_b = static_cast<std::int64_t>(p_b->GetStart());
    if (ll_a != ll_b)
        return ll_a < ll_b ? -1 : 1;
    // Slots that start together go in the day layout's order, the shorter
    // first: a moment comes before the slot of some length it starts, in
    // the file as opened and in the arrays rebuilt from the layout alike,
    // so the slots next to each other are the same ones before and after a
    // rebuild.
    const auto ll_spanA = static_cast<std::int64_t>(p_a->GetSpan());
    const auto ll_spanB = static_cast<std::int64_t>(p_b->GetSpan());
    // For example, a slot at 9:00 of span 0 sorts before one at 9:00 lasting an hour; equal starts
    // and equal spans compare equal.
    return ll_spanA < ll_spanB ? -1 : (ll_spanA > ll_spanB ? 1 : 0);
}

int TimeslotArray::LowerBoundStart(std::int64_t ll_start) const
{
    // The array is ordered by start first, whatever breaks the ties.
    const auto it = std::partition_point(Elements.begin(), Elements.end(),
        [ll_start](const Timeslot& slot) { return static_cast<std::int64_t>(slot.GetStart()) < ll_start; });
    // This is a binary search: the result is the first position whose start is at or after
    // ll_start, or GetSize when there is none.
    return static_cast<int>(it - Elements.begin());
}

void TimeslotArray::Changed()
{
    bKeyIndexCurrent = FALSE;
    // The counter is incremented unsigned, so it wraps instead of overflowing; pointers compare it
    // only for equality.
    lChangeCounter = static_cast<LONG>(static_cast<DWORD>(lChangeCounter) + 1);
}

int TimeslotArray::Add(const Timeslot& slot)
{
    int i_insertAt = 0;
    // A slot that compares equal is inserted at the position Find returns for it, and any other
    // slot at the insertion point, so the order holds either way.
    const int i_found = Find(slot, &i_insertAt);
    const int i_at = i_found >= 0 ? i_found : i_insertAt;
    Base::InsertAt(i_at, slot);
    Changed();
    return i_at;
}

void TimeslotArray::RemoveAll()
{
    Base::RemoveAll();
    // The key index is emptied along with the slots.
    SlotKeyIndex.RemoveAll();
    Changed();
}

void TimeslotArray::RemoveAt(int i_index, int n_count)
{
    Base::RemoveAt(i_index, n_count);
    Changed();
}

int TimeslotArray::FindSorted(const Timeslot& slot, int& i_insertAt) const
{
    return Find(slot, &i_insertAt);
}

void TimeslotArray::ReSort()
{
    // The sort is stable, so slots equal in the comparison keep their relative order; Settle calls
    // this after a slot's start moves.
    std::stable_sort(Elements.begin(), Elements.end(),
        [this](const Timeslot& a, const Timeslot& b) { return CompareElements(a, b) < 0; });
    Changed();
}

void TimeslotArray::RebuildKeyIndex()
{
    // Sizes the index to the slot count and maps each slot's key to its position; FindSlotKey
    // calls this only when the index is stale.
    SlotKeyIndex.InitIndex(static_cast<UINT>(GetSize()));
    for (int i = GetSize() - 1; i >= 0; --i)
        SlotKeyIndex.SetAt(GetAt(i).GetSlotKey(), i);
    bKeyIndexCurrent = TRUE;
}

BOOL TimeslotArray::FindSlotKey(LONG l_slotKey, int& i_index)
{
    // The index is rebuilt lazily, only after a change has marked it stale.
    if (!bKeyIndexCurrent)
        RebuildKeyIndex();
    return SlotKeyIndex.Lookup(l_slotKey, i_index);
}

int TimeslotArray::FindFirst(const CHighTimeSpan& t, BOOL b_start) const
{
    // The probe uses key 0, so lookups draw no keys; its day and venue of -1 play no part in the
    // search.
    const Timeslot probe(t, CHighTimeSpan(0), -1, -1, kProbeKey);
    const int i_first = LowerBoundStart(static_cast<std::int64_t>(probe.GetStart()));
    if (b_start)
        return i_first < GetSize() && GetAt(i_first).GetStartOffset() == t ? i_first : -1;
    const int i_before = i_first - 1;
    return i_before >= 0 && GetAt(i_before).GetEndOffset() == t ? i_before : -1;
}

int TimeslotArray::FindFirstAt(const CHighTime& t, BOOL b_start) const
{
    // This is the same search on absolute times: t becomes an offset for the probe, and the
    // matches compare Start and End with t.
    const Timeslot probe(t - Timeslot::GetBaseDate(), CHighTimeSpan(0), -1, -1, kProbeKey);
    const int i_first = LowerBoundStart(static_cast<std::int64_t>(probe.GetStart()));
    if (b_start)
        return i_first < GetSize() && GetAt(i_first).GetStart() == t ? i_first : -1;
    const int i_before = i_first - 1;
    return i_before >= 0 && GetAt(i_before).GetEnd() == t ? i_before : -1;
}

int TimeslotArray::FindOverlapping(const Timeslot& slot, ZelArray<int>& a_out) const
{
    int i_insertAt = 0;
    // The walks start from the slot's own position if Find finds it, and otherwise from where it
    // would go.
    int i_place = FindSorted(slot, i_insertAt);
    if (i_place < 0)
        i_place = i_insertAt;
    // A slot of no length meets no other of no length, nor one that ends
    // where it stands, yet it may stand among those that meet the slot: it
    // shares its start with the slot it begins, and equal starts keep no
    // order. So the forward walk goes on while the slots start at the
    // slot's start or before its end, and the backward walk past slots of
    // no length and slots of the same start: a venue's slots of some length
    // follow one another, so the first of them before the slot that ends by
    // its start closes the walk.
    const CHighTimeSpan& start = slot.GetStartOffset();
    const CHighTimeSpan& end = slot.GetEndOffset();
    int n_found = 0;
    // The walk stops at the first slot starting after the slot's start and at or after its end;
    // for a slot of no length, that is the first one starting after it.
    for (int i = i_place; i < GetSize(); ++i) {
        const Timeslot& other = GetAt(i);
        if (!(other.GetStartOffset() <= start) && !(other.GetStartOffset() < end))
            break;
        if (Overlaps(other, slot)) {
            a_out.Add(i);
            ++n_found;
        }
    }
    // Slots of no length and slots sharing the start are passed over without ending the walk.
    for (int i = i_place - 1; i >= 0; --i) {
        const Timeslot& other = GetAt(i);
        if (Overlaps(other, slot)) {
            a_out.Add(i);
            ++n_found;
        } else if (other.GetStartOffset() != start && other.GetSpan().IsPositive()) {
            break;
        }
    }
    // Positions are appended to a_out in walk order, not sorted; the count covers only this call's
    // finds.
    return n_found;
}

int TimeslotArray::FindOverlappingTimes(const CHighTimeSpan& start_offset, const CHighTimeSpan& end_offset,
    ZelArray<int>& a_out) const
{
    // An empty array returns 0 and leaves a_out untouched; otherwise the probe takes the first
    // slot's day and venue.
    if (IsEmpty())
        return 0;
    const Timeslot probe(start_offset, end_offset - start_offset, GetAt(0).GetDay(), GetAt(0).GetVenue(), kProbeKey);
    return FindOverlapping(probe, a_out);
}

int TimeslotArray::GetLatestEnd() const
{
    int i_latest = -1;
    for (int i = 0; i < GetSize(); ++i) {
        // With >=, the last of the slots sharing the latest end wins; an empty array gives -1.
        if (i_latest < 0 || GetAt(i).GetEnd() >= GetAt(i_latest).GetEnd())
            i_latest = i;
    }
    return i_latest;
}

int TimeslotArray::GetShortestSlot() const
{
    // Only slots shorter than this starting bound can be chosen. Ties keep the first, and -1 comes
    // back when none is shorter.
    CHighTimeSpan shortest(99, 0);
    int i_shortest = -1;
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i).GetSpan() < shortest) {
            shortest = GetAt(i).GetSpan();
            i_shortest = i;
        }
    }
    return i_shortest;
}

int TimeslotArray::GetNumUnfilled() const
{
    int n_unfilled = 0;
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i).IsEmpty())
            ++n_unfilled;
    }
    return n_unfilled;
}

int TimeslotArray::GetUnfilled(ZelArray<int>& a_out) const
{
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i).IsEmpty())
            a_out.Add(i);
    }
    // Returns a_out's whole size, including entries it held before the call.
    return a_out.GetSize();
}

int TimeslotArray::RemoveMarked(const std::vector<bool>& v_marked)
{
    int n_removed = 0;
    // The walk runs back to front, so removing a slot does not shift the positions still to be
    // checked; v_marked needs an entry for every slot.
    for (int i = GetSize() - 1; i >= 0; --i) {
        if (v_marked[static_cast<std::size_t>(i)]) {
            Base::RemoveAt(i);
            ++n_removed;
        }
    }
    // Changed runs once, and only when a slot was removed.
    if (n_removed > 0)
        Changed();
    return n_removed;
}

int TimeslotArray::TrimUnfilled()
{
    std::vector<bool> v_marked(static_cast<std::size_t>(GetSize()), false);
    int i_first = 0;
    // Leading empty slots are marked first, then trailing ones back to the first kept slot. For
    // example, empty, filled, empty, empty marks 0, 2 and 3; an all-empty array is marked whole by
    // the first loop.
    while (i_first < GetSize() && GetAt(i_first).IsEmpty())
        v_marked[static_cast<std::size_t>(i_first++)] = true;
    for (int i = GetSize() - 1; i > i_first && GetAt(i).IsEmpty(); --i)
        v_marked[static_cast<std::size_t>(i)] = true;
    return RemoveMarked(v_marked);
}

int TimeslotArray::RemoveUnfilled()
{
    std::vector<bool> v_marked(static_cast<std::size_t>(GetSize()), false);
    for (int i = 0; i < GetSize(); ++i)
        v_marked[static_cast<std::size_t>(i)] = GetAt(i).IsEmpty() != FALSE;
    return RemoveMarked(v_marked);
}

int TimeslotArray::RemoveOverlappingUnfilled()
{
    std::vector<bool> v_marked(static_cast<std::size_t>(GetSize()), false);
    for (int i = 0; i < GetSize(); ++i) {
        if (!GetAt(i).IsEmpty())
            continue;
        ZelArray<int> a_found;
        // Marks are gathered over the whole pass before anything is removed, so positions stay
        // fixed while searching.
        if (FindOverlapping(GetAt(i), a_found) == 0)
            continue;
        // The overlapping set in position order, each position once.
        std::vector<int> a_list(a_found.GetData(), a_found.GetData() + a_found.GetSize());
        std::sort(a_list.begin(), a_list.end());
        a_list.erase(std::unique(a_list.begin(), a_list.end()), a_list.end());
        if (__ZelAssertOn && a_list.empty())
            __ZelAssert("a_list.GetSize() > 0", __FILE_NAME__, __LINE__, nullptr);

        // The kept slot is the first filled one in position order; if none is filled, it is the
        // first of the longest.
        int i_keep = -1;
        for (int j : a_list) {
            if (!GetAt(j).IsEmpty()) {
                i_keep = j;
                break;
            }
        }
        if (i_keep < 0) {
            for (int j : a_list) {
                if (i_keep < 0 || GetAt(j).GetSpan() > GetAt(i_keep).GetSpan())
                    i_keep = j;
            }
        }
        ZEL_ASSERT(i_keep >= 0);
        // Every other position in the set is marked, whether empty or not.
        for (int j : a_list) {
            if (j != i_keep)
                v_marked[static_cast<std::size_t>(j)] = true;
        }
    }
    return RemoveMarked(v_marked);
}

TimeslotPtr TimeslotArray::GetSlotPtr(int i_index)
{
    ZEL_ASSERT(0 <= i_index && i_index < GetSize());
    // The pointer records the array's current change counter.
    return TimeslotPtr(this, i_index);
}

void TimeslotArray::Serialize(CArchive& ar)
{
    Base::Serialize(ar);
    // Loaded slots replace the old ones, so the index goes stale and earlier pointers fail their
    // check.
    if (ar.IsLoading())
        Changed();
}

// ---- TimeslotPtr ----

CHighTime TimeslotPtr::InvalidTime() { return InvalidHighTime(); }

TimeslotPtr::TimeslotPtr(TimeslotArray* p_array, int i_index) : pArray(p_array), iIndex(i_index)
{
    if (pArray)
        lArrayChangeCounter = pArray->GetChangeCounter();
    // The snapshot records the start and key at the position the pointer was made on.
    TakeSnapshot();
}

TimeslotPtr& TimeslotPtr::operator=(const TimeslotPtr& rhs)
{
    if (this == &rhs)
        return *this;
    // The old target is settled first, so a move made through this pointer re-sorts its array
    // before the pointer turns elsewhere.
    Settle(true);
    ZEL_ASSERT(rhs.IsNull() || rhs.pArray->GetChangeCounter() == rhs.lArrayChangeCounter);
    pArray = rhs.pArray;
    iIndex = rhs.iIndex;
    lArrayChangeCounter = rhs.lArrayChangeCounter;
    TakeSnapshot();
    return *this;
}

TimeslotPtr::~TimeslotPtr()
{
    // The pointer settles without throwing, and only while IsCurrent holds.
    if (IsCurrent())
        Settle(false);
}

void TimeslotPtr::CheckCurrent() const
{
    ZEL_ASSERT(pArray != nullptr);
    ZEL_ASSERT(pArray->GetChangeCounter() == lArrayChangeCounter);
}

Timeslot& TimeslotPtr::GetTimeslot() const
{
    CheckCurrent();
    return pArray->ElementAt(iIndex);
}

BOOL TimeslotPtr::IsModified() const
{
    if (!InArray())
        return FALSE;
    const Timeslot& slot = pArray->GetAt(iIndex);
    // Compares the status and the start as integers, so a change of validity counts as well as a
    // change of time; a changed key also counts.
    return slot.GetStart().GetStatus() != dtStart.GetStatus()
        || static_cast<std::int64_t>(slot.GetStart()) != static_cast<std::int64_t>(dtStart)
        || slot.GetSlotKey() != kSlotKey;
}

TimeslotPtr& TimeslotPtr::operator++()
{
    CheckCurrent();
    // Stepping is refused while the slot has moved, since its neighbours stay stale until Settle
    // re-sorts.
    ZEL_ASSERT(!IsModified());
    ++iIndex;
    TakeSnapshot();
    return *this;
}

TimeslotPtr& TimeslotPtr::operator--()
{
    CheckCurrent();
    ZEL_ASSERT(!IsModified());
    --iIndex;
    TakeSnapshot();
    return *this;
}

void TimeslotPtr::TakeSnapshot()
{
    // Outside the array the snapshot keeps its old values.
    if (InArray()) {
        const Timeslot& slot = pArray->GetAt(iIndex);
        dtStart = slot.GetStart();
        kSlotKey = slot.GetSlotKey();
    }
}

void TimeslotPtr::Settle(bool b_mayThrow)
{
    if (!InArray())
        return;
    if (b_mayThrow)
        CheckCurrent();
    const Timeslot& slot = pArray->GetAt(iIndex);
    const LONG k_slot_key = slot.GetSlotKey();
    const bool b_moved = slot.GetStart().GetStatus() != dtStart.GetStatus()
        || static_cast<std::int64_t>(slot.GetStart()) != static_cast<std::int64_t>(dtStart);
    // A moved start can break the order. ReSort restores it and bumps the counter, and the index
    // is rebuilt at once. A changed key alone needs only the index rebuilt.
    if (b_moved) {
        pArray->ReSort();
        pArray->RebuildKeyIndex();
    } else if (k_slot_key != kSlotKey) {
        pArray->RebuildKeyIndex();
    }
    int i_found = -1;
    // The slot is found by key, since ReSort may have moved it to another position.
    if (!pArray->FindSlotKey(k_slot_key, i_found)) {
        // Reported whether or not checks are on; the pointer keeps its
        // position.
        const char* p_expr = "pArray->SlotKeyIndex.Find(k_slot_key,iIndex)";
        if (b_mayThrow)
            __ZelAssert(p_expr, __FILE_NAME__, __LINE__, nullptr);
        ZelSendError(p_expr, __FILE_NAME__, __LINE__, nullptr);
        return;
    }
    // Takes the new position and counter, so the pointer stays current after its own re-sort.
    iIndex = i_found;
    lArrayChangeCounter = pArray->GetChangeCounter();
    TakeSnapshot();
}

// ---- OldTimeslot ----

void OldTimeslot::Serialize(CArchive& ar)
{
    // Only loading reads this record; storing writes nothing for it.
    if (ar.IsStoring())
        return;
    const UINT u_version = GetArchiveVersionChecked(ar);
    if (u_version < 1 || u_version > 6)
        CArchive::ThrowBadSchema("an old timeslot in a file of version " + std::to_string(u_version));
    COleDateTime dt_old;
    ar >> dt_old;
    Start = CHighTime(dt_old);
    DWORD u_value = 0, n_count = 0;
    ar >> u_value >> n_count;
    // One key per venue follows at the least, so a count the data cannot
    // hold is damage, found before anything is sized to it.
    ar.CheckAvailable(n_count, 4);
    // A count above INT_MAX cannot become an int size.
    if (n_count > static_cast<DWORD>(INT_MAX))
        CArchive::ThrowBadSchema("an old timeslot with too many venues");
    const int n_venues = static_cast<int>(n_count);
    KeyList keys;
    keys.SetMaxKeys(n_venues);
    keys.Serialize(ar);
    Flags lock_flags(n_venues);
    // Lock flags exist from version 4; earlier files keep the flags as constructed for n_venues.
    if (u_version >= 4)
        lock_flags.Serialize(ar);
    DWORD u_hasValues = 0;
    ar >> u_hasValues;
    ZelArray<DWORD> a_values;
    if (u_hasValues != 0) {
        // The values need the same room as the keys, so it is checked again before sizing.
        ar.CheckAvailable(n_count, 4);
        a_values.SetSize(n_venues);
        for (int i = 0; i < n_venues; ++i)
            ar >> a_values[i];
    }
    // Members other than Start are set only after every read, so a throw in between leaves them as
    // they were.
    uValue = u_value;
    nCount = n_venues;
    Keys = keys;
    LockFlags = lock_flags;
    bHasValues = u_hasValues != 0 ? TRUE : FALSE;
    Values = std::move(a_values);
}
