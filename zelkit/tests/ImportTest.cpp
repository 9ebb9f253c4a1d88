// The text importer without windows: the record reader, the wizard's
// rules (header row, captions, field choices, the fixed-width guess), the
// records delivered and the errors collected, the encoding of the source,
// and what a cancelled dialog or wizard leaves behind.
#include "zelkit/import/ZelImport.h"
#include "framework/Encoding.h"

#include "framework/FileDialog.h"
#include "framework/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The value a wizard script returns for Finish; a script that returns anything else, as 2 in Map
// and in the cancel test, makes the import end as cancelled.
constexpr int ID_FINISH = 12325;

// What the callback received for one record.
struct Delivered {
    // The record number as the callback got it; the end-of-import call carries -1 here and in
    // iLine.
    int iRecord = 0;
    // The reader's line count after the record: the count of line feeds read so far, so a record
    // with a quoted line break reports the line it ends on.
    int iLine = 0;
    // caption=text for each value
    std::vector<std::string> vValues;
};

// The callback the importer calls for each accepted record and once more at the end. It writes
// each column as its caption, '=', the text and '#' with the mapped field's data value, for
// instance Name=Ann#1. It appends the result to the std::vector<Delivered> that p_user points at,
// as every test here passes it.
int Collect(int i_record, int i_line, void* p_user, const ZelArray<ZelImport::ColValue>& a_values)
{
    Delivered d{i_record, i_line, {}};
    for (int i = 0; i < a_values.GetSize(); ++i) {
        // Each column must arrive as exactly one value; only that first value is recorded.
        EXPECT_EQ(a_values[i].Values.GetSize(), 1);
        d.vValues.push_back(a_values[i].sName + "=" + a_values[i].Values[0].sText + "#"
                            + std::to_string(a_values[i].uData));
    }
    static_cast<std::vector<Delivered>*>(p_user)->push_back(d);
    return 0;
}

// The wizard as a test runs it: the column page is prepared, then the
// script maps columns and says how the wizard ends.
class ScriptedWizard : public IZelImportWizardPort {
public:
    using Script = std::function<int(ZelImportWizardCore&)>;
    // Installs itself as the wizard port for its lifetime and keeps the port it replaced, which
    // the destructor puts back, so a test leaves the port as it found it.
    explicit ScriptedWizard(Script f_script) : fScript(std::move(f_script)) { pPrevious = ZelSetImportWizardPort(this); }
    ~ScriptedWizard() override { ZelSetImportWizardPort(pPrevious); }
    // Counts the run and keeps the caption and heading the importer passed. It prepares the column
    // page as the real wizard would before the script maps anything, then returns the script's
    // answer as the way the wizard ended.
    int Run(ZelImportWizardCore& wizard, const std::string& s_caption, const std::string& s_heading) override
    {
        ++nRuns;
        sCaption = s_caption;
        sHeading = s_heading;
        vRows = wizard.PrepareColumns();
        return fScript(wizard);
    }
    // Zero after an import means the importer refused the source before the wizard opened.
    int nRuns = 0;
    std::string sCaption, sHeading;
    // The column rows as PrepareColumns gave them at the start of the run, before the script
    // changed any mapping.
    std::vector<ZelImportWizardCore::ColumnRow> vRows;

private:
    Script fScript;
    IZelImportWizardPort* pPrevious;
};

// Maps the columns to the fields named (empty: not imported), then Finish.
ScriptedWizard::Script Map(std::vector<std::string> v_fields)
{
    // v_fields is captured by value, so the script keeps its own copy. Names beyond the text's
    // column count are skipped. A mapping that leaves Finish disabled (every column unmapped)
    // returns 2, which ends the import as cancelled.
    return [v_fields](ZelImportWizardCore& wizard) {
        for (std::size_t i = 0; i < v_fields.size() && static_cast<int>(i) < wizard.GetColumnCount(); ++i)
            wizard.ChooseField(static_cast<int>(i), v_fields[i]);
        return wizard.CanFinish() ? ID_FINISH : 2;
    };
}

// Three fields added out of name order, with data values Name 1, Town 2 and Note 3, the numbers
// Collect writes after '#'. Only Note is multiline and repeatable, so the wizard may offer it to
// several columns at once.
ZelImportFieldDef Fields()
{
    ZelImportFieldDef defs;
    defs.Add("Town", ZelImportFieldDef::COLTYPE_STRING, 2, ZelImportFieldDef::COLTYPE_SINGLE, 0);
    defs.Add("Name", ZelImportFieldDef::COLTYPE_STRING, 1, ZelImportFieldDef::COLTYPE_SINGLE, 0);
    defs.Add("Note", ZelImportFieldDef::COLTYPE_STRING, 3, ZelImportFieldDef::COLTYPE_MULTILINE,
             ZelImportFieldDef::COLTYPE_REPEATABLE);
    return defs;
}

// Every record of a reader with the line count after it.
std::vector<std::pair<std::string, int>> Records(ZelImportData& reader)
{
    std::vector<std::pair<std::string, int>> v;
    while (!reader.AtEnd()) {
        std::string s = reader.ReadRecord();
        v.emplace_back(s, reader.GetLineCount());
    }
    return v;
}

// Writes the bytes in binary mode, so no line ends are translated, to a file in the temp directory
// and removes it on destruction. The process id and a running count keep the names apart between
// processes and within one.
class TempFile {
public:
    explicit TempFile(const std::string& s_bytes)
    {
        sPath = (std::filesystem::temp_directory_path()
                 / ("rvx-import-" + std::to_string(::getpid()) + "-" + std::to_string(++nMade) + ".csv"))
                    .string();
        // The temporary ofstream is flushed and closed at the end of this statement, before any
        // reader opens the path.
        std::ofstream(sPath, std::ios::binary) << s_bytes;
    }
    ~TempFile() { std::filesystem::remove(sPath); }
    const std::string& Path() const { return sPath; }

private:
    // Shared by every TempFile in the process and raised before use, so the first file is numbered
    // 1.
    static inline int nMade = 0;
    std::string sPath;
};

using Recs = std::vector<std::pair<std::string, int>>;

// Copies a ZelStringArray into a std::vector so gtest can compare and print it.
std::vector<std::string> ToVector(const ZelStringArray& a)
{
    std::vector<std::string> v;
    for (int i = 0; i < a.GetSize(); ++i)
        v.push_back(a[i]);
    return v;
}

TEST(ImportReader, RecordsAndLineCounts)
{
    struct Case {
        const char* p_name;
        std::string s_bytes;
        // The memory reader keeps a CR LF inside quotes as it stands, while the file reader gives
        // LF there, so each case holds both expectations.
        Recs v_text;  // read from memory
        Recs v_file;  // read from a file
        // What CountRecords reports. It may be fewer than the lines: an unclosed quote makes the
        // whole rest one record.
        int n_count;
    };
    // Trace of the second case, 'a', blank, 'b': 'a' ends at line feed 1, the empty record at line
    // feed 2, and the final 'b' has no line feed, so the count stays 2 after it.
    const Case a_cases[] = {
        {"final line feed gives no extra record", "a,b\nc,d\n", {{"a,b", 1}, {"c,d", 2}}, {{"a,b", 1}, {"c,d", 2}}, 2},
        {"last line without line feed keeps the count", "a\n\nb", {{"a", 1}, {"", 2}, {"b", 2}},
         {{"a", 1}, {"", 2}, {"b", 2}}, 3},
        {"a quoted line break is one record and counts", "\"x\ny\",z\nc\n", {{"\"x\ny\",z", 2}, {"c", 3}},
         {{"\"x\ny\",z", 2}, {"c", 3}}, 2},
        {"CR LF: dropped outside quotes, a file reads it as LF inside", "\"p\r\nq\"\r\nr\r\n",
         {{"\"p\r\nq\"", 2}, {"r", 3}}, {{"\"p\nq\"", 2}, {"r", 3}}, 2},
        {"a lone CR inside quotes stays", "\"p\rq\"\n", {{"\"p\rq\"", 1}}, {{"\"p\rq\"", 1}}, 1},
        {"NUL bytes are data", std::string("a\0b,c\n", 6), {{std::string("a\0b,c", 5), 1}},
         {{std::string("a\0b,c", 5), 1}}, 1},
        {"an unclosed quote runs to the end", "a,\"b\nc\nd", {{"a,\"b\nc\nd", 2}}, {{"a,\"b\nc\nd", 2}}, 1},
        {"nothing", "", {}, {}, 0},
    };
    for (const Case& c : a_cases) {
        // The memory reader takes the address of the case's bytes.
        ZelImportData text(&c.s_bytes);
        EXPECT_EQ(Records(text), c.v_text) << c.p_name;
        // CountRecords is called after the reader reached its end and still gives the whole count,
        // so it does not depend on where the reader stands.
        EXPECT_EQ(text.CountRecords(), c.n_count) << c.p_name;
        TempFile file(c.s_bytes);
        ZelImportData stream(file.Path());
        // ASSERT stops the test here if the temp file could not be opened, so a missing file is
        // never read as an empty one.
        ASSERT_TRUE(stream.IsOpen());
        EXPECT_EQ(Records(stream), c.v_file) << c.p_name;
        EXPECT_EQ(stream.CountRecords(), c.n_count) << c.p_name;
    }
}

// Splitting a separated record (comma, double quote, backslash, as the
// wizard sets them): a spreadsheet's quoting, the program's own export
// (a backslash before a quote in a value) and where the two meet.
TEST(ImportReader, RecordsSplitIntoFields)
{
    struct Case {
        const char* p_name;
        std::string s_record;
        std::vector<std::string> v_fields;
    };
    // The spreadsheet cases keep backslashes as data and double a quote inside a quoted run. The
    // export cases put a backslash before a quote in a value. Where a backslash stands before a
    // closing quote the two readings meet, and the expected fields fix which reading wins for each
    // shape of record.
    const Case a_cases[] = {
        {"plain and empty fields", "a,,b,", {"a", "", "b", ""}},
        {"a quoted comma", "\"a,b\",c", {"a,b", "c"}},
        {"two quotes in a quoted run are one", "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"a spreadsheet's path keeps its backslashes", "\"C:\\Music\\2024\",x", {"C:\\Music\\2024", "x"}},
        {"an unquoted path too", "C:\\Music\\2024,x", {"C:Music2024", "x"}},
        {"the export's quote inside a value", "\"a\\\"b\"", {"a\"b"}},
        {"the export's quotes around a nickname", "\"Anna \\\"Annie\\\" Berg\",\"x\"", {"Anna \"Annie\" Berg", "x"}},
        {"a value of one quote", "\"\\\"\",\"x\"", {"\"", "x"}},
        {"a value that ends in a backslash, last", "\"x\",\"a\\\"", {"x", "a\\"}},
        {"a value that ends in a backslash, before another", "\"a\\\",\"b\"", {"a\\", "b"}},
        {"a path that ends in a backslash", "\"C:\\Music\\\",\"y\"", {"C:\\Music\\", "y"}},
        {"two backslashes before the closing quote stay two", "\"a\\\\\"", {"a\\\\"}},
        {"two backslashes, then a quote in the value", "\"a\\\\\"b\"", {"a\\\"b"}},
        {"a quote and a comma in one value", "\"a\\\",b\",\"c\"", {"a\",b", "c"}},
        {"a value ending in a backslash before one with a quote", "\"a\\\",\"b\\\",c\"", {"a\\", "b\",c"}},
        {"values of one quote, two backslashes and one backslash, as exported",
         "\"\\\"\",\"a\\\\\",\"x\",\"\\\",\"y\"", {"\"", "a\\\\", "x", "\\", "y"}},
        {"a backslash outside quotes takes the next as it is", "a\\,b,c", {"a,b", "c"}},
        {"text after a closing quote joins the field", "\"ab\"cd,e", {"abcd", "e"}},
        {"an unclosed quote runs to the end", "\"a,b", {"a,b"}},
        {"nothing", "", {}},
    };
    for (const Case& c : a_cases) {
        ZelStringArray a_cols;
        // SplitRecord returns the number of fields it filled, and the expected vector's size must
        // match. An empty record gives zero fields, not one empty field.
        EXPECT_EQ(ZelImportData::SplitRecord(c.s_record, ',', '"', '\\', a_cols),
                  static_cast<int>(c.v_fields.size()))
            << c.p_name;
        std::vector<std::string> v_got;
        for (int i = 0; i < a_cols.GetSize(); ++i)
            v_got.push_back(a_cols[i]);
        EXPECT_EQ(v_got, c.v_fields) << c.p_name;
    }
    // The reader ends records where the splitting finds their quotes
    // closed: one quote written in a value is no open quote.
    const std::string s_text = "\"Anna \\\"Annie Berg\",\"1\"\n\"x\",\"C:\\\"\n\"p\nq\",\"2\"\n";
    ZelImportData text(&s_text);
    EXPECT_EQ(Records(text), (Recs{{"\"Anna \\\"Annie Berg\",\"1\"", 1}, {"\"x\",\"C:\\\"", 2},
                                   {"\"p\nq\",\"2\"", 4}}));
    // Once the reader has passed every record, no quote is left open, because each quote above
    // closed.
    EXPECT_FALSE(text.IsQuoteOpen());
    ZelStringArray a_cols;
    // GetColumns takes a 1-based record number, fills the array with the split fields and returns
    // their count.
    EXPECT_EQ(text.GetColumns(1, a_cols), 2);
    EXPECT_EQ(a_cols[0], "Anna \"Annie Berg");
    EXPECT_EQ(text.GetColumns(2, a_cols), 2);
    EXPECT_EQ(a_cols[1], "C:\\");
}

// GetColumns and GetRecord seek by 1-based record number, forward or back, and leave the reader
// just after that record. That is why ReadColumns after GetRecord(1) gets record 2.
TEST(ImportReader, PositionedReadingRewinds)
{
    const std::string s_text = "h1,h2\n1,2\n3,\"4,5\"\n";
    ZelImportData reader(&s_text);
    ZelStringArray a_cols;
    // Record 3's quoted comma stays inside the second field.
    EXPECT_EQ(reader.GetColumns(3, a_cols), 2);
    EXPECT_EQ(a_cols[1], "4,5");
    EXPECT_EQ(reader.GetRecord(2), "1,2") << "back to an earlier record";
    EXPECT_EQ(reader.GetLineCount(), 2);
    // A number past the last record gives an empty string rather than a failure.
    EXPECT_EQ(reader.GetRecord(9), "");
    EXPECT_EQ(reader.GetRecord(1), "h1,h2");
    EXPECT_EQ(reader.ReadColumns(a_cols), 2);
    EXPECT_EQ(a_cols[0], "1");
}

// Both a 300,000-byte line and a binary file must be read to the end without losing data.
TEST(ImportReader, ALongLineAndABinaryFileReadWhole)
{
    std::string s_long(300000, 'x');
    s_long += ",y\n";
    std::string s_binary;
    // i*37 & 0xFF runs through all 256 byte values in every 256 steps, since 37 is odd, so the
    // file holds NULs, CRs and line feeds alike.
    for (int i = 0; i < 4096; ++i)
        s_binary += static_cast<char>((i * 37) & 0xFF);
    for (const std::string& s : {s_long, s_binary}) {
        TempFile file(s);
        ZelImportData reader(file.Path());
        std::size_t n_bytes = 0;
        int n_records = 0;
        while (!reader.AtEnd()) {
            n_bytes += reader.ReadRecord().size();
            ++n_records;
        }
        EXPECT_EQ(n_records, reader.CountRecords());
        // The records can hold no more bytes than the file.
        EXPECT_LE(n_bytes, s.size());
        // They can fall short only by the CR bytes and by at most one dropped line feed per
        // record.
        EXPECT_GE(n_bytes + static_cast<std::size_t>(n_records), s.size() - std::count(s.begin(), s.end(), '\r'));
    }
}

// Header mode 0 takes the first record as captions only when it holds a keyword, in any case and
// even inside a word. Mode 1 always takes it, and any other mode (2 here) never does. Without a
// header the captions are 'Column n' and the first record is data.
TEST(ImportWizardRules, HeaderRowsAndCaptions)
{
    struct Case {
        const char* p_name;
        std::string s_text;
        int i_mode;
        std::vector<std::string> v_captions;
        std::vector<std::string> v_samples;
        std::string s_firstImported;
    };
    const Case a_cases[] = {
        {"a keyword makes a header", "Name,Town\nAnn,Oslo\n", 0, {"Name", "Town"}, {"Ann", "Oslo"}, "Ann,Oslo"},
        {"in any case, as part of a word", "id,E-MAIL ADDRESS\n1,a@b\n", 0, {"id", "E-MAIL ADDRESS"}, {"1", "a@b"},
         "1,a@b"},
        {"no keyword: numbered captions", "Ann,Oslo\nBob,Rome\n", 0, {"Column 1", "Column 2"}, {"Ann", "Oslo"},
         "Ann,Oslo"},
        {"mode 1 takes the first record", "Ann,Oslo\nBob,Rome\n", 1, {"Ann", "Oslo"}, {"Bob", "Rome"}, "Bob,Rome"},
        {"other modes never do", "Name,Town\nBob\n", 2, {"Column 1", "Column 2"}, {"Name", "Town"}, "Name,Town"},
        {"a short sample leaves cells empty", "Name,Town,Fax\nBob\n", 0, {"Name", "Town", "Fax"}, {"Bob", "", ""},
         "Bob"},
    };
    const ZelImportFieldDef defs = Fields();
    for (const Case& c : a_cases) {
        ZelImportData reader(&c.s_text);
        // nullptr: no column map to start from.
        ZelImportWizardCore wizard(defs, reader, nullptr);
        wizard.iHeaderMode = c.i_mode;
        // One row per column, holding its caption and, as the sample, the text of the first data
        // record in that column. A record shorter than the captions leaves the sample empty.
        const auto v_rows = wizard.PrepareColumns();
        std::vector<std::string> v_captions, v_samples;
        for (const auto& row : v_rows) {
            v_captions.push_back(row.sCaption);
            v_samples.push_back(row.sSample);
        }
        EXPECT_EQ(v_captions, c.v_captions) << c.p_name;
        EXPECT_EQ(v_samples, c.v_samples) << c.p_name;
        EXPECT_EQ(wizard.GetColumnCount(), static_cast<int>(c.v_captions.size())) << c.p_name;
        // PrepareColumns leaves the reader waiting at the first data record, after the header when
        // there is one.
        EXPECT_EQ(reader.ReadRecord(), c.s_firstImported) << c.p_name << ": the reader waits at the first data record";
    }
}

TEST(ImportWizardRules, FieldsOfferedAndChosen)
{
    const ZelImportFieldDef defs = Fields();
    const std::string s_text = "a,b,c\n";
    ZelImportData reader(&s_text);
    // Five entries for three columns: 'Town' and 'Gone' stand past the last column and are cut, so
    // Town counts as unmapped.
    const ZelStringArray a_start = [] {
        ZelStringArray a;
        for (const char* p : {"Name", "", "Note", "Town", "Gone"})
            a.Add(p);
        return a;
    }();
    ZelImportWizardCore wizard(defs, reader, &a_start);
    wizard.PrepareColumns();
    ASSERT_EQ(wizard.GetColumnCount(), 3) << "the start map is cut to the columns";
    EXPECT_EQ(wizard.GetColumnMap()[2], "Note");
    EXPECT_TRUE(wizard.IsFieldMapped("Name"));
    EXPECT_FALSE(wizard.IsFieldMapped("Town"));

    // FieldChoices lists one column's choices and sets i_select to the index of the column's
    // current field in that list, 0 for '(do not import)'.
    auto choices = [&](int i_col, int& i_select) {
        return ToVector(wizard.FieldChoices(i_col, i_select));
    };
    int i_select = -1;
    // The list leaves out a single field mapped to another column. It keeps a repeatable field and
    // the column's own field: Name, taken by column 0, is missing for columns 1 and 2.
    EXPECT_EQ(choices(1, i_select), (std::vector<std::string>{"(do not import)", "Note", "Town"}))
        << "Name is taken; Note repeats";
    EXPECT_EQ(i_select, 0);
    EXPECT_EQ(choices(0, i_select), (std::vector<std::string>{"(do not import)", "Name", "Note", "Town"}))
        << "a column keeps its own field";
    EXPECT_EQ(i_select, 1);
    EXPECT_EQ(choices(2, i_select), (std::vector<std::string>{"(do not import)", "Note", "Town"}));
    EXPECT_EQ(i_select, 1);

    // GetColumnField gives the index of the mapped field in the defs, or -1 for an unmapped
    // column.
    EXPECT_EQ(wizard.GetColumnField(0), defs.FindField("Name"));
    // Note is repeatable, so it can go to column 1 while column 2 keeps it.
    wizard.ChooseField(1, "Note");
    EXPECT_EQ(wizard.GetColumnMap()[1], "Note");
    // '(do not import)', an unknown name and an empty string each leave the column unmapped, so
    // after these three calls no column is mapped.
    wizard.ChooseField(0, "(do not import)");
    wizard.ChooseField(1, "nothing of that name");
    wizard.ChooseField(2, "");
    EXPECT_EQ(wizard.GetColumnField(0), -1);
    // CanFinish needs at least one mapped column.
    EXPECT_FALSE(wizard.CanFinish()) << "Finish waits for a mapped column";
    wizard.ChooseField(2, "Town");
    EXPECT_TRUE(wizard.CanFinish());
}

// IsFixedWidth returns true with the column starts when blank runs line up across the records.
// Single blanks between words split nothing: 'Ann Lee' stays one column and Oslo starts at 10.
// Blank-only, prose, all-comma and misaligned records give false with no starts.
TEST(ImportWizardRules, FixedWidthGuess)
{
    struct Case {
        const char* p_name;
        std::vector<std::string> v_records;
        bool b_fixed;
        std::vector<UINT> v_starts;
    };
    const Case a_cases[] = {
        {"aligned columns", {"Ann   Oslo  12", "Bob   Rome  7 ", "Cyril Nice  30"}, true, {0, 6, 12}},
        {"one record", {"ab  cd"}, true, {0, 4}},
        {"lengths differ: a last column's blanks left off", {"Ann   Oslo", "Bob   Rome "}, true, {0, 6}},
        {"blank records say nothing", {"", "Ann  Oslo", "   ", "Bob  Rome"}, true, {0, 5}},
        {"only blank records", {"", "  "}, false, {}},
        {"prose, its words one blank apart", {"The quick brown fox", "jumps over the", "lazy dog at noon"}, false,
         {}},
        {"a comma in one record of fixed-width columns", {"Ann   Oslo  tea, no sugar", "Bob   Rome  coffee"}, true,
         {0, 6, 12}},
        {"blanks do not line up", {"Ann Oslo  ", "Bobby Rome"}, false, {}},
        {"no blank run at all", {"Ann,Oslo", "Bob,Rome"}, false, {}},
        {"no records", {}, false, {}},
        {"empty records", {"", ""}, false, {}},
        {"comma-separated lines of one length", {"Ann Lee,Oslo", "Bob Fox,Rome"}, false, {}},
        {"words one blank apart are one column", {"Ann Lee   Oslo", "Bob Fox   Rome"}, true, {0, 10}},
    };
    for (const Case& c : a_cases) {
        // A stray 99 placed first shows that each answer, false included, replaces the whole
        // vector.
        std::vector<UINT> v_starts{99};
        EXPECT_EQ(ZelImportWizardCore::IsFixedWidth(c.v_records, v_starts, ','), c.b_fixed) << c.p_name;
        EXPECT_EQ(v_starts, c.v_starts) << c.p_name;
    }
    const ZelImportFieldDef defs = Fields();
    const std::string s_fixed = "Ann  Oslo\nBob  Rome\n";
    ZelImportData reader(&s_fixed);
    ZelImportWizardCore wizard(defs, reader, nullptr);
    // On true, DetectLayout sets bFixedWidth and ColumnPositions on the reader and rewinds it to
    // the first record, as the next checks show.
    EXPECT_TRUE(wizard.DetectLayout());
    EXPECT_TRUE(reader.bFixedWidth);
    ASSERT_EQ(reader.ColumnPositions.GetSize(), 2);
    // 'Ann  Oslo': Oslo starts after the two blanks at 3 and 4.
    EXPECT_EQ(reader.ColumnPositions[1], 5u);
    EXPECT_EQ(reader.ReadRecord(), "Ann  Oslo") << "the reader is rewound";
}

// The first step's guess over small files: whether they are fixed width
// and where their columns start, as the reader then cuts the first record.
// Tabs count as the blanks up to the next eighth position, a character of
// code page 1252 (read as such or from UTF-8) as one position; lines may
// differ in length (the starts line up where they reach); lines that all
// hold a comma, and lines whose blanks line up nowhere, are delimited, and
// the user's choice of fixed width then takes what starts there are.
TEST(ImportWizardRules, TheLayoutGuessOverSmallFiles)
{
    // 2000 CR LF lines of a ten-position id column (P, five digits, four blanks), then Oslo with
    // six trailing blanks on every third line and Rome on the others.
    std::string s_long;
    for (int i = 0; i < 2000; ++i)
        s_long += "P" + std::to_string(10000 + i) + (i % 3 == 0 ? "    Oslo      " : "    Rome") + "\r\n";
    struct Case {
        const char* p_name;
        std::string s_bytes;
        bool b_guessFixed;
        // The starts once fixed width is guessed or chosen.
        std::vector<UINT> v_starts;
        std::vector<std::string> v_firstColumns;
    };
    // Trace of the tab case: each tab runs to the next multiple of eight, so Oslo starts at 8 and
    // 12 at 16. In the UTF-8 cases a character's several bytes count as one position, so Nice
    // starts at 5 in both spellings. The first column comes out in code page 1252 either way.
    const Case a_cases[] = {
        {"aligned columns under a header", "Name  Town  Age\r\nAnn   Oslo  12 \r\nBob   Rome  7  \r\n", true,
         {0, 6, 12}, {"Name", "Town", "Age"}},
        {"trailing blanks left off", "Ann   Oslo  12\nBob   Rome\nCyril Nice  7\n", true, {0, 6, 12},
         {"Ann", "Oslo", "12"}},
        {"participants in UTF-8, a tab in one line",
         "Name        Town    Age\nZo\xC3\xAB Lee     Nice    7\nBob Fox\t    Rome    12\n", true, {0, 12, 20},
         {"Name", "Town", "Age"}},
        {"groups in code page 1252, ragged",
         "Chor M\xFCnster  Ulm\nBl\xE4ser        Bonn   Jazz\nTrio          Kiel   Folk, Jazz\n", true, {0, 14, 21},
         {"Chor M\xFCnster", "Ulm", ""}},
        {"comma-separated, blanks in its values", "Name,  Town\nAnn Lee,  Oslo\nBob,  Rome\n", false, {0},
         {"Name,  Town"}},
        {"ragged prose", "Dear members,\nthe meeting is on\nFriday at noon.\n", false, {0}, {"Dear members,"}},
        {"tabs", "Ann\tOslo\t12\nBob\tRome\t70\n", true, {0, 8, 16}, {"Ann", "Oslo", "12"}},
        {"code page 1252", "Zo\xEB  Nice\nBob  Rome\n", true, {0, 5}, {"Zo\xEB", "Nice"}},
        {"the same in UTF-8", "Zo\xC3\xAB  Nice\nBob  Rome\n", true, {0, 5}, {"Zo\xEB", "Nice"}},
        {"a quotation mark joins no lines", "5'10\"  Ann\n6'2\"   Bob\n", true, {0, 7}, {"5'10\"", "Ann"}},
        {"comma-separated", "Name,Town\nAnn,Oslo\n", false, {0}, {"Name,Town"}},
        {"one column", "Ann\nBob\n", false, {0}, {"Ann"}},
        {"2,000 lines without tabs", s_long, true, {0, 10}, {"P10000", "Oslo"}},
        {"a blank line first", "\nAnn  Oslo\n", true, {0, 5}, {}},
    };
    const ZelImportFieldDef defs = Fields();
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.p_name);
        TempFile file(c.s_bytes);
        ZelImportData reader(file.Path());
        ZelImportWizardCore wizard(defs, reader, nullptr);
        // DetectLayout returns a BOOL, compared here as a bool.
        EXPECT_EQ(wizard.DetectLayout() != FALSE, c.b_guessFixed);
        if (c.b_guessFixed) {
            EXPECT_EQ(wizard.GetColumnStarts(), c.v_starts);
        } else {
            EXPECT_EQ(reader.ColumnPositions.GetSize(), 0) << "no starts for delimited data";
            // When the guess says delimited, choosing fixed width by hand yields a single start at
            // 0, because no blanks line up.
            wizard.SetLayout(TRUE);
            EXPECT_EQ(wizard.GetColumnStarts(), c.v_starts) << "the user chose fixed width";
        }
        ZelStringArray a_cols;
        // Record 1 is cut by the layout now in force. With the single start at 0, a delimited line
        // comes out whole as one column.
        reader.GetColumns(1, a_cols);
        EXPECT_EQ(ToVector(a_cols), c.v_firstColumns);
    }
}

// The column breaks the user edits: one added, moved, removed; never at
// the start, never twice; a break moved onto another or to the start goes.
TEST(ImportWizardRules, ColumnBreaksEdited)
{
    const ZelImportFieldDef defs = Fields();
    const std::string s_text = "Ann   Oslo  12\n";
    ZelImportData reader(&s_text);
    ZelImportWizardCore wizard(defs, reader, nullptr);
    // The guess over 'Ann   Oslo  12' gives starts 0, 6 and 12, the state the first step edits.
    ASSERT_TRUE(wizard.DetectLayout());
    struct Step {
        const char* p_name;
        std::function<BOOL()> f_edit;
        BOOL b_changed;
        std::vector<UINT> v_starts;
    };
    // Each step works on the starts the step before left. Moving 3 to 8 passes 6, and the list
    // stays sorted as 0, 6, 8, 10. Moving 8 onto 10 merges the two breaks, and moving 10 to 0
    // removes the break. A step returns TRUE only when the starts changed.
    const Step a_steps[] = {
        {"add", [&] { return wizard.AddColumnBreak(3); }, TRUE, {0, 3, 6, 12}},
        {"add again", [&] { return wizard.AddColumnBreak(3); }, FALSE, {0, 3, 6, 12}},
        {"add at the start", [&] { return wizard.AddColumnBreak(0); }, FALSE, {0, 3, 6, 12}},
        {"move", [&] { return wizard.MoveColumnBreak(12, 10); }, TRUE, {0, 3, 6, 10}},
        {"move past another", [&] { return wizard.MoveColumnBreak(3, 8); }, TRUE, {0, 6, 8, 10}},
        {"move onto another", [&] { return wizard.MoveColumnBreak(8, 10); }, TRUE, {0, 6, 10}},
        {"move to the start", [&] { return wizard.MoveColumnBreak(10, 0); }, TRUE, {0, 6}},
        {"move none", [&] { return wizard.MoveColumnBreak(7, 9); }, FALSE, {0, 6}},
        {"remove none", [&] { return wizard.RemoveColumnBreak(5); }, FALSE, {0, 6}},
        {"remove the start", [&] { return wizard.RemoveColumnBreak(0); }, FALSE, {0, 6}},
        {"remove", [&] { return wizard.RemoveColumnBreak(6); }, TRUE, {0}},
    };
    for (const Step& step : a_steps) {
        EXPECT_EQ(step.f_edit(), step.b_changed) << step.p_name;
        EXPECT_EQ(wizard.GetColumnStarts(), step.v_starts) << step.p_name;
    }
    // With only the start at 0 left, a break at 4 gives the columns 'Ann ' and '  Oslo  12'. The
    // samples trim the blanks at each end and keep the inner ones.
    wizard.AddColumnBreak(4);
    const std::vector<ZelImportWizardCore::ColumnRow> v_rows = wizard.PrepareColumns();
    ASSERT_EQ(v_rows.size(), 2u) << "the column page cuts where the breaks are";
    EXPECT_EQ(v_rows[0].sSample, "Ann");
    EXPECT_EQ(v_rows[1].sSample, "Oslo  12");
}

// The column breaks by keys over a file whose guess is wrong three ways:
// the house numbers cut from their streets (a break to remove), the
// right-aligned phones' column found where the first four lines' numbers
// start (a break to move left, over the fifth line's longer number), and
// the e-mail addresses a single blank after the phones (a break to add).
// The caret and the breaks stop at the ends and at their neighbours; a key
// with nothing to do changes nothing.
TEST(ImportWizardRules, ColumnBreaksByKeys)
{
    // All five lines are 54 positions wide except the third. Every line has a blank at 14 and
    // again at 29, so the guess puts breaks at 15 (High, Low, Mill) and at 30 (555). The fifth
    // line's +47 starts at 26 and every address at 39.
    const std::string s_text = "Ann Lee    102 High St        555 0100 ann@example.org\n"
                               "Bob Fox    4   Low Rd         555 0200 bob@example.org\n"
                               "Cy Dunn    12  Mill Ln        555 0300 cy@example.org\n"
                               "Dee Frost  7   Park Ave       555 0400 dee@example.org\n"
                               "Eve Gold   9   Dock Rd    +47 555 0500 eve@example.org\n";
    const ZelImportFieldDef defs = Fields();
    ZelImportData reader(&s_text);
    ZelImportWizardCore wizard(defs, reader, nullptr);
    ASSERT_TRUE(wizard.DetectLayout());
    ASSERT_EQ(wizard.GetColumnStarts(), (std::vector<UINT>{0, 11, 15, 30})) << "the guess the keys mend";
    std::vector<std::string> v_lines;
    for (int i = 1; i <= 5; ++i)
        v_lines.push_back(ZelImportWizardCore::PreviewText(reader.GetRecord(i)));
    // The fourth line's length, 54, which no other line passes: the End key's position.
    const UINT u_end = static_cast<UINT>(v_lines[3].size());

    using Key = ZelImportWizardCore::BreakKey;
    struct Step {
        const char* p_name;
        Key e_key;
        BOOL b_changed;
        UINT u_caret;
        std::vector<UINT> v_starts;
    };
    const std::vector<UINT> v_guess{0, 11, 15, 30};
    // Word keys jump to the nearest word start in any of the lines. From 29, word left finds the
    // fifth line's +47 at 26. From 11 it finds the surnames at 4, then Dunn at 3. Then no start
    // lies before 0, and a break may not reach 0, so the break stops at 1.
    const Step a_steps[] = {
        {"Left at the start", Key::caretLeft, FALSE, 0, v_guess},
        {"no break before the first", Key::breakBefore, FALSE, 0, v_guess},
        {"no break to remove at the start", Key::removeBreak, FALSE, 0, v_guess},
        {"none added at the start", Key::addBreak, FALSE, 0, v_guess},
        {"nothing to move at the start", Key::moveRight, FALSE, 0, v_guess},
        {"Right", Key::caretRight, TRUE, 1, v_guess},
        {"to the next break", Key::breakAfter, TRUE, 11, v_guess},
        {"to the next break again", Key::breakAfter, TRUE, 15, v_guess},
        {"the break at the caret goes", Key::removeBreak, TRUE, 15, {0, 11, 30}},
        {"and none is there now", Key::removeBreak, FALSE, 15, {0, 11, 30}},
        {"nothing to move", Key::moveLeft, FALSE, 15, {0, 11, 30}},
        {"to the phones' break", Key::breakAfter, TRUE, 30, {0, 11, 30}},
        {"moved a character left", Key::moveLeft, TRUE, 29, {0, 11, 29}},
        {"to the word before, the fifth line's number", Key::moveWordLeft, TRUE, 26, {0, 11, 26}},
        {"to the word after", Key::caretWordRight, TRUE, 30, {0, 11, 26}},
        {"and the next", Key::caretWordRight, TRUE, 34, {0, 11, 26}},
        {"and the next: the addresses", Key::caretWordRight, TRUE, 39, {0, 11, 26}},
        {"a break added", Key::addBreak, TRUE, 39, {0, 11, 26, 39}},
        {"not twice", Key::addBreak, FALSE, 39, {0, 11, 26, 39}},
        {"back to the break before", Key::breakBefore, TRUE, 26, {0, 11, 26, 39}},
        {"a word right, short of the next break", Key::moveWordRight, TRUE, 30, {0, 11, 30, 39}},
        {"back", Key::moveWordLeft, TRUE, 26, {0, 11, 26, 39}},
        {"to the first break", Key::breakBefore, TRUE, 11, {0, 11, 26, 39}},
        {"a word left: the surnames", Key::moveWordLeft, TRUE, 4, {0, 4, 26, 39}},
        {"a shorter first name's", Key::moveWordLeft, TRUE, 3, {0, 3, 26, 39}},
        {"a word left stops short of the start", Key::moveWordLeft, TRUE, 1, {0, 1, 26, 39}},
        {"and goes no further", Key::moveLeft, FALSE, 1, {0, 1, 26, 39}},
        {"a word right", Key::moveWordRight, TRUE, 3, {0, 3, 26, 39}},
        {"and on", Key::moveWordRight, TRUE, 4, {0, 4, 26, 39}},
        {"and on to the house numbers", Key::moveWordRight, TRUE, 11, {0, 11, 26, 39}},
        {"Home", Key::caretHome, TRUE, 0, {0, 11, 26, 39}},
        {"End: past the longest line", Key::caretEnd, TRUE, u_end, {0, 11, 26, 39}},
        {"Right at the end", Key::caretRight, FALSE, u_end, {0, 11, 26, 39}},
        {"a word right at the end", Key::caretWordRight, FALSE, u_end, {0, 11, 26, 39}},
        {"no break after the last", Key::breakAfter, FALSE, u_end, {0, 11, 26, 39}},
        {"to the last break", Key::breakBefore, TRUE, 39, {0, 11, 26, 39}},
        {"moved right to the end", Key::moveWordRight, TRUE, u_end, {0, 11, 26, u_end}},
        {"and no further", Key::moveRight, FALSE, u_end, {0, 11, 26, u_end}},
        {"back a word", Key::moveWordLeft, TRUE, 39, {0, 11, 26, 39}},
        {"a character left", Key::moveLeft, TRUE, 38, {0, 11, 26, 38}},
        {"and Right brings it back", Key::moveRight, TRUE, 39, {0, 11, 26, 39}},
    };
    for (const Step& step : a_steps) {
        // PressBreakKey returns whether the caret or a break moved.
        EXPECT_EQ(wizard.PressBreakKey(step.e_key, v_lines), step.b_changed) << step.p_name;
        EXPECT_EQ(wizard.GetBreakCaret(), step.u_caret) << step.p_name;
        EXPECT_EQ(wizard.GetColumnStarts(), step.v_starts) << step.p_name;
        // IsBreakAtCaret holds exactly when a start other than 0 sits at the caret.
        EXPECT_EQ(wizard.IsBreakAtCaret(), step.u_caret > 0 && std::count(step.v_starts.begin(), step.v_starts.end(),
                                                                          step.u_caret) > 0)
            << step.p_name;
    }

    // A break moved by keys never passes or meets its neighbours.
    wizard.SetBreakCaret(26);
    for (int i = 0; i < 20; ++i)
        wizard.PressBreakKey(Key::moveRight, v_lines);
    EXPECT_EQ(wizard.GetColumnStarts(), (std::vector<UINT>{0, 11, 38, 39})) << "a column keeps one character";
    for (int i = 0; i < 40; ++i)
        wizard.PressBreakKey(Key::moveLeft, v_lines);
    EXPECT_EQ(wizard.GetColumnStarts(), (std::vector<UINT>{0, 11, 12, 39}));
    // Put back at 26 so the rows below are cut at 0, 11, 26 and 39.
    wizard.MoveColumnBreak(12, 26);
    ASSERT_EQ(wizard.GetColumnStarts(), (std::vector<UINT>{0, 11, 26, 39}));

    // The caret left past the end of narrower lines counts from their end.
    wizard.SetBreakCaret(60);
    const std::vector<std::string> v_narrow{"Ann Lee    102"};
    EXPECT_TRUE(wizard.PressBreakKey(Key::caretLeft, v_narrow));
    EXPECT_EQ(wizard.GetBreakCaret(), 38u) << "the last break is the end there";

    // The import cuts the records where the keys left the breaks.
    const std::vector<ZelImportWizardCore::ColumnRow> v_rows = wizard.PrepareColumns();
    ASSERT_EQ(v_rows.size(), 4u);
    EXPECT_EQ(v_rows[0].sSample, "Ann Lee");
    EXPECT_EQ(v_rows[1].sSample, "102 High St");
    EXPECT_EQ(v_rows[2].sSample, "555 0100");
    EXPECT_EQ(v_rows[3].sSample, "ann@example.org");
    ZelStringArray a_cols;
    reader.GetColumns(5, a_cols);
    // The fifth line's phone, its +47 included, now falls in one column.
    EXPECT_EQ(ToVector(a_cols), (std::vector<std::string>{"Eve Gold", "9   Dock Rd", "+47 555 0500", "eve@example.org"}));
}

// Tabs stand for the blanks up to the next multiple of eight, in the
// preview of either layout and in the records the fixed-width layout cuts,
// so that a break stands where the preview draws the column; other control
// characters (a quoted line break) are drawn as one blank each.
TEST(ImportWizardRules, TabsAreDrawnAtTheirStops)
{
    // '1234567' ends at 7, so its tab fills one blank to 8, while '12345678' is already at a stop
    // and its tab takes a whole eight. The quoted line break and the CR become one blank each.
    const std::pair<std::string, std::string> a_cases[] = {
        {"a\tb", "a       b"},
        {"\tx", "        x"},
        {"1234567\tx", "1234567 x"},
        {"12345678\tx", "12345678        x"},
        {"a\tb\tc", "a       b       c"},
        {"\t\t", std::string(16, ' ')},
        {"Zo\xEB\tN", "Zo\xEB     N"},
        {"\"p\nq\r\",x", "\"p q \",x"},
        {"no tab", "no tab"},
    };
    for (const auto& [s_record, s_drawn] : a_cases)
        EXPECT_EQ(ZelImportWizardCore::PreviewText(s_record), s_drawn) << s_record;

    const ZelImportFieldDef defs = Fields();
    // The first line reaches its stops with tabs, the second with blanks. The guess finds 0, 8 and
    // 16 only because the fixed-width layout widens tabs as the preview draws them.
    const std::string s_text = "Ann Lee\tOslo\t12\nBob     Rome    7\n";
    ZelImportData reader(&s_text);
    ZelImportWizardCore wizard(defs, reader, nullptr);
    // Choosing the delimited layout first gives a preview of the same record under the other
    // layout.
    wizard.SetLayout(FALSE);
    const std::string s_delimited = ZelImportWizardCore::PreviewText(reader.GetRecord(1));
    ASSERT_TRUE(wizard.DetectLayout());
    const std::string s_fixed = ZelImportWizardCore::PreviewText(reader.GetRecord(1));
    EXPECT_EQ(s_delimited, "Ann Lee Oslo    12");
    EXPECT_EQ(s_fixed, s_delimited) << "both layouts draw the line alike";
    EXPECT_EQ(wizard.GetColumnStarts(), (std::vector<UINT>{0, 8, 16}));
    // Each break other than 0 must fall on a drawn character that follows a drawn blank, where the
    // preview shows a column beginning.
    for (UINT u : wizard.GetColumnStarts())
        EXPECT_TRUE(u == 0 || (s_fixed[u - 1] == ' ' && s_fixed[u] != ' '))
            << "a break before a drawn column: " << u;
}

// A fixed-width text through the importer: its columns cut at the breaks
// without their blanks, a short line with its missing columns empty, a
// blank line reported as a record without columns, a record that cannot
// be held in the code page reported, and the header row's texts as the
// captions.
TEST(Import, AFixedWidthTextIsCutAtItsColumns)
{
    const ZelImportFieldDef defs = Fields();
    // The first four lines, the sample the layout is guessed from, have one
    // length (the euro sign is one character of the code page).
    const std::string s_text = "Name    Town    Notes\n"
                               "Ann     Oslo    first\n"
                               "  Cy    \"Nice\"  a, bc\n"
                               "Dee \xE2\x82\xAC   Rome    xxxxx\n"
                               "Bob\n"
                               "\n"
                               "\xE2\x98\x83       Bern    x\n";
    // The script guesses the layout itself, checks the three columns and the header's captions,
    // and maps all three before Finish.
    ScriptedWizard wizard([](ZelImportWizardCore& w) {
        EXPECT_TRUE(w.DetectLayout());
        const std::vector<ZelImportWizardCore::ColumnRow> v_rows = w.PrepareColumns();
        EXPECT_EQ(v_rows.size(), 3u);
        EXPECT_EQ(v_rows.back().sCaption, "Notes") << "the header row's texts";
        w.ChooseField(0, "Name");
        w.ChooseField(1, "Town");
        w.ChooseField(2, "Note");
        return ID_FINISH;
    });
    std::vector<Delivered> v_got;
    ZelImport import;
    // The arguments are the field defs, the callback and its user pointer, the text, the caller's
    // column map (none here) and the heading the wizard shows.
    EXPECT_EQ(import.ImportFromString(defs, &Collect, &v_got, s_text, nullptr, "Field"), ZelImport::resultDone);
    std::vector<std::vector<std::string>> v_values;
    for (const Delivered& d : v_got)
        v_values.push_back(d.vValues);
    EXPECT_EQ(v_values, (std::vector<std::vector<std::string>>{
                            {"Name=Ann#1", "Town=Oslo#2", "Notes=first#3"},
                            {"Name=Cy#1", "Town=\"Nice\"#2", "Notes=a, bc#3"},
                            {"Name=Dee \x80#1", "Town=Rome#2", "Notes=xxxxx#3"},
                            {"Name=Bob#1", "Town=#2", "Notes=#3"},
                            {},
                        }));
    EXPECT_EQ(ToVector(import.GetErrors()),
              (std::vector<std::string>{
                  "Line 6: wrong number of columns. Found 0 expected 3",
                  "Line 7: the character \"?\" (U+2603) cannot be held in the event's character set",
              }));
}

// An empty file or text is refused before the wizard with a message that
// says so; nothing is delivered and the caller's map stays.
TEST(Import, AnEmptySourceIsToldNotImported)
{
    // Collects the message boxes the import raises while it lives, read back through Boxes().
    ScriptedMessageBox boxes;
    ScriptedWizard wizard(Map({"Name"}));
    TempFile empty("");
    // A file holding only a UTF-8 byte-order mark counts as empty too.
    TempFile bom("\xEF\xBB\xBF");
    ZelStringArray a_map;
    a_map.Add("Town");
    std::vector<Delivered> v_got;
    ZelImport import;
    EXPECT_EQ(import.Import(Fields(), &Collect, &v_got, empty.Path(), &a_map, "Field"), ZelImport::resultFailed);
    EXPECT_EQ(import.Import(Fields(), &Collect, &v_got, bom.Path(), &a_map, "Field"), ZelImport::resultFailed);
    EXPECT_EQ(import.ImportFromString(Fields(), &Collect, &v_got, "", &a_map, "Field"), ZelImport::resultFailed);
    EXPECT_EQ(wizard.nRuns, 0);
    EXPECT_TRUE(v_got.empty());
    // A refused source leaves the caller's map untouched.
    EXPECT_EQ(ToVector(a_map), (std::vector<std::string>{"Town"}));
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].sText, "There is nothing to import: '" + empty.Path() + "' is empty.");
    // The second box, for the byte-order-mark file, is known only by the count of three.
    EXPECT_EQ(boxes.Boxes()[2].sText, "There is nothing to import: the text is empty.");
}

// s_ascii in UTF-16 or UTF-32 (n_width bytes a character) with its
// byte-order mark, as editors save "Unicode text".
std::string WideText(const std::string& s_ascii, int n_width, bool b_bigEndian)
{
    // Each character, the mark 0xFEFF first, is written as n_width bytes, lowest first unless
    // b_bigEndian. For example, 'N' in UTF-16 LE becomes 0x4E then 0x00.
    std::string s_out;
    auto add = [&](unsigned u_char) {
        for (int i = 0; i < n_width; ++i) {
            const int i_shift = 8 * (b_bigEndian ? n_width - 1 - i : i);
            s_out += static_cast<char>((u_char >> i_shift) & 0xFF);
        }
    };
    add(0xFEFF);
    for (const char c : s_ascii)
        add(static_cast<unsigned char>(c));
    return s_out;
}

// A source that is not text is refused before the wizard, from a file and
// as a text (a file fetched from the web), with the line of the first byte
// no text holds; text in UTF-8 (with or without its byte-order mark) and
// in code page 1252 with every byte above 0x7F goes on to the wizard. A
// text in UTF-16 or UTF-32 is refused by the encoding its byte-order mark
// names, with the advice to save it as UTF-8: also where no byte of it is
// a control character, which would otherwise come in as junk.
TEST(Import, ASourceThatIsNotTextIsRefused)
{
    // A fixed seed gives the same 600 bytes on every run. Each byte is bits 16 to 23 of the next
    // linear congruential state, and the case expects a control byte among them without naming its
    // line.
    std::string s_random;
    unsigned u_seed = 69;
    for (int i = 0; i < 600; ++i) {
        u_seed = u_seed * 1103515245u + 12345u;
        s_random += static_cast<char>((u_seed >> 16) & 0xFF);
    }
    // 'Name', then every byte from 0x80 to 0xFF, sixteen to a line ending in CR LF. The first data
    // record is bytes 0x80 to 0x8F, which must be delivered unchanged.
    std::string s_cp1252 = "Name\n";
    for (int i = 0x80; i <= 0xFF; i += 16) {
        for (int k = i; k < i + 16; ++k)
            s_cp1252 += static_cast<char>(k);
        s_cp1252 += "\r\n";
    }
    struct Case {
        const char* p_name;
        std::string s_bytes;
        // The line and byte told, 0 for text; the first name delivered.
        int i_line;
        const char* p_byte;
        std::string s_first;
        // The encoding a refusal names, for a text in UTF-16 or UTF-32.
        const char* p_wide = "";
    };
    // A 0x1A as the very last byte ends the text quietly. Followed by more lines, it is refused
    // like any other control byte. A text with a UTF-16 or UTF-32 mark is refused by that mark
    // even when none of its bytes is a control byte.
    const Case a_cases[] = {
        {"random bytes", s_random, -1, "", ""},
        {"UTF-8", "Name\nZo\xC3\xAB\tLee\n", 0, "", "Zo\xEB\tLee"},
        {"UTF-8 with its byte-order mark", "\xEF\xBB\xBFName\nAnn\n", 0, "", "Ann"},
        {"code page 1252, bytes 0x80 to 0xFF", s_cp1252, 0, "", s_cp1252.substr(5, 16)},
        {"a NUL in line 3", std::string("Name\nAnn\nB\0b\nCy\n", 16), 3, "0x00", ""},
        {"UTF-16", std::string("N\0a\0m\0e\0\n\0", 10), 1, "0x00", ""},
        {"a form feed", "Name\nAnn\n\fBob\n", 3, "0x0C", ""},
        {"a delete", "Name\nAnn\x7F\n", 2, "0x7F", ""},
        {"an escape", "Name\r\nAnn\r\n\x1B[1mBob\r\n", 3, "0x1B", ""},
        {"an end-of-file mark ends the text", "Name\r\nAnn\r\n\x1A", 0, "", "Ann"},
        {"an end-of-file mark before more", "Name\nAnn\n\x1A\nBob\n", 3, "0x1A", ""},
        {"UTF-16 LE", WideText("Name\r\nAnn\r\n", 2, false), -1, "", "", "UTF-16 LE"},
        {"UTF-16 BE", WideText("Name\r\nAnn\r\n", 2, true), -1, "", "", "UTF-16 BE"},
        {"UTF-32 LE", WideText("Name\nAnn\n", 4, false), -1, "", "", "UTF-32 LE"},
        {"UTF-32 BE", WideText("Name\nAnn\n", 4, true), -1, "", "", "UTF-32 BE"},
        {"UTF-16 LE without a NUL", "\xFF\xFE\x2D\x4E\x87\x65\x0D\x20\x0A\x20", -1, "", "", "UTF-16 LE"},
        {"UTF-16 BE's mark alone", "\xFE\xFF", -1, "", "", "UTF-16 BE"},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.p_name);
        TempFile file(c.s_bytes);
        // Each case runs from the file and from the same bytes as a string, each time with new
        // boxes, wizard, map and import.
        for (const bool b_file : {true, false}) {
            ScriptedMessageBox boxes;
            ScriptedWizard wizard([](ZelImportWizardCore& w) {
                w.ChooseField(0, "Name");
                return ID_FINISH;
            });
            ZelStringArray a_map;
            a_map.Add("Town");
            std::vector<Delivered> v_got;
            ZelImport import;
            const int i_result = b_file ? import.Import(Fields(), &Collect, &v_got, file.Path(), &a_map, "Field")
                                        : import.ImportFromString(Fields(), &Collect, &v_got, c.s_bytes, &a_map,
                                                                  "Field");
            // A source that imports must raise no box and deliver at least one record besides the
            // end call.
            if (c.i_line == 0) {
                EXPECT_EQ(i_result, ZelImport::resultDone);
                EXPECT_TRUE(boxes.Boxes().empty());
                ASSERT_GE(v_got.size(), 2u);
                EXPECT_EQ(v_got.front().vValues, (std::vector<std::string>{"Name=" + c.s_first + "#1"}));
                continue;
            }
            EXPECT_EQ(i_result, ZelImport::resultFailed);
            EXPECT_EQ(wizard.nRuns, 0) << "the wizard never opens";
            EXPECT_TRUE(v_got.empty());
            EXPECT_EQ(ToVector(a_map), (std::vector<std::string>{"Town"}));
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            // A refusal by byte-order mark names the encoding, and its advice differs between a
            // file and a text.
            if (*c.p_wide != '\0') {
                const std::string s_rest = std::string(" is in ") + c.p_wide
                                           + " and cannot be imported: only UTF-8 and code page 1252 can be read.\n\n";
                EXPECT_EQ(boxes.Boxes()[0].sText,
                          b_file ? "'" + file.Path() + "'" + s_rest + "Save the file as UTF-8 and import it again."
                                 : "The text" + s_rest + "Save it as UTF-8 and import it again.");
                continue;
            }
            const std::string s_start = b_file ? "'" + file.Path() + "' is not a text file and cannot be imported: "
                                               : "The text is not plain text and cannot be imported: ";
            const std::string s_end = "\n\nOnly text can be imported: comma-separated or in fixed-width columns, "
                                      "in UTF-8 or code page 1252.";
            const std::string& s_told = boxes.Boxes()[0].sText;
            // For the random bytes only the message's shape is checked: a line number after 'line
            // ' and the byte named in hex.
            if (c.i_line < 0) {
                EXPECT_EQ(s_told.substr(0, s_start.size() + 5), s_start + "line ");
                EXPECT_NE(s_told.find(" holds the control character 0x"), std::string::npos) << s_told;
            } else {
                EXPECT_EQ(s_told, s_start + "line " + std::to_string(c.i_line) + " holds the control character "
                                      + c.p_byte + "." + s_end);
            }
        }
    }
}

// Bob's short record and the blank line fail but still count, so Cy is record 4. Cy's iLine counts
// the line feed inside its quotes but none after the last line, so it is 5, not 6.
TEST(Import, RecordsGoToTheCallbackAndFailuresToTheErrors)
{
    const ZelImportFieldDef defs = Fields();
    const std::string s_text = "Name,Town,Phone\nAnn,Oslo,1\nBob,Rome\n\nCy,\"Nice\nCity\",3";
    // Only two of the three columns are mapped. The Phone column is not delivered and comes back
    // as an empty entry in the caller's map.
    ScriptedWizard wizard(Map({"Name", "Town"}));
    std::vector<Delivered> v_got;
    ZelStringArray a_map;
    ZelImport import;
    EXPECT_EQ(import.ImportFromString(defs, &Collect, &v_got, s_text, &a_map, "Group Field"), ZelImport::resultDone);
    // The wizard's caption is fixed; the import's last argument becomes its heading.
    EXPECT_EQ(wizard.sCaption, "Import Wizard");
    EXPECT_EQ(wizard.sHeading, "Group Field");
    ASSERT_EQ(v_got.size(), 3u);
    EXPECT_EQ(v_got[0].iRecord, 1);
    EXPECT_EQ(v_got[0].iLine, 2);
    EXPECT_EQ(v_got[0].vValues, (std::vector<std::string>{"Name=Ann#1", "Town=Oslo#2"}));
    EXPECT_EQ(v_got[1].iRecord, 4) << "bad records count too";
    EXPECT_EQ(v_got[1].iLine, 5) << "one less than the physical line of a last line without a line feed";
    EXPECT_EQ(v_got[1].vValues, (std::vector<std::string>{"Name=Cy#1", "Town=Nice\nCity#2"}));
    // The last call marks the end, with -1 for both numbers and no values.
    EXPECT_EQ(v_got[2].iRecord, -1);
    EXPECT_EQ(v_got[2].iLine, -1);
    EXPECT_TRUE(v_got[2].vValues.empty());
    const ZelStringArray& a_errors = import.GetErrors();
    ASSERT_EQ(a_errors.GetSize(), 2);
    // Errors name the line where the failing record began: 3 for Bob and 4 for the blank line.
    EXPECT_EQ(a_errors[0], "Line 3: wrong number of columns. Found 2 expected 3");
    EXPECT_EQ(a_errors[1], "Line 4: wrong number of columns. Found 0 expected 3");
    EXPECT_EQ(ToVector(a_map), (std::vector<std::string>{"Name", "Town", ""}))
        << "the chosen mapping goes back to the caller";
}

// A quoted field may carry a record over several lines; an error names the
// line where the record began, where the user finds the fault, and a quote
// never closed is an error, not a silent loss of the rest of the text.
TEST(Import, ErrorsNameTheLineWhereTheirRecordBegan)
{
    struct Case {
        const char* p_name;
        std::string s_text;
        // Each entry is 'name@line'.
        std::vector<std::string> v_names; // Name of each delivered record, with its line count
        std::vector<std::string> v_errors;
    };
    const std::string s_never = ": a quotation mark in this record is never closed; nothing from here to the end was "
                                "imported";
    const Case a_cases[] = {
        {"a stray quote joins lines 4 to 8 into one record",
         "Ann,Oslo,a\nBob,Rome,b\nCy,Nice,c\n\"Di,Bergen,d\nEd,Paris,e\nFlo,Lyon,f\nGus,Bonn,g\nHal,Kiel,\"h\nIda,Graz,i\n",
         {"Ann@1", "Bob@2", "Cy@3", "Ida@9"},
         {"Line 4: wrong number of columns. Found 1 expected 3"}},
        {"a quote never closed takes the rest of the text", "Ann,Oslo,a\nBob,\"Rome,b\nCy,Nice,c\nDi,Bergen,d\n",
         {"Ann@1"}, {"Line 2" + s_never}},
        {"a quote never closed on a last line without a line feed", "Ann,Oslo,a\nBob,Rome,\"b", {"Ann@1"},
         {"Line 2" + s_never}},
        {"a header row whose quote is never closed", "Name,Town,\"Note\nAnn,Oslo,a\nBob,Rome,b\n", {},
         {"Line 1" + s_never}},
        {"a short last line without a line feed", "Ann,Oslo,a\nBob,Rome", {"Ann@1"},
         {"Line 2: wrong number of columns. Found 2 expected 3"}},
        {"a character the code page lacks in a record over two lines",
         "Ann,Oslo,a\n\"B\nob\",\xE4\xB8\xAD,b\nCy,Nice,c\n", {"Ann@1", "Cy@4"},
         {"Line 2: the character \"?\" (U+4E2D) cannot be held in the event's character set"}},
        {"a quoted line break is kept and the next record counts on", "Ann,\"Oslo\nNorth\",a\nBob,Rome,b\n",
         {"Ann@2", "Bob@3"}, {}},
    };
    const ZelImportFieldDef defs = Fields();
    for (const Case& c : a_cases) {
        for (bool b_file : {false, true}) {
            ScriptedWizard wizard(Map({"Name", "Town", "Note"}));
            std::vector<Delivered> v_got;
            ZelImport import;
            if (b_file) {
                // The file lives only for the import inside this block; the checks below need only
                // what was delivered.
                TempFile file(c.s_text);
                import.Import(defs, &Collect, &v_got, file.Path(), nullptr, "Field");
            } else {
                import.ImportFromString(defs, &Collect, &v_got, c.s_text, nullptr, "Field");
            }
            ASSERT_FALSE(v_got.empty()) << c.p_name;
            // Every run ends with the end call, even after a quote never closed.
            EXPECT_EQ(v_got.back().iRecord, -1) << c.p_name << ": the end is told";
            std::vector<std::string> v_names;
            // The end call is left out. Each name is the text between '=' and '#' of the record's
            // first value, tagged with the record's line count.
            for (std::size_t i = 0; i + 1 < v_got.size(); ++i) {
                const std::string& s_first = v_got[i].vValues.at(0);
                v_names.push_back(s_first.substr(s_first.find('=') + 1, s_first.find('#') - s_first.find('=') - 1)
                                  + "@" + std::to_string(v_got[i].iLine));
            }
            EXPECT_EQ(v_names, c.v_names) << c.p_name << (b_file ? " (file)" : " (text)");
            EXPECT_EQ(ToVector(import.GetErrors()), c.v_errors) << c.p_name << (b_file ? " (file)" : " (text)");
        }
    }
}

TEST(Import, UnknownFieldsAndRecordsThatAllFail)
{
    const ZelImportFieldDef defs = Fields();
    ZelStringArray a_map;
    for (const char* p : {"Name", "", "Bygone"})
        a_map.Add(p);
    {
        // A remembered map may name a field the caller no longer has.
        ScriptedWizard wizard([](ZelImportWizardCore& w) {
            // SetColumnField, unlike ChooseField, keeps a name that is not a field, as a
            // remembered map may hold one.
            w.SetColumnField(2, "Bygone");
            return ID_FINISH;
        });
        std::vector<Delivered> v_got;
        ZelImport import;
        EXPECT_EQ(import.ImportFromString(defs, &Collect, &v_got, "Ann,Oslo,x\n", &a_map, "Field"), 1);
        ASSERT_EQ(v_got.size(), 2u);
        // The column with the unknown field is reported against the record's line. The other
        // mapped column is still delivered under its caption 'Column 1', since no keyword made a
        // header.
        EXPECT_EQ(v_got[0].vValues, (std::vector<std::string>{"Column 1=Ann#1"})) << "the other columns still go";
        ASSERT_EQ(import.GetErrors().GetSize(), 1);
        EXPECT_EQ(import.GetErrors()[0], "Line 1: unknown field 'Bygone'");
    }
    {
        ScriptedWizard wizard(Map({"Name"}));
        std::vector<Delivered> v_got;
        ZelImport import;
        import.ImportFromString(defs, &Collect, &v_got, "a,b\nc\nd\ne,f,g\n", nullptr, "Field");
        ASSERT_EQ(v_got.size(), 2u);
        EXPECT_EQ(v_got[0].iRecord, 1);
        EXPECT_EQ(v_got[1].iRecord, -1) << "the end is told when every other record failed";
        EXPECT_EQ(import.GetErrors().GetSize(), 3);
        import.ImportFromString(defs, &Collect, &v_got, "a,b\nc\n", nullptr, "Field");
        EXPECT_EQ(import.GetErrors().GetSize(), 4) << "errors add up over imports";
    }
}

// A source is converted from UTF-8 only when the whole of it decodes as UTF-8. Otherwise every
// byte is kept as a code-page byte, which is why the mixed case keeps its two UTF-8 bytes
// unchanged.
TEST(Import, TheSourcesEncoding)
{
    struct Case {
        const char* p_name;
        std::string s_bytes;
        std::string s_value; // Name of the first record, empty when none
        std::string s_error;
    };
    const Case a_cases[] = {
        {"code page 1252 bytes stay", "Caf\xE9,\x80\n", "Caf\xE9", ""},
        {"UTF-8 is converted", "Caf\xC3\xA9,\xE2\x82\xAC\n", "Caf\xE9", ""},
        {"a byte-order mark goes", "\xEF\xBB\xBF\xC3\x85sa,x\n", "\xC5sa", ""},
        {"not UTF-8 throughout: bytes as they are", "Caf\xC3\xA9,\xE9\n", "Caf\xC3\xA9", ""},
        {"a character the code page lacks refuses its record", "\xE4\xB8\xAD,x\nBo,\xC3\xA9\n", "Bo",
         "Line 1: the character \"\xE4\xB8\xAD\" (U+4E2D) cannot be held in the event's character set"},
        {"a character beyond the first plane", "x,\xF0\x9F\x98\x80\n", "",
         "Line 1: the character \"\xF0\x9F\x98\x80\" (U+1F600) cannot be held in the event's character set"},
        {"a town of Poland", "Ann,x\n\xC5\x81\xC3\xB3" "d\xC5\xBA,y\n", "Ann",
         "Line 2: the character \"\xC5\x81\" (U+0141) cannot be held in the event's character set"},
        {"a character that shows nothing", "Ann,x\nB\xE2\x80\x8Bo,y\n", "Ann",
         "Line 2: the invisible character U+200B cannot be held in the event's character set"},
    };
    const ZelImportFieldDef defs = Fields();
    for (const Case& c : a_cases) {
        for (bool b_file : {false, true}) {
            ScriptedWizard wizard(Map({"Name"}));
            std::vector<Delivered> v_got;
            ZelImport import;
            if (b_file) {
                TempFile file(c.s_bytes);
                import.Import(defs, &Collect, &v_got, file.Path(), nullptr, "Field");
            } else {
                import.ImportFromString(defs, &Collect, &v_got, c.s_bytes, nullptr, "Field");
            }
            // v_got holds the end call too, so a first record exists only when there are two or
            // more entries.
            const std::string s_first = v_got.size() > 1 ? v_got[0].vValues.at(0) : std::string();
            EXPECT_EQ(s_first, c.s_value.empty() ? "" : "Column 1=" + c.s_value + "#1") << c.p_name;
            // The error names the character itself and its code, as every
            // refusal of such a character does; in code page 1252 the
            // character shows as '?'.
            const std::vector<std::string> v_expected = c.s_error.empty()
                                                            ? std::vector<std::string>{}
                                                            : std::vector<std::string>{Utf8ToCp1252Shown(c.s_error)};
            EXPECT_EQ(ToVector(import.GetErrors()), v_expected) << c.p_name;
            // GetErrorUtf8 gives the same error in UTF-8, with the character itself where the
            // code-page text shows '?'.
            if (!c.s_error.empty() && import.GetErrors().GetSize() == 1) {
                EXPECT_EQ(import.GetErrorUtf8(0), c.s_error) << c.p_name;
            }
        }
    }
}

TEST(Import, AFileThatCannotBeOpenedIsReported)
{
    ScriptedMessageBox boxes;
    ScriptedWizard wizard(Map({"Name"}));
    std::vector<Delivered> v_got;
    ZelImport import;
    // A path in the temp directory that the test never creates.
    const std::string s_missing = (std::filesystem::temp_directory_path() / "rvx-no-such-file.csv").string();
    EXPECT_EQ(import.Import(Fields(), &Collect, &v_got, s_missing, nullptr, "Field"), ZelImport::resultFailed);
    EXPECT_EQ(import.Import(Fields(), &Collect, &v_got, std::filesystem::temp_directory_path().string(), nullptr,
                            "Field"),
              ZelImport::resultFailed)
        << "a folder is no file";
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    // After the path the box gives the system's error text, for both the missing file and the
    // folder.
    EXPECT_EQ(boxes.Boxes()[0].sText, "Cannot access file '" + s_missing + "': No such file or directory");
    EXPECT_NE(boxes.Boxes()[1].sText.find("Is a directory"), std::string::npos);
    EXPECT_EQ(wizard.nRuns, 0);
    EXPECT_TRUE(v_got.empty());
}

TEST(Import, CancellingTheFileDialogOrTheWizardChangesNothing)
{
    ScriptedMessageBox boxes;
    // The dialog answers are used in the order queued: the first import gets Cancel and the second
    // the temp file's path.
    ScriptedFileDialogs dialogs;
    ScriptedWizard wizard([](ZelImportWizardCore& w) {
        w.ChooseField(0, "Town");
        return 2;
    });
    TempFile file("Ann,Oslo\n");
    dialogs.AnswerCancel();
    dialogs.AnswerPath(file.Path());
    ZelStringArray a_map;
    a_map.Add("Name");
    std::vector<Delivered> v_got;
    ZelImport import;
    // Without a path, the import asks for one with a file dialog; the request's title, filters and
    // must-exist flag are checked below.
    EXPECT_EQ(import.Import(Fields(), &Collect, &v_got, &a_map, "Field"), ZelImport::resultCancelled);
    EXPECT_TRUE(boxes.Boxes().empty()) << "a cancelled file dialog is no error";
    EXPECT_EQ(wizard.nRuns, 0);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    const FileDialogRequest& request = dialogs.Requests()[0];
    EXPECT_EQ(request.sTitle, "Import");
    ASSERT_EQ(request.vFilters.size(), 2u);
    EXPECT_EQ(request.vFilters[0], (std::pair<std::string, std::string>("Text file", "*.txt;*.csv")));
    EXPECT_EQ(request.vFilters[1], (std::pair<std::string, std::string>("All files", "*.*")));
    EXPECT_TRUE(request.bMustExist);

    // This time the wizard runs and maps Town, but its script returns 2. The import ends
    // cancelled, delivers nothing and leaves the map with Name.
    EXPECT_EQ(import.Import(Fields(), &Collect, &v_got, &a_map, "Field"), ZelImport::resultCancelled);
    EXPECT_EQ(wizard.nRuns, 1);
    EXPECT_TRUE(v_got.empty()) << "a cancelled wizard imports nothing";
    ASSERT_EQ(a_map.GetSize(), 1);
    EXPECT_EQ(a_map[0], "Name") << "and leaves the caller's map as it was";
}

// The progress window as a test sees it: a clock that moves a step at each
// reading, a window that may refuse to open, and a Cancel pressed at the
// pump chosen.
class ScriptedProgress : public IZelImportProgressPort {
public:
    // Installs itself as the progress port for its lifetime and puts the previous port back on
    // destruction, as ScriptedWizard does.
    ScriptedProgress(std::int64_t ll_step, bool b_opens, int n_cancelAtPump)
        : llStep(ll_step), bOpens(b_opens), nCancelAtPump(n_cancelAtPump)
    {
        pPrevious = ZelSetImportProgressPort(this);
    }
    ~ScriptedProgress() override { ZelSetImportProgressPort(pPrevious); }

    // Each reading advances the clock by llStep and returns it. With a step of 0 time never
    // passes, so the window never opens.
    std::int64_t GetMilliseconds() override { return llNow += llStep; }
    // The window counts as shown only when bOpens; Show, Pump and Close each expect it shown.
    bool Open(const std::string&) override
    {
        ++nOpenCalls;
        bShown = bOpens;
        return bOpens;
    }
    // Keeps the last status and counts for the test, and fails if the done count goes back or past
    // the total.
    void Show(const std::string& s_status, std::uint64_t u_done, std::uint64_t u_total) override
    {
        EXPECT_TRUE(bShown);
        sStatus = s_status;
        EXPECT_LE(u_done, u_total);
        EXPECT_GE(u_done, uLastDone) << "the bar never goes back";
        uLastDone = u_done;
        uTotal = u_total;
    }
    // Answers Cancel (true) from the nCancelAtPump-th pump on.
    bool Pump() override
    {
        EXPECT_TRUE(bShown);
        return ++nPumps >= nCancelAtPump;
    }
    // A Close without a shown window, or a second Close, fails the check.
    void Close() override
    {
        EXPECT_TRUE(bShown);
        bShown = false;
        ++nClosed;
    }

    std::int64_t llStep;
    bool bOpens;
    int nCancelAtPump;
    std::int64_t llNow = 0;
    bool bShown = false;
    int nOpenCalls = 0;
    int nClosed = 0;
    int nPumps = 0;
    std::string sStatus;
    std::uint64_t uLastDone = 0;
    std::uint64_t uTotal = 0;

private:
    IZelImportProgressPort* pPrevious;
};

// The window opens only once an import has run for a moment, shows how far
// into the source it has read and answers at the pump's pace; its Cancel
// stops the records where they stand, without the final call and with the
// caller's column map as it was. A window that cannot open leaves the
// import to run to its end.
TEST(Import, ProgressAfterAMomentAndACancelThatStopsTheRecords)
{
    // 3000 records with no header keyword, so the first record is data too.
    std::string s_text;
    for (int i = 1; i <= 3000; ++i)
        s_text += "Person " + std::to_string(i) + ",Town " + std::to_string(i % 7) + "\n";
    const TempFile file(s_text);
    struct Case {
        const char* pWhat;
        bool bFile;
        std::int64_t llStep; // ms a clock reading takes
        bool bOpens;
        int nCancelAtPump;
        int iResult;
        bool bShown;
    };
    // A pump number the import never reaches, so Cancel is never pressed.
    const int n_never = 1 << 30;
    // 'a short import' never sees time pass and 'no window' has Open refused. Both must run to the
    // end without a pump.
    for (const Case& c : {
             Case{"a short import", false, 0, true, 1, ZelImport::resultDone, false},
             Case{"a long one to its end", true, 10, true, n_never, ZelImport::resultDone, true},
             Case{"cancelled at once", false, 10, true, 1, ZelImport::resultStopped, true},
             Case{"cancelled later, from a file", true, 10, true, 3, ZelImport::resultStopped, true},
             Case{"no window", true, 10, false, 1, ZelImport::resultDone, false},
         }) {
        SCOPED_TRACE(c.pWhat);
        ScriptedProgress progress(c.llStep, c.bOpens, c.nCancelAtPump);
        ScriptedWizard wizard(Map({"Name", "Town"}));
        ZelStringArray a_map;
        a_map.Add("Town");
        std::vector<Delivered> v_got;
        ZelImport import;
        const int i_result = c.bFile ? import.Import(Fields(), &Collect, &v_got, file.Path(), &a_map, "Field")
                                     : import.ImportFromString(Fields(), &Collect, &v_got, s_text, &a_map, "Field");
        EXPECT_EQ(i_result, c.iResult);
        EXPECT_EQ(progress.nClosed, c.bShown ? 1 : 0);
        EXPECT_FALSE(progress.bShown);
        if (!c.bShown) {
            EXPECT_EQ(progress.nPumps, 0);
        }
        ASSERT_FALSE(v_got.empty());
        if (i_result == ZelImport::resultDone) {
            // 3000 records plus the end call.
            EXPECT_EQ(v_got.size(), 3001u) << "every record and the final call";
            EXPECT_EQ(v_got.back().iRecord, -1);
            EXPECT_EQ(ToVector(a_map), (std::vector<std::string>{"Name", "Town"}));
        } else {
            // The import stops at the pump that answered Cancel and pumps no more.
            EXPECT_EQ(progress.nPumps, c.nCancelAtPump);
            EXPECT_GT(v_got.size(), 100u);
            EXPECT_LT(v_got.size(), 3000u) << "stopped part way";
            EXPECT_NE(v_got.back().iRecord, -1) << "no final call";
            // The status names the last record delivered.
            EXPECT_EQ(progress.sStatus, "Record " + std::to_string(v_got.back().iRecord));
            EXPECT_EQ(ToVector(a_map), (std::vector<std::string>{"Town"})) << "the map as it was";
        }
        if (c.bShown) {
            // The total is the source's size in bytes.
            EXPECT_EQ(progress.uTotal, s_text.size());
            EXPECT_GT(progress.uLastDone, 0u);
        }
        // Fifty readings of 10 ms reach the half second, and fifty times 16 records gives the 800
        // delivered before the Cancel at the first pump.
        if (c.nCancelAtPump == 1 && c.bShown) {
            // The window came up half a second into the import: the clock
            // is read every 16 records, and moves 10 ms at each reading.
            EXPECT_EQ(v_got.size(), 800u);
        }
    }
}

// Add keeps the defs sorted by name, case-sensitively with capitals first, and returns the index
// the new def took. An equal name goes in front: b at 0; a at 0 gives a, b; B at 0 gives B, a, b;
// the second b lands at 2 and the first moves to 3.
TEST(ImportFieldDefs, SortedByNameAndCompared)
{
    ZelImportFieldDef defs;
    EXPECT_EQ(defs.Add("b", ZelImportFieldDef::COLTYPE_STRING, 1, ZelImportFieldDef::COLTYPE_SINGLE, 0), 0);
    EXPECT_EQ(defs.Add("a", ZelImportFieldDef::COLTYPE_STRING, 2, ZelImportFieldDef::COLTYPE_SEPARATED_DASH, 0), 0);
    EXPECT_EQ(defs.Add("B", ZelImportFieldDef::COLTYPE_STRING, 3, ZelImportFieldDef::COLTYPE_SEPARATED_COMMA, 0), 0)
        << "case-sensitive: capitals first";
    EXPECT_EQ(defs.Add("b", ZelImportFieldDef::COLTYPE_STRING, 4, ZelImportFieldDef::COLTYPE_SINGLE,
                       ZelImportFieldDef::COLTYPE_REPEATABLE),
              2)
        << "in front of an equal name";
    EXPECT_EQ(defs[2].uData, 4u);
    EXPECT_EQ(defs[2].uType, 0x111u);
    // A dash-separated field gets '-' as its separator and a comma-separated one ','.
    EXPECT_EQ(defs[1].sSeparator, "-");
    EXPECT_EQ(defs[0].sSeparator, ",");
    EXPECT_EQ(defs.FindField("a"), 1);
    EXPECT_EQ(defs.FindField("c"), -1);
    ZelImportFieldDef same;
    same.Add("B", ZelImportFieldDef::COLTYPE_STRING, 30, ZelImportFieldDef::COLTYPE_SEPARATED_COMMA, 0);
    same.Add("a", ZelImportFieldDef::COLTYPE_STRING, 20, ZelImportFieldDef::COLTYPE_SEPARATED_DASH, 0);
    same.Add("b", ZelImportFieldDef::COLTYPE_STRING, 40, ZelImportFieldDef::COLTYPE_SINGLE, 0);
    // 'same' still lacks a fourth def.
    EXPECT_NE(defs, same);
    // Added last, this repeatable 'b' goes in front of the single one, as in defs, so the order
    // and kinds now match and only the data values (10 and 40 against 4 and 1) differ.
    same.Add("b", ZelImportFieldDef::COLTYPE_STRING, 10, ZelImportFieldDef::COLTYPE_SINGLE,
             ZelImportFieldDef::COLTYPE_REPEATABLE);
    EXPECT_EQ(defs, same) << "the data values are not compared";
}

} // namespace
