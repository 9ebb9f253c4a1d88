/*
 * Keeps fixed-width lists of 32-bit values and reads and writes them through the archive. KeyList
 * keeps keys in slots where -1 marks a free slot, inline up to kInlineSlots and in one heap block
 * beyond that, and grows when Add or AddNew find no free slot. IdxList, Flags and Counters are
 * sized vectors that keep their size on load and refuse a stored list longer than they are. Each
 * list is stored as a DWORD count followed by one DWORD per value, and a load reads that count
 * through ReadStoredSize before it reads any value.
 */
#include "model/KeyList.h"

#include "framework/Archive.h"
#include "zelkit/base/ZelAssert.h"

#include <algorithm>

namespace {

// Marks an empty KeyList slot and an unset IdxList entry, so a key of -1 cannot be told apart from
// a free slot.
constexpr LONG kFree = -1;

// Reads a stored size and checks that its words are really there, so that a
// damaged file cannot make a container allocate what it claims.
DWORD ReadStoredSize(CArchive& ar)
{
    DWORD n = 0;
    ar >> n;
    ar.CheckAvailable(n, 4);
    return n;
}

// Fixed-size containers refuse a file that holds more values than they have.
template <class T>
void LoadInto(CArchive& ar, std::vector<T>& v_values, DWORD n)
{
    if (n > v_values.size())
        CArchive::ThrowBadSchema("a stored list is longer than the list it is read into");
    // Only the first n entries are written; those from n on keep what they held, so a caller that
    // wants them cleared resets first, as IdxList does.
    for (DWORD i = 0; i < n; ++i) {
        DWORD u = 0;
        ar >> u;
        // Values pass through a DWORD, so the DWORD that a LONG -1 was stored as reads back as -1.
        v_values[i] = static_cast<T>(u);
    }
}

template <class T>
void StoreAll(CArchive& ar, const std::vector<T>& v_values)
{
    // The count written is the vector's own size, which LoadInto later checks against the size of
    // the list being read into.
    ar << static_cast<DWORD>(v_values.size());
    for (const T& value : v_values)
        ar << static_cast<DWORD>(value);
}

} // namespace

// ---- KeyList ----

KeyList::KeyList(int n_max_keys)
{
    // A list has at least one slot, so a count of 0 or less gives 1.
    const int n = std::max(n_max_keys, 1);
    if (n > kInlineSlots) {
        SetMaxKeys(n);
        return;
    }
    // Every group record is made with two small lists.
    nMax = n;
    std::fill(aInline, aInline + n, kFree);
}

KeyList::KeyList(const KeyList& src)
{
    *this = src;
}

KeyList& KeyList::operator=(const KeyList& src)
{
    if (this == &src)
        return *this;
    // A block is used only above kInlineSlots: a list with a block gets a new block of src's size,
    // and an inline list first drops any block of its own.
    if (src.nMax > kInlineSlots) {
        auto p_slots = std::make_unique<LONG[]>(static_cast<std::size_t>(src.nMax));
        std::copy(src.pMore.get(), src.pMore.get() + src.nMax, p_slots.get());
        pMore = std::move(p_slots);
    } else {
        pMore.reset();
        std::copy(src.aInline, src.aInline + src.nMax, aInline);
    }
    nMax = src.nMax;
    return *this;
}

KeyList::KeyList(KeyList&& src) noexcept : nMax(src.nMax), pMore(std::move(src.pMore))
{
    // A block is taken over with its pointer; inline slots cannot move with it and are copied.
    if (!pMore)
        std::copy(src.aInline, src.aInline + nMax, aInline);
    // src is left with no slots, so every loop over it ends at once.
    src.nMax = 0;
}

KeyList& KeyList::operator=(KeyList&& src) noexcept
{
    if (this == &src)
        return *this;
    pMore = std::move(src.pMore);
    nMax = src.nMax;
    if (!pMore)
        std::copy(src.aInline, src.aInline + nMax, aInline);
    src.nMax = 0;
    return *this;
}

void KeyList::RemoveAll()
{
    // Keeps the slot count and frees every slot.
    std::fill(Slots(), Slots() + nMax, kFree);
}

void KeyList::SetMaxKeys(int n_max_keys)
{
    // Shrinking keeps the first n_new slots and drops the keys behind them, and growing fills the
    // new slots with -1; for example, {7,-1,9,3} set to 2 keeps {7,-1}.
    const int n_new = std::max(n_max_keys, 0);
    const int n_kept = std::min(n_new, nMax);
    if (n_new > kInlineSlots) {
        auto p_slots = std::make_unique<LONG[]>(static_cast<std::size_t>(n_new));
        std::copy(Slots(), Slots() + n_kept, p_slots.get());
        std::fill(p_slots.get() + n_kept, p_slots.get() + n_new, kFree);
        pMore = std::move(p_slots);
    } else {
        // Going back to inline size copies the kept slots out of the block before the block is
        // freed.
        if (pMore) {
            std::copy(pMore.get(), pMore.get() + n_kept, aInline);
            pMore.reset();
        }
        std::fill(aInline + n_kept, aInline + n_new, kFree);
    }
    nMax = n_new;
}

int KeyList::Find(LONG l_key) const
{
    const LONG* p_slots = Slots();
    const LONG* p_found = std::find(p_slots, p_slots + nMax, l_key);
    return p_found == p_slots + nMax ? -1 : static_cast<int>(p_found - p_slots);
}

// Returns the key's slot if it is already there, so Add never stores a key twice; otherwise it
// uses the lowest free slot. For example, with {5,-1,8} Add(8) returns 2 and Add(4) fills slot 1,
// and on a full list of 3 it grows to 4 slots and returns 3.
int KeyList::Add(LONG l_key)
{
    int i_free = -1;
    for (int i = 0; i < GetMaxKeys(); ++i) {
        const LONG l = Slots()[i];
        if (l == l_key)
            return i;
        if (l == kFree && i_free < 0)
            i_free = i;
    }
    if (i_free < 0) {
        i_free = GetMaxKeys();
        Grow();
    }
    Slots()[i_free] = l_key;
    return i_free;
}

void KeyList::Grow()
{
    const int n_max = GetMaxKeys();
    // Grows by half; when that adds nothing (0 or 1 slots) it uses 2n+1 instead, so 0 becomes 1, 1
    // becomes 3 and 5 becomes 7.
    int i_new_max = (3 * n_max) / 2;
    if (i_new_max == n_max)
        i_new_max = 2 * n_max + 1;
    ZEL_ASSERT(i_new_max > n_max);
    SetMaxKeys(i_new_max);
}

void KeyList::AddList(const KeyList& other)
{
    if (this == &other)
        return; // every key is already here
    // Goes from the other list's last slot to its first, through Add, so keys already here are not
    // repeated and the other's last key takes the lowest free slot here.
    for (int i = other.GetMaxKeys() - 1; i >= 0; --i) {
        const LONG l_key = other.Slots()[i];
        if (l_key != kFree)
            Add(l_key);
    }
}

// Unlike Add it does not search for the key, so a key already present or given twice is stored
// again; the free-slot search only moves forward, one pass over the slots.
void KeyList::AddNew(const std::vector<LONG>& v_keys)
{
    int i_free = 0;
    for (const LONG l_key : v_keys) {
        ZEL_ASSERT(l_key != kFree);
        // The free slots before i_free are all taken by the keys before.
        while (i_free < GetMaxKeys() && Slots()[i_free] != kFree)
            ++i_free;
        // Grow adds slots after the old end, so i_free, which equals the old size, then points at
        // a free slot.
        if (i_free == GetMaxKeys())
            Grow();
        Slots()[i_free++] = l_key;
    }
}

int KeyList::GetCount() const
{
    return static_cast<int>(std::count_if(Slots(), Slots() + nMax, [](LONG l) { return l != kFree; }));
}

bool KeyList::operator==(const KeyList& other) const
{
    // Compares slot by slot, counting free slots and the slot count, so {3,-1} and {-1,3} differ.
    return this == &other || std::equal(Slots(), Slots() + nMax, other.Slots(), other.Slots() + other.nMax);
}

void KeyList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Free slots are written as well, so a load puts each key back in its own slot.
        ar << static_cast<DWORD>(nMax);
        for (int i = 0; i < nMax; ++i)
            ar << static_cast<DWORD>(Slots()[i]);
        return;
    }
    const DWORD n = ReadStoredSize(ar);
    // A load grows a list too small for the stored count but never shrinks it; RemoveAll then
    // leaves the slots past the stored count free.
    if (n > static_cast<DWORD>(nMax))
        SetMaxKeys(static_cast<int>(n));
    RemoveAll();
    LONG* p_slots = Slots();
    for (DWORD i = 0; i < n; ++i) {
        DWORD u = 0;
        ar >> u;
        p_slots[i] = static_cast<LONG>(u);
    }
}

// ---- IdxList ----

IdxList::IdxList(int n_count) : Indices(static_cast<std::size_t>(std::max(n_count, 0)), kFree) {}

LONG IdxList::GetAt(int i) const
{
    ZEL_ASSERT(0 <= i && i < GetSize());
    return Indices[static_cast<std::size_t>(i)];
}

LONG& IdxList::operator[](int i)
{
    ZEL_ASSERT(0 <= i && i < GetSize());
    return Indices[static_cast<std::size_t>(i)];
}

void IdxList::SetSize(int n_count)
{
    // Sets every entry back to -1, not only those past the new size.
    Indices.assign(static_cast<std::size_t>(std::max(n_count, 0)), kFree);
}

void IdxList::Reset()
{
    std::fill(Indices.begin(), Indices.end(), kFree);
}

int IdxList::GetCount() const
{
    return static_cast<int>(std::count_if(Indices.begin(), Indices.end(), [](LONG l) { return l != kFree; }));
}

void IdxList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreAll(ar, Indices);
        return;
    }
    const DWORD n = ReadStoredSize(ar);
    if (n > Indices.size())
        CArchive::ThrowBadSchema("a stored index list is longer than the list it is read into");
    // LoadInto fills only the stored entries, so the reset makes the rest read back as -1.
    Reset();
    LoadInto(ar, Indices, n);
}

// ---- Flags ----

Flags::Flags(int n_max_flags) : Values(static_cast<std::size_t>(std::max(n_max_flags, 0)), 0) {}

DWORD Flags::GetAt(int i) const
{
    ZEL_ASSERT(0 <= i && i < GetSize());
    return Values[static_cast<std::size_t>(i)];
}

DWORD& Flags::operator[](int i)
{
    ZEL_ASSERT(0 <= i && i < GetSize());
    return Values[static_cast<std::size_t>(i)];
}

void Flags::SetMaxFlags(int n_max_flags)
{
    Values.assign(static_cast<std::size_t>(std::max(n_max_flags, 0)), 0);
}

void Flags::Clear()
{
    std::fill(Values.begin(), Values.end(), 0);
}

Flags& Flags::operator|=(const Flags& rhs)
{
    // If the sizes differ, only the leading entries both lists share are combined.
    if (__ZelAssertOn && rhs.GetSize() != GetSize())
        __ZelAssert("rhs.nMaxFlags == nMaxFlags", __FILE_NAME__, __LINE__, nullptr);
    const std::size_t n = std::min(Values.size(), rhs.Values.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A set entry of rhs sets this entry to 1, and an entry already set here keeps its own
        // value; for example, {0,4}|{2,0} gives {1,4}.
        if (rhs.Values[i] != 0)
            Values[i] = 1;
    }
    return *this;
}

Flags Flags::operator|(const Flags& rhs) const
{
    Flags result(*this);
    result |= rhs;
    return result;
}

int Flags::GetNumSet() const
{
    return static_cast<int>(std::count_if(Values.begin(), Values.end(), [](DWORD u) { return u != 0; }));
}

int Flags::GetNumClear() const
{
    return GetSize() - GetNumSet();
}

void Flags::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreAll(ar, Values);
        return;
    }
    // With no reset, flags from the stored count on keep the values they had before the load.
    LoadInto(ar, Values, ReadStoredSize(ar));
}

// ---- Counters ----

Counters::Counters(int n_max_counters) : Values(static_cast<std::size_t>(std::max(n_max_counters, 0)), 0) {}

Counters& Counters::operator=(const Counters& rhs)
{
    if (this == &rhs)
        return *this;
    if (__ZelAssertOn && rhs.GetSize() != GetSize())
        __ZelAssert("rhs.nMaxCounters == nMaxCounters", __FILE_NAME__, __LINE__, nullptr);
    // With unequal sizes the assignment leaves the counters as they were.
    if (rhs.GetSize() == GetSize())
        Values = rhs.Values;
    return *this;
}

LONG Counters::GetAt(int i) const
{
    ZEL_ASSERT(0 <= i && i < GetSize());
    return Values[static_cast<std::size_t>(i)];
}

LONG& Counters::operator[](int i)
{
    ZEL_ASSERT(0 <= i && i < GetSize());
    return Values[static_cast<std::size_t>(i)];
}

void Counters::Clear()
{
    std::fill(Values.begin(), Values.end(), 0);
}

LONG Counters::GetSum() const
{
    // The counters are 32-bit values and so is their sum: it wraps as the
    // original's did rather than growing wider.
    DWORD u_sum = 0;
    for (LONG l : Values)
        u_sum += static_cast<DWORD>(l);
    return static_cast<LONG>(u_sum);
}

void Counters::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreAll(ar, Values);
        return;
    }
    // As with Flags, counters past the stored count keep their earlier values.
    LoadInto(ar, Values, ReadStoredSize(ar));
}
