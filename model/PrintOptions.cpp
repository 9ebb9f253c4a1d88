/*
 * Keeps a print layout's choices and its id sets, and compares, copies and archives them.
 * Serialize moves each field through Exchange, but only from the version that first held it. After
 * a load it maps out-of-range choices to their defaults. Storing always writes the current
 * version's full layout.
 */
#include "model/PrintOptions.h"

#include "framework/Archive.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "zelkit/base/ZelAssert.h"

namespace {

// These words are reserved after the three flags that files later than version 16 hold. They are
// written as zeros and read into a discarded local.
constexpr int kPrintReservedWords = 6;

// One helper serves both directions, so the store and load paths share the same field order; each
// LONG travels as a DWORD.
void Exchange(CArchive& ar, LONG& l_value)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(l_value);
    } else {
        DWORD u = 0;
        ar >> u;
        l_value = static_cast<LONG>(u);
    }
}

} // namespace

// ---- PrintIdSet ----

void PrintIdSet::SetIds(const ZelArray<UINT>& a_ids)
{
    Ids.Copy(a_ids);
}

// Two sets are equal only when the set word and every id match in the same order; a different size
// ends the test early.
bool PrintIdSet::operator==(const PrintIdSet& other) const
{
    if (Ids.GetSize() != other.Ids.GetSize() || uSetWord != other.uSetWord)
        return false;
    for (int i = 0; i < Ids.GetSize(); ++i) {
        if (Ids[i] != other.Ids[i])
            return false;
    }
    return true;
}

void PrintIdSet::Serialize(CArchive& ar)
{
    // The ids come first and then the set word, in both directions.
    Ids.Serialize(ar);
    if (ar.IsStoring())
        ar << uSetWord;
    else
        ar >> uSetWord;
}

// ---- PrintOptions ----

PrintOptions& PrintOptions::operator=(const PrintOptions& src)
{
    if (this == &src)
        return *this;
    ePrintBy = src.ePrintBy;
    eSlotHeight = src.eSlotHeight;
    eTimeLabels = src.eTimeLabels;
    bGridLines = src.bGridLines;
    bLandscape = src.bLandscape;
    bAllTimeslots = src.bAllTimeslots;
    bGroupMembers = src.bGroupMembers;
    bCombinations = src.bCombinations;
    bPrintAll = src.bPrintAll;
    // The id sets are copied one by one, in the same order as the array.
    for (int i = 0; i < kNumIdSets; ++i)
        IdSets[i] = src.IdSets[i];
    return *this;
}

bool PrintOptions::operator==(const PrintOptions& other) const
{
    if (ePrintBy != other.ePrintBy || eSlotHeight != other.eSlotHeight || eTimeLabels != other.eTimeLabels
        || bGridLines != other.bGridLines || bAllTimeslots != other.bAllTimeslots
        || bGroupMembers != other.bGroupMembers || bCombinations != other.bCombinations
        || bLandscape != other.bLandscape)
        return false;
    for (int i = 0; i < kNumIdSets; ++i) {
        if (IdSets[i] != other.IdSets[i])
            return false;
    }
    return true;
}

PrintIdSet& PrintOptions::GetIdSet(int i_set)
{
    ZEL_ASSERT(0 <= i_set && i_set < kNumIdSets);
    return IdSets[i_set];
}

const PrintIdSet& PrintOptions::GetIdSet(int i_set) const
{
    ZEL_ASSERT(0 <= i_set && i_set < kNumIdSets);
    return IdSets[i_set];
}

void PrintOptions::Serialize(CArchive& ar)
{
    // Storing writes every field. A document without a version of its own
    // reads as the current version, so that every field, the sets included,
    // is read in its place.
    const UINT u_version = ar.IsStoring() ? EventDoc::kCurrentFileVersion : GetArchiveVersion(ar);
    Exchange(ar, eSlotHeight);
    Exchange(ar, eTimeLabels);
    Exchange(ar, bGridLines);
    Exchange(ar, bLandscape);
    // Files up to version 11 print by days.
    if (u_version > 11)
        Exchange(ar, ePrintBy);
    else
        ePrintBy = eDays;
    // Files up to version 16 print all timeslots without group members; bCombinations keeps the
    // value already held.
    if (u_version > 16) {
        Exchange(ar, bAllTimeslots);
        Exchange(ar, bGroupMembers);
        Exchange(ar, bCombinations);
        for (int i = 0; i < kPrintReservedWords; ++i) {
            LONG l_reserved = 0;
            Exchange(ar, l_reserved);
        }
    } else {
        bAllTimeslots = 1;
        bGroupMembers = 0;
    }
    // Files up to version 25 hold no id sets, so the sets already held stay.
    if (u_version > 25) {
        for (PrintIdSet& set : IdSets)
            set.Serialize(ar);
    }
    // A damaged file's choices out of range are read as their defaults, so
    // that nothing the file holds reaches the printer's own checks.
    if (ar.IsLoading()) {
        if (ePrintBy < eDays || ePrintBy > eParts)
            ePrintBy = eDays;
        if (eSlotHeight < 0 || eSlotHeight > 1)
            eSlotHeight = 0;
        if (eTimeLabels < 0 || eTimeLabels > 2)
            eTimeLabels = 0;
    }
}
