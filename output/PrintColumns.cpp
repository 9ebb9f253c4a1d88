/*
 * Measures heading texts on a print canvas, places columns left to right and wraps cell text into
 * lines that fit a column. Text goes from SplitWords, which takes words off the front with
 * NextWord using the three break-character sets, to LayoutWords, which measures each word, cuts
 * any that is too wide and packs the pieces into lines. WrapText chains the two, and WrapTitle
 * joins the lines. Per-column state sits in parallel vectors that SetNumColumns sizes together.
 * AddWidth shifts the positions that LayoutColumns computed.
 */
#include "output/PrintColumns.h"

#include "zelkit/base/ZelAssert.h"

#include <algorithm>
#include <cstring>

const char* const PrintColumns::kOpening = "({[<";
const char* const PrintColumns::kLineBreak = "\n";
const char* const PrintColumns::kSeparators = " \r\t~`!@#$%^&*)_+|-=\\}]:;\"'>,.?/";

namespace {

// The '\0' test matters because strchr finds the terminator of any set, so a NUL byte in the text
// would otherwise count as a break character.
bool IsIn(const char* p_set, char c) { return c != '\0' && std::strchr(p_set, c) != nullptr; }
bool IsOpening(char c) { return IsIn(PrintColumns::kOpening, c); }
bool IsLineBreak(char c) { return IsIn(PrintColumns::kLineBreak, c); }
bool IsSeparator(char c) { return IsIn(PrintColumns::kSeparators, c); }
bool IsBreak(char c) { return IsOpening(c) || IsLineBreak(c) || IsSeparator(c); }

// The length of the run of characters from i_from that the class holds.
template <class Pred>
std::size_t RunLength(const std::string& s_text, std::size_t i_from, Pred f_in)
{
    // The result is zero when i_from is at or past the end, or when the character there is outside
    // the class.
    std::size_t i = i_from;
    while (i < s_text.size() && f_in(s_text[i]))
        ++i;
    return i - i_from;
}

// The length of the word at i_from when it does not start with an opening
// character: a run of plain characters with the line feeds or separators
// that follow it, or a leading run of line feeds or of separators.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A colon, solidus or full stop between two digits holds a time, a date or
// a number together ("12:00pm", "03/06/25", "1.5"): a line does not break
// inside them, where a reader would take the halves for two values.
bool JoinsDigits(const std::string& s_text, std::size_t i_from, std::size_t i)
{
    const char c = s_text[i];
    // The i > i_from test keeps a joiner at the very start of a word as a break, since its left
    // digit belongs to the word before.
    return (c == ':' || c == '/' || c == '.') && i > i_from && i + 1 < s_text.size() && IsDigit(s_text[i - 1])
           && IsDigit(s_text[i + 1]);
}

std::size_t PlainWordLength(const std::string& s_text, std::size_t i_from)
{
    if (i_from >= s_text.size())
        return 0;
    std::size_t n_plain = 0;
    // Joiners between digits are passed over: for "1.5 kg" n_plain reaches 3, and the space then
    // ends the scan.
    while (i_from + n_plain < s_text.size()
           && (!IsBreak(s_text[i_from + n_plain]) || JoinsDigits(s_text, i_from, i_from + n_plain)))
        ++n_plain;
    const std::size_t i_next = i_from + n_plain;
    // NextWord has already taken the opening run, so the character here is a line feed or a
    // separator. The length is then at least 1, and NextWord always shortens the text.
    if (n_plain == 0) {
        if (IsLineBreak(s_text[i_from]))
            return RunLength(s_text, i_from, IsLineBreak);
        return RunLength(s_text, i_from, IsSeparator);
    }
    if (i_next >= s_text.size())
        return n_plain;
    // A word takes only one kind of trailing run: "ab \n" gives "ab ", and "\n" becomes the next
    // word.
    if (IsLineBreak(s_text[i_next]))
        return n_plain + RunLength(s_text, i_next, IsLineBreak);
    if (IsSeparator(s_text[i_next]))
        return n_plain + RunLength(s_text, i_next, IsSeparator);
    return n_plain;
}

} // namespace

const std::string& PrintColumns::AllBreakChars()
{
    // The string is built once, on the first call, in the order openings, line feed, separators.
    static const std::string s_all = std::string(kOpening) + kLineBreak + kSeparators;
    return s_all;
}

PrintColumns::PrintColumns(int i_margin) : iMargin(i_margin)
{
    ZEL_ASSERT(i_margin >= 0);
}

std::size_t PrintColumns::Index(int i_col) const
{
    ZEL_ASSERT(0 <= i_col && i_col < nCols);
    return static_cast<std::size_t>(i_col);
}

void PrintColumns::SetNumColumns(int n_cols)
{
    // A negative count gives no columns, the same as zero.
    nCols = n_cols > 0 ? n_cols : 0;
    const auto n = static_cast<std::size_t>(nCols);
    vTexts.assign(n, std::string());
    vPositions.assign(n, 0);
    vWidths.assign(n, 0);
    vFlags.assign(n, 1);
    vPairs.assign(n, {-1, -1});
    vValues.assign(n, -1);
}

int PrintColumns::SetTexts(int n_texts, const char* const* p_texts)
{
    // SetNumColumns clears widths, positions, flags, pairs and values, so a change of count loses
    // them. An equal count keeps them and replaces only the texts. p_texts must hold nCols
    // entries.
    if (n_texts != nCols)
        SetNumColumns(n_texts);
    for (int i = 0; i < nCols; ++i)
        vTexts[static_cast<std::size_t>(i)] = p_texts[i] != nullptr ? p_texts[i] : "";
    return n_texts;
}

int PrintColumns::SetTexts(int n_texts, const std::string* p_texts)
{
    if (n_texts != nCols)
        SetNumColumns(n_texts);
    for (int i = 0; i < nCols; ++i)
        vTexts[static_cast<std::size_t>(i)] = p_texts[i];
    return n_texts;
}

void PrintColumns::SetMargin(IPrintCanvas& dc, int i_mm)
{
    // HiMetric units are hundredths of a millimetre, so 5 mm is passed as 500 and its horizontal
    // logical size becomes the gap.
    iMargin = dc.HiMetricToLogical(CSize(i_mm * 100, i_mm * 100)).cx;
}

void PrintColumns::MeasureTexts(IPrintCanvas& dc, const PrintFont& font, PCWidths& a_widths) const
{
    PrintFontScope scope(dc, font);
    // With 4 columns and a 3-slot width set, the fourth heading is not measured and no slot is
    // added.
    const int n = std::min(nCols, a_widths.GetCount());
    for (int i = 0; i < n; ++i)
        a_widths[i] = static_cast<int>(dc.TextWidth(vTexts[static_cast<std::size_t>(i)]));
}

void PrintColumns::AddWidth(int i_col, int i_extra)
{
    ZEL_ASSERT_INFO(0 <= i_col && i_col < nCols, "0 <= i_col && i_col < nCols");
    vWidths[static_cast<std::size_t>(i_col)] += i_extra;
    // Every later column moves by the same amount, so the gaps stay at the margin and GetRight
    // grows by i_extra.
    for (int i = i_col + 1; i < nCols; ++i)
        vPositions[static_cast<std::size_t>(i)] += i_extra;
}

int PrintColumns::LayoutColumns(int i_pageWidth, const PCWidths& a_widths1, const PCWidths& a_widths2)
{
    ZEL_ASSERT_INFO(iMargin >= 0, "iMargin >= 0");
    if (nCols == 0 || a_widths1.GetCount() != nCols || a_widths2.GetCount() != nCols)
        return 0;
    int n_fit = nCols;
    for (int i = 0; i < nCols; ++i) {
        const auto u = static_cast<std::size_t>(i);
        vWidths[u] = std::max(a_widths1[i], a_widths2[i]);
        // With margin 10 and widths 100 and 50, the positions are 0 and 110, and the second
        // column's right edge is 160.
        vPositions[u] = i == 0 ? 0 : vPositions[u - 1] + vWidths[u - 1] + iMargin;
        // Only the first overflow is recorded, and later columns still get widths and positions.
        // With page width 150 in the example above, n_fit is 1.
        if (n_fit == nCols && vPositions[u] + vWidths[u] > i_pageWidth)
            n_fit = i;
    }
    return n_fit;
}

int PrintColumns::GetTextWidth(IPrintCanvas& dc, const std::string& s_text)
{
    std::string s_plain;
    s_plain.reserve(s_text.size());
    // Words keep their line feeds for LayoutWords, but those are not drawn, so they must not add
    // width.
    for (char c : s_text) {
        if (c != '\r' && c != '\n')
            s_plain += c;
    }
    return static_cast<int>(dc.TextWidth(s_plain));
}

std::string PrintColumns::NextWord(std::string& s_text)
{
    // Opening characters join the word after them, however many there are.
    const std::size_t n_opening = RunLength(s_text, 0, IsOpening);
    // For "((abc, def" the word is "((abc, " and "def" remains.
    const std::size_t n_word = n_opening + PlainWordLength(s_text, n_opening);
    std::string s_word = s_text.substr(0, n_word);
    s_text.erase(0, n_word);
    return s_word;
}

int PrintColumns::SplitWords(const std::string& s_text, ZelStringArray& a_words)
{
    a_words.RemoveAll();
    std::string s_rest = s_text;
    while (!s_rest.empty())
        a_words.Add(NextWord(s_rest));
    return a_words.GetSize();
}

int PrintColumns::LayoutWords(IPrintCanvas& dc, int i_maxLines, int i_width, const ZelStringArray& a_words,
                              ZelStringArray& a_lines)
{
    a_lines.RemoveAll();
    a_lines.SetSize(i_maxLines < 1 ? 1 : i_maxLines);

    // Words wider than the column are cut where their left part still
    // fits; the rest (two characters at least) is looked at in its turn.
    std::vector<std::pair<std::string, int>> v_words;
    v_words.reserve(static_cast<std::size_t>(a_words.GetSize()));
    for (int i = 0; i < a_words.GetSize(); ++i)
        v_words.emplace_back(a_words[i], 0);
    for (std::size_t i = 0; i < v_words.size(); ++i) {
        std::string& s_word = v_words[i].first;
        const int i_whole = GetTextWidth(dc, s_word);
        v_words[i].second = i_whole;
        // i_high is the length minus 2, so at least two characters remain after a cut. A word of
        // fewer than 3 characters has no cut to try.
        if (i_whole <= i_width || s_word.size() < 3)
            continue;
        // The longest left part that fits: widths grow with the length, so
        // the first fit counting down from length - 2 is found by halving.
        int i_low = 1, i_high = static_cast<int>(s_word.size()) - 2, i_cut = 0, i_cutWidth = 0;
        while (i_low <= i_high) {
            const int i_mid = (i_low + i_high) / 2;
            const int i_part = GetTextWidth(dc, s_word.substr(0, static_cast<std::size_t>(i_mid)));
            if (i_part <= i_width) {
                i_cut = i_mid;
                i_cutWidth = i_part;
                i_low = i_mid + 1;
            } else {
                i_high = i_mid - 1;
            }
        }
        // If not even one character fits, the word stays whole and over-wide.
        if (i_cut == 0)
            continue;
        std::string s_rest = s_word.substr(static_cast<std::size_t>(i_cut));
        s_word.resize(static_cast<std::size_t>(i_cut));
        v_words[i].second = i_cutWidth;
        // The rest is inserted right after the cut part, so the next pass measures it and may cut
        // it again.
        v_words.insert(v_words.begin() + static_cast<std::ptrdiff_t>(i) + 1, {std::move(s_rest), 0});
    }

    const auto b_another_line = [i_maxLines](int i_line) { return i_maxLines < 0 || i_line < i_maxLines - 1; };
    const auto to_line = [&a_lines](int i_line) {
        if (i_line >= a_lines.GetSize())
            a_lines.SetSize(a_lines.GetSize() + 5);
    };
    int i_line = 0;
    int i_running = 0;
    for (const auto& [s_word, i_wordWidth] : v_words) {
        if (a_lines[i_line].empty())
            i_running = 0;
        i_running += i_wordWidth;
        // The first word on a line never moves on, however wide it is, so an over-wide piece still
        // gets placed.
        if (!a_lines[i_line].empty() && i_running > i_width && b_another_line(i_line)) {
            to_line(++i_line);
            a_lines[i_line] = s_word;
            i_running = i_wordWidth;
        } else {
            a_lines[i_line] += s_word;
        }
        // Once the line holds a line feed, the next word starts a new line if one is allowed. At
        // the limit, later words join the last line.
        if (a_lines[i_line].find('\n') != std::string::npos && b_another_line(i_line))
            to_line(++i_line);
    }
    // A line feed at the very end leaves an empty line, which is not used.
    return a_lines[i_line].empty() ? i_line : i_line + 1;
}

int PrintColumns::WrapText(IPrintCanvas& dc, int i_maxLines, int i_width, const std::string& s_text,
                           ZelStringArray& a_lines)
{
    ZelStringArray a_words;
    SplitWords(s_text, a_words);
    return LayoutWords(dc, i_maxLines, i_width, a_words, a_lines);
}

std::string PrintColumns::WrapTitle(IPrintCanvas& dc, int i_width, const std::string& s_text, int& n_lines)
{
    n_lines = 1;
    // Text that fits, or a width below 1, comes back unchanged as one line.
    if (GetTextWidth(dc, s_text) <= i_width || i_width < 1)
        return s_text;
    ZelStringArray a_lines;
    // -1 means no line limit, so every word is placed.
    const int n_used = WrapText(dc, -1, i_width, s_text, a_lines);
    std::string s_out;
    n_lines = 0;
    for (int i = 0; i < n_used; ++i) {
        std::string s_line = a_lines[i];
        while (!s_line.empty() && std::strchr(" \t\r\n", s_line.back()) != nullptr)
            s_line.pop_back();
        // Lines that held only blanks or line feeds are dropped and not counted.
        if (s_line.empty())
            continue;
        s_out += (n_lines == 0 ? "" : "\r\n") + s_line;
        ++n_lines;
    }
    // An empty or all-blank text gives an empty string with a count of 1.
    n_lines = std::max(n_lines, 1);
    return s_out;
}
