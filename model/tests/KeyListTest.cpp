/*
 * Tests KeyList, a list of LONG key slots in which -1 marks a free slot, and the fixed-size lists
 * Flags, Counters and IdxList. The KeyList cases cover the minimum capacity, slot reuse and
 * growth, and that AddNew fills slots the same way repeated Add calls do. They also cover copies,
 * moves and resizes, AddList order, slot-by-slot equality, and the archive form read and written
 * through the testbytes helpers at version 40. Slots reads every slot up to GetMaxKeys, so each
 * comparison checks where keys sit and not only which keys are present.
 */
#include "model/KeyList.h"
#include "testsupport/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <vector>

using testbytes::Builder;

namespace {

// Free slots come back as -1, so two lists holding the same keys in different places compare
// unequal here.
std::vector<LONG> Slots(const KeyList& list)
{
    std::vector<LONG> v;
    for (int i = 0; i < list.GetMaxKeys(); ++i)
        v.push_back(list[i]);
    return v;
}

TEST(KeyList, CapacityIsNeverBelowOne)
{
    // Zero and negative capacities all start at one slot, and the second Add forces the first
    // growth.
    for (int n : {0, -3, 1}) {
        KeyList list(n);
        EXPECT_EQ(list.GetMaxKeys(), 1) << n;
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.Add(7), 0);
        EXPECT_EQ(list.Add(8), 1);
        EXPECT_EQ(list.GetMaxKeys(), 3) << "one slot grows to 2 x 1 + 1";
    }
}

TEST(KeyList, AddFindsReusesAndGrows)
{
    KeyList list(5);
    for (LONG k : {10, 11, 12})
        list.Add(k);
    // Slot 0 is freed after keys 10, 11 and 12 were added, which leaves {-1, 11, 12, -1, -1}. Add
    // must look for the existing key before it takes the free slot.
    list.SetAt(0, -1); // a removed key frees its slot
    EXPECT_EQ(list.Add(12), 2) << "a present key keeps its slot, even after a free one";
    EXPECT_EQ(Slots(list), (std::vector<LONG>{-1, 11, 12, -1, -1}));
    EXPECT_EQ(list.Add(20), 0) << "the first free slot is used before the end";
    EXPECT_EQ(list.Find(20), 0);
    EXPECT_EQ(list.Find(99), -1);

    // Growth from the usual capacity: 5, 7, 10, 15, 22.
    KeyList grow(5);
    std::vector<int> a_caps;
    // A capacity is recorded only when it changes. Fifteen keys fill capacity 15, so the sixteenth
    // key is the one that grows the list to 22.
    for (LONG k = 0; k < 16; ++k) {
        grow.Add(k);
        if (a_caps.empty() || a_caps.back() != grow.GetMaxKeys())
            a_caps.push_back(grow.GetMaxKeys());
    }
    EXPECT_EQ(a_caps, (std::vector<int>{5, 7, 10, 15, 22}));
    EXPECT_EQ(grow.GetCount(), 16);
}

// Keys known to be new, added at once, take the slots one Add after
// another gives them: the free slots in the middle first, in order, then
// new slots as the list grows, across the inline slots and a block.
TEST(KeyList, NewKeysAddedAtOnceTakeTheSlotsAddInTurnGives)
{
    // The list built here holds {10, -1, 12, 13, -1, 15, -1}, with free slots 1, 4 and 6. The nine
    // keys in the first case fill those three slots and then need growth for six more.
    const auto holed = [] {
        KeyList list(7);
        for (LONG k : {10, 11, 12, 13, 14, 15})
            list.Add(k);
        list.SetAt(1, -1);
        list.SetAt(4, -1);
        return list;
    };
    // The source of a move is returned, so this case starts from a list with no slots at all, as
    // the later test shows for moved-from lists.
    const auto moved_from = [] {
        KeyList list(3);
        list.Add(1);
        KeyList taken(std::move(list));
        return list;
    };
    struct Case {
        const char* pName;
        KeyList start;
        std::vector<LONG> vKeys;
    };
    Case a_cases[] = {
        {"free slots in the middle, then growth", holed(), {40, 41, 42, 43, 44, 45, 46, 47, 48}},
        {"fewer keys than free slots", holed(), {40}},
        {"no keys", holed(), {}},
        {"a full list of inline slots", KeyList(1), {5, 6, 7, 8, 9, 10, 11}},
        {"a list left with no slots", moved_from(), {3, 4}},
    };
    for (Case& c : a_cases) {
        // The copy is taken before AddNew changes start, so both lists begin from the same slots.
        KeyList one_by_one(c.start);
        for (const LONG k : c.vKeys)
            one_by_one.Add(k);
        c.start.AddNew(c.vKeys);
        EXPECT_EQ(Slots(c.start), Slots(one_by_one)) << c.pName;
    }
}

// A few slots stand in the list itself and more in a block of their own:
// copies, moves and new capacities keep every slot on both sides of that
// line, and a moved list is left with no slots, which grow again.
TEST(KeyList, SlotsSurviveCopiesMovesAndResizesAcrossTheInlineSlots)
{
    // Every slot is filled with 100 plus its index, so a slot lost or moved by a copy, move or
    // resize shows in the comparison.
    for (int n_max : {1, 5, 6, 12}) {
        SCOPED_TRACE(n_max);
        KeyList list(n_max);
        for (LONG k = 0; k < n_max; ++k)
            list.SetAt(static_cast<int>(k), 100 + k);
        const std::vector<LONG> v_slots = Slots(list);

        KeyList copy(list);
        EXPECT_EQ(Slots(copy), v_slots);
        KeyList assigned(12);
        assigned = list;
        EXPECT_EQ(Slots(assigned), v_slots);
        KeyList small(1);
        small = assigned;
        EXPECT_EQ(Slots(small), v_slots);

        KeyList moved(std::move(copy));
        EXPECT_EQ(Slots(moved), v_slots);
        // A moved-from list has capacity 0, and its next Add grows it to exactly one slot.
        EXPECT_EQ(copy.GetMaxKeys(), 0);
        EXPECT_EQ(copy.Add(7), 0);
        EXPECT_EQ(Slots(copy), (std::vector<LONG>{7}));
        KeyList move_assigned(3);
        move_assigned = std::move(moved);
        EXPECT_EQ(Slots(move_assigned), v_slots);

        for (int n_new : {3, 8, 1}) {
            std::vector<LONG> v_expected(v_slots);
            // Shrinking keeps the leading slots and drops the rest, while growing pads with free
            // slots. For example, capacity 1 resized to 3 gives {100, -1, -1}.
            v_expected.resize(static_cast<std::size_t>(n_new), -1);
            KeyList resized(list);
            resized.SetMaxKeys(n_new);
            EXPECT_EQ(Slots(resized), v_expected) << n_new;
        }
    }
}

TEST(KeyList, AddListWalksTheOtherFromItsLastSlot)
{
    KeyList a(3);
    KeyList b(3);
    // This leaves b as {4, -1, 9}. Because AddList starts at b's last slot, 9 is added first and
    // takes a's slot 0, then 4 takes slot 1.
    b.SetAt(0, 4);
    b.SetAt(2, 9);
    a.AddList(b);
    EXPECT_EQ(Slots(a), (std::vector<LONG>{9, 4, -1}));
}

TEST(KeyList, EqualityComparesSlotBySlot)
{
    KeyList a(2), b(2), c(1), d(2);
    a.Add(3);
    a.Add(7);
    b.Add(7);
    b.Add(3);
    c.Add(3);
    d.Add(3);
    // Here a is {3, 7} and b is {7, 3}. The lists d and c hold the same key but have different
    // capacities, and that alone makes them unequal.
    EXPECT_NE(a, b) << "the same keys in other slots";
    EXPECT_NE(d, c) << "{3, -1} and {3}";
    EXPECT_EQ(a, a);
    KeyList e(a);
    EXPECT_EQ(e, a);
}

TEST(KeyList, ArchiveFormAndLoadingALargerCapacity)
{
    KeyList list(5);
    list.Add(4);
    list.Add(6);
    // The stored form is the capacity as a dword followed by every slot, free ones included.
    EXPECT_EQ(testbytes::Store(list), Builder().Dwords({5, 4, 6, -1, -1, -1}).Get());

    KeyList loaded(5);
    // The stored count of 8 exceeds the present capacity of 5, so loading grows the list to 8
    // slots.
    testbytes::Load(loaded, Builder().Dwords({8, 1, 2, 3, 4, 5, 6, 7, 8}), 40);
    EXPECT_EQ(loaded.GetMaxKeys(), 8);
    EXPECT_EQ(loaded.GetCount(), 8);

    KeyList bigger(10);
    bigger.Add(77);
    // Loading replaces the contents, so key 77 is gone and slots 2 to 9 are left free.
    testbytes::Load(bigger, Builder().Dwords({2, 1, 2}), 40);
    EXPECT_EQ(bigger.GetMaxKeys(), 10) << "a larger present capacity keeps its extra slots, free";
    EXPECT_EQ(bigger.GetCount(), 2);
    EXPECT_EQ(bigger.Find(77), -1);
}

TEST(KeyList, ACountBeyondTheDataIsRefusedBeforeAllocating)
{
    KeyList list(5);
    list.Add(1);
    // The huge count is checked against the two dwords that follow and refused with
    // CArchiveException before any resize.
    EXPECT_THROW(testbytes::Load(list, Builder().Dwords({0x7FFFFFFF, 1, 2}), 40), CArchiveException);
    EXPECT_EQ(list.GetMaxKeys(), 5) << "a refused load leaves the list as it was";
}

TEST(FixedLists, StoredSizesLargerThanTheListAreRefused)
{
    Flags flags(2);
    // All three lists are sized 2, and each refuses a stored size of 3.
    EXPECT_THROW(testbytes::Load(flags, Builder().Dwords({3, 1, 1, 1}), 40), CArchiveException);
    Counters counters(2);
    EXPECT_THROW(testbytes::Load(counters, Builder().Dwords({3, 1, 1, 1}), 40), CArchiveException);
    IdxList idx(2);
    EXPECT_THROW(testbytes::Load(idx, Builder().Dwords({3, 1, 1, 1}), 40), CArchiveException);

    // A shorter stored list: Flags and Counters keep the values beyond it,
    // IdxList frees them.
    Flags f(3);
    f[2] = 5;
    testbytes::Load(f, Builder().Dwords({1, 9}), 40);
    EXPECT_EQ(f[0], 9u);
    EXPECT_EQ(f[2], 5u);
    IdxList i(3);
    i[2] = 5;
    testbytes::Load(i, Builder().Dwords({1, 9}), 40);
    EXPECT_EQ(i[0], 9);
    EXPECT_EQ(i[2], -1);
    EXPECT_EQ(i.GetCount(), 1);
    // IdxList stores its full size of 3, so the slots freed by the load are written as -1.
    EXPECT_EQ(testbytes::Store(i), Builder().Dwords({3, 9, -1, -1}).Get());
}

TEST(FixedLists, FlagsOrAndCounters)
{
    Flags a(3), b(3);
    a[1] = 1;
    b[0] = 2;
    // A slot is set where either side is nonzero, and the result reads as 1: b[0] was 2, yet a[0]
    // becomes 1.
    a |= b;
    EXPECT_EQ(a[0], 1u);
    EXPECT_EQ(a[1], 1u);
    EXPECT_EQ(a[2], 0u);
    EXPECT_EQ(a.GetNumSet(), 2);
    EXPECT_EQ(a.GetNumClear(), 1);
    // The operator | returns a new Flags without changing b, and only b's slot 0 is set.
    EXPECT_EQ((Flags(3) | b).GetNumSet(), 1);

    Counters c(3);
    c[0] = 2;
    c[2] = 5;
    // The sum is taken over every slot: 2 + 0 + 5.
    EXPECT_EQ(c.GetSum(), 7);
    Counters d(3);
    d = c;
    EXPECT_EQ(d.GetSum(), 7);
}

} // namespace
