/*
 * Tests ZelBytes as a counted byte buffer: building it from text, strings, repeated bytes and
 * null, how its allocation grows and shrinks, appending and assigning (also to itself), taking
 * pieces with out-of-range counts, ordering by unsigned bytes then length, and indexed access.
 * Each test builds its own values, so the tests share no state. The last test keeps a
 * ZelRecordingErrorReports alive so that failed range checks throw ZelAssertException and leave a
 * report to inspect.
 */
#include "zelkit/base/ZelAssert.h"
#include "zelkit/base/ZelBytes.h"
#include "zelkit/base/ZelErrorReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies exactly GetLength bytes from the buffer, so zero bytes inside the value survive and the
// value needs no terminator.
std::string Text(const ZelBytes& b)
{
    return std::string(static_cast<const char*>(b), static_cast<std::size_t>(b.GetLength()));
}

TEST(BytesTest, BuiltFromTextHoldsOnlyTheCharacters)
{
    const ZelBytes b("ab");
    EXPECT_EQ(b.GetLength(), 2);
    // Two bytes of content still take an eight-byte allocation, the same floor that Truncate(0)
    // keeps below.
    EXPECT_EQ(b.GetAllocLength(), 8);
    EXPECT_EQ(Text(b), "ab");

    const std::string s_with_zero("a\0b", 3);
    // The std::string keeps all three bytes, "a", zero and "b"; as a C string the same text would
    // stop after "a", which is why it differs from ZelBytes("a").
    EXPECT_EQ(ZelBytes(s_with_zero).GetLength(), 3);
    EXPECT_EQ(ZelBytes(s_with_zero.data(), 3), ZelBytes(s_with_zero));
    EXPECT_NE(ZelBytes(s_with_zero), ZelBytes("a"));

    EXPECT_EQ(Text(ZelBytes(static_cast<unsigned char>('x'), 3)), "xxx");
    EXPECT_EQ(Text(ZelBytes(static_cast<unsigned char>('y'))), "y");
    EXPECT_TRUE(ZelBytes().IsEmpty());
    // A null character pointer builds an empty value rather than reading through it.
    EXPECT_TRUE(ZelBytes(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(BytesTest, BufferShrinksOnlyForLargeDifferences)
{
    ZelBytes b(static_cast<unsigned char>('z'), 100);
    ASSERT_EQ(b.GetAllocLength(), 100);
    // Kept to show that a small truncation reuses the same buffer rather than reallocating it.
    const char* p_before = b;

    b.Truncate(60); // 40 bytes unused: the buffer stays
    EXPECT_EQ(b.GetLength(), 60);
    EXPECT_EQ(b.GetAllocLength(), 100);
    EXPECT_EQ(static_cast<const char*>(b), p_before);

    ZelBytes c(static_cast<unsigned char>('z'), 100);
    c.Truncate(30); // 70 bytes unused: a 30-byte buffer replaces it
    EXPECT_EQ(c.GetAllocLength(), 30);
    EXPECT_EQ(Text(c), std::string(30, 'z'));

    ZelBytes d(static_cast<unsigned char>('z'), 100);
    d.Truncate(0);
    EXPECT_EQ(d.GetAllocLength(), 8); // never below 8

    ZelBytes e("abc");
    e.Empty(); // keeps the buffer
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_EQ(e.GetAllocLength(), 8);
}

TEST(BytesTest, AppendingAndAssigning)
{
    ZelBytes b("ab");
    b += ZelBytes("cd");
    b += std::string("ef");
    b += "gh";
    b += static_cast<unsigned char>(0);
    EXPECT_EQ(Text(b), std::string("abcdefgh\0", 9));

    b = "0123456789";
    b += b; // its own bytes, while the buffer grows
    EXPECT_EQ(Text(b), "01234567890123456789");

    // The chain groups from the left, so each + adds a string, C string or single byte to the
    // ZelBytes built so far.
    const ZelBytes c = ZelBytes("x") + ZelBytes("y") + std::string("z") + "w" + static_cast<unsigned char>('v');
    EXPECT_EQ(Text(c), "xyzwv");

    ZelBytes d("long enough text");
    const ZelBytes& same = d; // through a reference, as code that assigns one to another meets itself
    d = same;                 // self-assignment changes nothing
    EXPECT_EQ(Text(d), "long enough text");
    d = static_cast<unsigned char>('q');
    EXPECT_EQ(Text(d), "q");
    d = std::string("from a string");
    EXPECT_EQ(Text(d), "from a string");
}

TEST(BytesTest, PiecesOfAValue)
{
    const ZelBytes b("abc");
    struct Case {
        ZelBytes piece;
        const char* p_expected;
    };
    // Counts past the end are clamped to the length, zero or negative counts give an empty piece,
    // a negative Mid start acts as 0, and a start at or past the end gives an empty piece.
    const Case a_cases[] = {
        {b.Left(2), "ab"},      {b.Left(10), "abc"},  {b.Left(0), ""},      {b.Left(-1), ""},
        {b.Right(2), "bc"},     {b.Right(10), "abc"}, {b.Right(0), ""},     {b.Right(-1), ""},
        {b.Mid(0), "abc"},      {b.Mid(1), "bc"},     {b.Mid(3), ""},       {b.Mid(5), ""},
        {b.Mid(-2), "abc"},     {b.Mid(1, 1), "b"},   {b.Mid(1, 10), "bc"}, {b.Mid(3, 1), ""},
        {b.Mid(0, -1), ""},
    };
    for (const Case& c : a_cases)
        EXPECT_EQ(Text(c.piece), c.p_expected);
}

TEST(BytesTest, ComparesUnsignedBytesThenLength)
{
    const ZelBytes ab("ab"), abc("abc");
    EXPECT_LT(ab.Compare("abc"), 0);
    EXPECT_GT(abc.Compare(std::string("ab")), 0);
    EXPECT_EQ(ZelBytes("abcd").Compare("ab"), 2); // length difference when the prefix is equal
    EXPECT_EQ(ab.Compare("ab"), 0);
    // With different bytes the result is their difference: 'a' minus 'b' gives -1.
    EXPECT_EQ(ab.Compare("b"), -1);
    EXPECT_TRUE(ab < abc);
    EXPECT_TRUE(abc > ab);
    EXPECT_TRUE(ab <= abc && ab <= ab && abc >= ab && !(ab >= abc));
    EXPECT_TRUE(ab == ZelBytes("ab"));
    EXPECT_TRUE(ab != abc);

    const ZelBytes high(static_cast<unsigned char>(0x80)), low(static_cast<unsigned char>(0x7F));
    EXPECT_TRUE(low < high);
    // 0x80 minus 0x7F gives 1; as signed chars 0x80 would be negative and would order below 0x7F.
    EXPECT_EQ(high.Compare("\x7f"), 1);
    // The empty value orders below any non-empty one, because with no differing byte the length
    // decides.
    EXPECT_TRUE(ZelBytes() < low);
}

TEST(BytesTest, ElementAccess)
{
    ZelBytes b("abc");
    EXPECT_EQ(b.GetAt(1), 'b');
    b.SetAt(1, 'x');
    b[2] = 'y';
    EXPECT_EQ(Text(b), "axy");
    const ZelBytes& c = b;
    EXPECT_EQ(c[0], 'a');
}

TEST(BytesTest, OutOfRangeAccessIsAnAssertionFailure)
{
    // While this object lives, failed assertions are recorded and thrown as ZelAssertException
    // instead of ending the run.
    ZelRecordingErrorReports reports;
    ZelBytes b("ab");
    EXPECT_THROW(b.GetAt(2), ZelAssertException);
    EXPECT_THROW(b.SetAt(-1, 'x'), ZelAssertException);
    EXPECT_THROW(b[2] = 'x', ZelAssertException);
    // Truncate only shortens, so a size above the length of 2 fails the range check.
    EXPECT_THROW(b.Truncate(3), ZelAssertException);
    EXPECT_THROW(b.Truncate(-1), ZelAssertException);
    // Each of the five failing calls leaves one report, in call order, so report 3 belongs to
    // Truncate(3).
    ASSERT_EQ(reports.Reports().size(), 5u);
    EXPECT_NE(reports.Reports()[0].sReport.find("Error: 0 <= i_index && i_index < nBytes"), std::string::npos);
    EXPECT_NE(reports.Reports()[3].sReport.find("Error: 0 <= i_new_size && i_new_size <= nBytes"), std::string::npos);
    // None of the failed calls changed the value.
    EXPECT_EQ(Text(b), "ab");
}

} // namespace
