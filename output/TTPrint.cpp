/*
 * Lays out and prints a timetable one item at a time: a day, a group, a venue or a participant, as
 * the document's print options choose. A TTPrint builds its Layout on first need from the canvas's
 * measures, in this order: page areas, columns (a day's venues, or the days), text sizes, row
 * height and time scale, label groups, then rows (one per slot definition, or placed by time), and
 * finally the horizontal pages and bands the columns are dealt into. PrintPage draws one page of
 * that layout: heading, footer, then each band's headings, frames, time labels and cells, with
 * every vertical position taken from SlotSpan over the layout. TTPrintJob makes the items and
 * counts their pages by building and freeing each layout in turn. It then maps a job page number
 * to an item and a page of that item, keeping the layout of the item being printed until another
 * item is reached.
 */
#include "output/TTPrint.h"

#include "model/EventDoc.h"
#include "model/General.h"
#include "model/GroupList.h"
#include "model/Participant.h"
#include "model/PrintOptions.h"
#include "model/Timetable.h"
#include "model/Venue.h"
#include "output/PrintColumns.h"
#include "zelkit/base/ZelAssert.h"
#include "zelkit/datetime/ZelOleDateTime.h"
#include "zelkit/base/ZelStringArray.h"
#include "zelkit/values/ZelTimeslotCombination.h"

#include <algorithm>
#include <set>

namespace {

// Fonts by the part of the page they print: column headings, cell texts, time labels, the event's
// name, the item's title, the footer and its file line. BuildLayout measures headings, cells,
// labels and titles in the same fonts that printing selects, so changing one font changes both the
// measure and the print.
const PrintFont kHeadingFont = PrintFont::Swiss(11);
const PrintFont kCellFont = PrintFont::Swiss(10);
const PrintFont kLabelFont = PrintFont::Swiss(9);
const PrintFont kTitleFont = PrintFont::Roman(24);
const PrintFont kItemFont = PrintFont::Swiss(14);
// The event's name starts this far below the page's top.
constexpr int kTitleTop = 10;
const PrintFont kFooterFont = PrintFont::Roman(10);
const PrintFont kFooterItalic = PrintFont::Roman(10, true);
const PrintFont kFileFont = PrintFont::Swiss(8);
// The width of every line drawn. With grid lines on it is also iGrid, the room a line takes in the
// column, heading and row sizes.
constexpr int kPen = 4;
// strftime-style format of the footer's printed and generated times: day, abbreviated month,
// four-digit year, then 24-hour time with seconds.
constexpr const char* kTimeFormat = "%d-%b-%Y %H:%M:%S";

// Layout times are kept as raw tick counts so that they compare and subtract as integers; Seconds
// turns a tick difference back into whole seconds for the row scale.
std::int64_t Ticks(const CHighTimeSpan& span) { return static_cast<std::int64_t>(span); }
std::int64_t Seconds(std::int64_t ll_ticks) { return CHighTimeSpan(ll_ticks).GetTotalSeconds(); }

// A timeslot of no length, which a file can hold.
bool HasNoLength(const Timeslot& slot) { return Ticks(slot.GetEndOffset()) == Ticks(slot.GetStartOffset()); }

// A text's width and height in device units, as the canvas measures them.
struct TextSize {
    int cx = 0;
    int cy = 0;
};

// The size of a text of "\r\n"-joined lines in the current font.
TextSize MeasureLines(IPrintCanvas& dc, const std::string& s_text)
{
    TextSize size;
    int n_lines = 0;
    std::size_t u_from = 0;
    // The loop runs once past the last '\n', so an empty text counts as one line of zero width and
    // a text ending in '\n' gets an empty last line. The height is the line count times the font's
    // line height; the width is the widest line's.
    while (u_from <= s_text.size()) {
        std::size_t u_end = s_text.find('\n', u_from);
        if (u_end == std::string::npos)
            u_end = s_text.size();
        size.cx = std::max<int>(size.cx, PrintColumns::GetTextWidth(dc, s_text.substr(u_from, u_end - u_from)));
        ++n_lines;
        u_from = u_end + 1;
    }
    size.cy = n_lines * static_cast<int>(dc.LineHeight());
    return size;
}

// Counts lines the way MeasureLines does, one more than the number of '\n' characters, so "a\r\nb"
// counts 2.
int CountLines(const std::string& s_text) { return 1 + static_cast<int>(std::count(s_text.begin(), s_text.end(), '\n')); }

// The text cut at its end to the width in the current font, "..." marking
// the cut; empty when not one character of it fits.
std::string CutToWidth(IPrintCanvas& dc, const std::string& s_text, int i_width)
{
    std::string s = s_text;
    // Each pass drops one character and then any spaces left at the end, so the "..." never
    // follows a space. Even a text that already fits loses its last character, so the one caller
    // here uses this only on a text too wide for its room.
    while (!s.empty()) {
        s.pop_back();
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        if (!s.empty() && PrintColumns::GetTextWidth(dc, s + "...") <= i_width)
            return s + "...";
    }
    return s;
}

} // namespace

// ------------------------------------------------------------------ TTPrint

TTPrint::TTPrint(const EventDoc* p_doc, const std::string& s_title, int i_item, const Day::SlotArray& merged_defs)
    : TTPrint(p_doc, s_title, i_item, &merged_defs)
{
}

// Without merged definitions, the delegated constructor computes them itself with MergedSlotDefs,
// once per item; the job passes one shared set instead.
TTPrint::TTPrint(const EventDoc* p_doc, const std::string& s_title, int i_item) : TTPrint(p_doc, s_title, i_item, nullptr)
{
}

TTPrint::TTPrint(const EventDoc* p_doc, const std::string& s_title, int i_item, const Day::SlotArray* p_merged)
    : pDoc(p_doc), iItem(i_item), sTitle(s_title)
{
    const Timetable* p_tt = pDoc != nullptr ? pDoc->GetTimetable() : nullptr;
    // Without a timetable, at least one venue, and days and timeslots, the item has no layout:
    // GetPageCounts reports 0 by 0, PrintPage returns FALSE, and nothing below this runs.
    bHasTimetable = p_tt != nullptr && pDoc->GetVenues().GetNumVenues() > 0 && pDoc->HasDaysAndTimeslots();
    if (pDoc != nullptr) {
        const LONG e_printBy = pDoc->GetPrintOptions().ePrintBy;
        // eWhat takes the option's number as it is; a value outside eDays to eParts asserts and
        // leaves eWhat as it was initialised.
        if (e_printBy >= eDays && e_printBy <= eParts)
            eWhat = static_cast<What>(e_printBy);
        else
            ZEL_ASSERT(FALSE);
    }
    if (!bHasTimetable)
        return;
    nDays = p_tt->GetNumDays();
    nVenues = pDoc->GetVenues().GetNumVenues();
    // Groups and participants are matched by key, not by index, in Belongs. An index out of range
    // leaves lItemKey as it was initialised.
    if (eWhat == eGroups && iItem >= 0 && iItem < pDoc->GetGroups().GetNumGroups())
        lItemKey = pDoc->GetGroups()[iItem].GetKey();
    if (eWhat == eParts && iItem >= 0 && iItem < pDoc->GetParticipants().GetNumParticipants())
        lItemKey = pDoc->GetParticipants()[iItem].GetKey();
    // SlotDefs is the row axis. For a day item it is the day's own definitions, and stays empty
    // for a day out of range. For any other item it is the definitions merged over all days,
    // copied from the job's shared set when one is given.
    if (eWhat == eDays) {
        if (iItem >= 0 && iItem < nDays)
            p_tt->GetDay(iItem).GetAllSlotDefs(SlotDefs);
    } else if (p_merged != nullptr) {
        SlotDefs = *p_merged;
    } else {
        SlotDefs = MergedSlotDefs(*p_tt);
    }
}

// Each day adds its definitions into one array through AddAllSlotDefs, so items printed across
// days share one time axis.
Day::SlotArray TTPrint::MergedSlotDefs(const Timetable& tt)
{
    Day::SlotArray a_defs;
    for (int d = 0; d < tt.GetNumDays(); ++d)
        tt.GetDay(d).AddAllSlotDefs(a_defs);
    return a_defs;
}

TTPrint::~TTPrint() = default;

// Bold and underline reach only canvases that implement IStyledFontCanvas; other canvases get the
// plain font. The canvas's answer is returned, and PrintFooter uses it to fall back from the
// underlined italic font.
BOOL TTPrint::SelectFont(IPrintCanvas& dc, const PrintFont& font, bool b_bold, bool b_underline)
{
    if (auto* p_styled = dynamic_cast<IStyledFontCanvas*>(&dc))
        return p_styled->SelectStyledFont(font, b_bold, b_underline);
    return dc.SelectFont(font);
}

std::string TTPrint::WrapText(IPrintCanvas& dc, const std::string& s_text, int i_width, int& n_lines)
{
    // A width below 1 asks for the default: a fifth of the page's width, at least 30 units. A
    // 4800-unit page therefore wraps at 960.
    if (i_width < 1)
        i_width = std::max(30, dc.GetDeviceCaps(HORZRES) / 5);
    n_lines = 1;
    // A text that fits is returned whole, as one line.
    if (PrintColumns::GetTextWidth(dc, s_text) <= i_width)
        return s_text;
    ZelStringArray a_words;
    PrintColumns::SplitWords(s_text, a_words);
    std::string s_out, s_line;
    for (int i = 0; i < a_words.GetSize(); ++i) {
        const std::string& s_word = a_words[i];
        // A line is closed only when it already holds a word, so a word wider than the width still
        // gets a line of its own, unbroken. Words are joined as SplitWords gave them, with no
        // separator added.
        if (!s_line.empty() && PrintColumns::GetTextWidth(dc, s_line + s_word) > i_width) {
            s_out += s_line + "\r\n";
            ++n_lines;
            s_line.clear();
        }
        s_line += s_word;
    }
    s_out += s_line;
    return s_out;
}

// The item's days as a half-open range: a day item covers only its own day, and every other item
// covers all nDays.
int TTPrint::FirstDay() const { return eWhat == eDays ? iItem : 0; }
int TTPrint::EndDay() const { return eWhat == eDays ? iItem + 1 : nDays; }

// A slot counts as placed only when its group key is not negative and is found among the
// document's groups. The group is returned as a pointer into the document.
const Group* TTPrint::PlacedGroup(const Timeslot& slot) const
{
    if (slot.GetGroup() < 0)
        return nullptr;
    const int i_group = pDoc->GetGroups().FindByKey(slot.GetGroup());
    return i_group < 0 ? nullptr : &pDoc->GetGroups()[i_group];
}

// Which placed slots the item prints. A day prints all of them; a group prints those of its key; a
// venue prints those at its index; a participant prints those whose group has the participant's
// key among its members, and none when that key is negative.
bool TTPrint::Belongs(const Timeslot& slot) const
{
    const Group* p_group = PlacedGroup(slot);
    if (p_group == nullptr)
        return false;
    switch (eWhat) {
    case eDays: return true;
    case eGroups: return p_group->GetKey() == lItemKey;
    case eVenues: return slot.GetVenue() == iItem;
    case eParts: return lItemKey >= 0 && p_group->GetMembers().HasMember(lItemKey);
    }
    return false;
}

// A definition is empty when no slot in the item's days, at any venue, has exactly its start and
// span and belongs to the item. BuildProportionalRows trims such definitions from the two ends of
// the axis.
bool TTPrint::IsEmptyDef(const Day::SlotDef& def) const
{
    const Timetable* p_tt = pDoc->GetTimetable();
    for (int d = FirstDay(); d < EndDay(); ++d) {
        const Day& day = p_tt->GetDay(d);
        for (int v = 0; v < day.GetNumDocVenues(); ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int i = 0; i < a_slots.GetSize(); ++i) {
                if (a_slots[i].GetStartOffset() == def.Start && a_slots[i].GetSpan() == def.Length
                    && Belongs(a_slots[i]))
                    return false;
            }
        }
    }
    return true;
}

// Combination runs are drawn as one box only for day and venue items, and only when the option is
// on and the document has combinations.
bool TTPrint::UsesCombinations() const
{
    return pDoc->GetPrintOptions().bCombinations && (eWhat == eDays || eWhat == eVenues)
           && pDoc->GetCombinations().GetCount() > 0;
}

std::string TTPrint::TimeText(std::int64_t ll_ticks) const
{
    // The time of day in the library's own 24-hour or 12-hour form, the
    // form the screen shows the event's times in ("9:30am", not "09:30am").
    const ZelOleDateTime o_time(Timeslot::GetBaseDate() + CHighTimeSpan(ll_ticks));
    if (pDoc->GetEventDef().GetDayDef().Is24Hour())
        return o_time.FormatHHMM();
    return o_time.FormatAMPM(TRUE);
}

std::string TTPrint::ColumnTitle(const Column& col) const
{
    // For a day item the columns are venues and iSource is a venue index; for the other items the
    // columns are days and iSource is a day index.
    if (eWhat == eDays)
        return pDoc->GetVenues()[col.iSource].GetName();
    return pDoc->GetTimetable()->GetDay(col.iSource).GetName();
}

std::string TTPrint::CellText(const Timeslot& slot) const
{
    const Group* p_group = PlacedGroup(slot);
    if (p_group == nullptr)
        return {};
    const int i_venue = slot.GetVenue();
    const std::string s_venue =
        i_venue >= 0 && i_venue < nVenues ? pDoc->GetVenues()[i_venue].GetName() : std::string();
    // What a cell says depends on the item. A day or venue item shows the group's name. A group
    // item shows the venue's name, followed by "(name)" of the combination when the option is on
    // and the combination is found. A participant item shows "Group(Venue)", for example
    // "Choir(Hall A)". A venue index out of range prints as an empty name.
    switch (eWhat) {
    case eDays:
    case eVenues: return p_group->GetName();
    case eGroups: {
        std::string s_text = s_venue;
        if (pDoc->GetPrintOptions().bCombinations && slot.GetCombinationKey() >= 0) {
            const int i_comb = pDoc->GetCombinations().FindByKey(slot.GetCombinationKey());
            if (i_comb >= 0)
                s_text += "(" + pDoc->GetCombinations()[i_comb].GetName() + ")";
        }
        return s_text;
    }
    case eParts: return p_group->GetName() + "(" + s_venue + ")";
    }
    return {};
}

std::string TTPrint::WrappedCellText(IPrintCanvas& dc, const Timeslot& slot, int i_width, int& n_lines) const
{
    std::string s_text = WrapText(dc, CellText(slot), i_width, n_lines);
    // Members are added only when the option asks for them and the slot has a placed group. The
    // cell's text is wrapped first; the group then lays out its member text to the same width.
    if (!pDoc->GetPrintOptions().bGroupMembers)
        return s_text;
    const Group* p_group = PlacedGroup(slot);
    if (p_group == nullptr)
        return s_text;
    // The same default width rule as in WrapText, so members wrap at a fifth of the page when no
    // width is given.
    if (i_width < 1)
        i_width = std::max(30, dc.GetDeviceCaps(HORZRES) / 5);
    // Adapts the canvas's extent call to the measure that the group's member text expects.
    const MeasureText f_measure = [&dc](const std::string& s_line) {
        LONG i_cx = 0, i_cy = 0;
        dc.GetTextExtent(s_line, i_cx, i_cy);
        return TextExtent{i_cx, i_cy};
    };
    const std::string s_members = p_group->GetMembersText(pDoc, i_width, FALSE, TRUE, f_measure);
    if (!s_members.empty()) {
        s_text += "\r\n" + s_members;
        // Members may run to several lines, so the line count is taken from the joined text: one
        // more than its '\n' characters.
        n_lines = CountLines(s_text);
    }
    return s_text;
}

void TTPrint::GetPageCounts(IPrintCanvas& dc, int& n_across, int& n_down)
{
    n_across = n_down = 0;
    if (!bHasTimetable)
        return;
    // The layout is built on first need and kept until FreeLayout, so the page count and the
    // printing read the same layout.
    if (!pLayout)
        BuildLayout(dc);
    // Across is the number of horizontal pages the columns fill; down is the number of vertical
    // pages the rows fill.
    n_across = static_cast<int>(pLayout->HorzPages.size());
    n_down = pLayout->nVertPages;
}

int TTPrint::GetPageTotal(IPrintCanvas& dc)
{
    int n_across = 0, n_down = 0;
    GetPageCounts(dc, n_across, n_down);
    return n_across * n_down;
}

// ------------------------------------------------------------------ layout

void TTPrint::BuildLayout(IPrintCanvas& dc)
{
    // The layout is assigned before anything is measured. BuildBands calls SlotSpan, which reads
    // pLayout, so pLayout must already point at this layout.
    pLayout = std::make_unique<Layout>();
    Layout& lay = *pLayout;
    const PrintOptions& opts = pDoc->GetPrintOptions();
    const Timetable* p_tt = pDoc->GetTimetable();
    // The canvas's font is saved here and restored at the end, so measuring leaves the caller's
    // font as it was.
    const PrintFont previous = dc.GetFont();

    const int i_horz = dc.GetDeviceCaps(HORZRES), i_vert = dc.GetDeviceCaps(VERTRES);
    lay.rcPage = ZelRect{0, 0, i_horz, i_vert};
    // The heading's texts wrap at the page's width: an event's name may be
    // far wider than the page (another program or an older release may
    // have written one of any length), and a group's name too. The header
    // is a tenth of the page while they fit above four fifths of it, and
    // grows to keep them there when they do not, the body below.
    SelectFont(dc, kTitleFont);
    lay.sEventName = PrintColumns::WrapTitle(dc, i_horz, pDoc->GetEventName(), lay.nEventLines);
    lay.iEventLineHeight = static_cast<int>(dc.LineHeight());
    SelectFont(dc, kItemFont);
    lay.sItemTitle = PrintColumns::WrapTitle(dc, i_horz, sTitle, lay.nItemLines);
    lay.iItemLineHeight = static_cast<int>(dc.LineHeight());
    // Example: a 6000-unit page gets a 600-unit header, whose four fifths are 480. Heading texts
    // 700 units high grow the header to min(3000, (3500 + 3) / 4) = 875, whose four fifths are 700
    // again; the + 3 rounds the division up. The header never takes more than half the page.
    int i_headerHeight = i_vert / 10;
    const int i_headingText =
        kTitleTop + lay.nEventLines * lay.iEventLineHeight + lay.nItemLines * lay.iItemLineHeight;
    if (i_headingText > i_headerHeight * 4 / 5)
        i_headerHeight = std::min(i_vert / 2, (i_headingText * 5 + 3) / 4);
    lay.rcHeader = ZelRect{0, 0, i_horz, i_headerHeight};
    // The footer is the page's last twentieth, 300 units of a 6000-unit page. The body fills what
    // lies between the header and the footer.
    lay.rcFooter = ZelRect{0, i_vert - i_vert / 20, i_horz, i_vert};
    lay.rcBody = ZelRect{0, lay.rcHeader.bottom, i_horz, lay.rcFooter.top};
    // iGrid is the room a grid line takes; without grid lines nothing is reserved for lines.
    lay.iGrid = opts.bGridLines ? kPen : 0;

    // Columns come first, because every measure below reads their titles and slots.
    BuildColumns(lay);

    // Column headings.
    SelectFont(dc, kHeadingFont, true);
    // Headings are measured bold, wrapped at the default width, and the widest and tallest of them
    // are kept.
    for (const Column& col : lay.Columns) {
        int n_lines = 0;
        const TextSize size = MeasureLines(dc, WrapText(dc, ColumnTitle(col), -1, n_lines));
        lay.iHeadingWidth = std::max(lay.iHeadingWidth, size.cx);
        lay.iHeadingTextHeight = std::max(lay.iHeadingTextHeight, size.cy);
    }
    if (lay.iHeadingTextHeight == 0)
        lay.iHeadingTextHeight = static_cast<int>(dc.LineHeight());
    // Time labels over every slot of the days in range.
    if (opts.eTimeLabels != 2) {
        // eTimeLabels 2 prints no labels. 0 prints starts and ends, and any other value prints
        // starts only, as PrintLabels shows.
        SelectFont(dc, kLabelFont, true);
        // Every slot's start and end, each distinct time measured once.
        std::set<std::int64_t> s_times;
        // Labels are measured over every day, not only the item's days, so every item of a
        // document on one canvas gets the same label width.
        for (int d = 0; d < nDays; ++d) {
            const Day& day = p_tt->GetDay(d);
            for (int v = 0; v < day.GetNumDocVenues(); ++v) {
                const TimeslotArray& a_slots = day.GetVenueSlots(v);
                for (int i = 0; i < a_slots.GetSize(); ++i) {
                    s_times.insert(Ticks(a_slots[i].GetStartOffset()));
                    s_times.insert(Ticks(a_slots[i].GetEndOffset()));
                }
            }
        }
        for (const std::int64_t ll_time : s_times) {
            LONG i_cx = 0, i_cy = 0;
            dc.GetTextExtent(TimeText(ll_time), i_cx, i_cy);
            lay.iLabelWidth = std::max<int>(lay.iLabelWidth, i_cx);
            lay.iLabelHeight = std::max<int>(lay.iLabelHeight, i_cy);
        }
    }
    // Cell texts, wrapped at the default width. The measure takes the
    // whole text a cell prints, its members included, so that the rows
    // are made tall enough for every line of it.
    SelectFont(dc, kCellFont);
    // v_cells and v_halves run side by side, with one entry for each slot of every column.
    std::vector<const Timeslot*> v_cells;
    // A slot of no length at the time of a slot of length shares the
    // column with it, half each, where rows follow their time: a column
    // twice as wide as their texts keeps each on its lines.
    std::vector<bool> v_halves;
    for (const Column& col : lay.Columns)
        for (const Timeslot* p_slot : col.Slots) {
            v_cells.push_back(p_slot);
            bool b_half = false;
            for (const Timeslot* p_other : col.Slots) {
                // Halves apply only to rows placed by time (eSlotHeight not 1), and only between a
                // slot of no length and a slot of length.
                if (opts.eSlotHeight == 1 || HasNoLength(*p_slot) == HasNoLength(*p_other))
                    continue;
                const Timeslot& moment = HasNoLength(*p_slot) ? *p_slot : *p_other;
                const Timeslot& other = HasNoLength(*p_slot) ? *p_other : *p_slot;
                // The moment shares when its time lies within the other slot's span, start
                // included and end excluded. A moment at 10:00 shares with 9:00-10:30 but not with
                // 9:00-10:00.
                b_half = b_half
                         || (other.GetStartOffset() <= moment.GetStartOffset()
                             && moment.GetStartOffset() < other.GetEndOffset());
            }
            v_halves.push_back(b_half);
        }
    // i_halfWidth is the widest text among the cells that share their column.
    int i_halfWidth = 0;
    for (std::size_t u = 0; u < v_cells.size(); ++u) {
        int n_lines = 0;
        const TextSize size = MeasureLines(dc, WrappedCellText(dc, *v_cells[u], -1, n_lines));
        lay.iCellWidth = std::max(lay.iCellWidth, size.cx);
        lay.iCellHeight = std::max(lay.iCellHeight, size.cy);
        if (v_halves[u])
            i_halfWidth = std::max(i_halfWidth, size.cx);
    }
    if (lay.iCellHeight == 0)
        lay.iCellHeight = static_cast<int>(dc.LineHeight());
    // The line height is the tallest of the heading, label and cell texts; it sets the padding and
    // the shortest row.
    lay.iLineHeight = std::max({lay.iHeadingTextHeight, lay.iLabelHeight, lay.iCellHeight});
    // Padding is a sixth of a line, rounded, and at most 40: a 120-unit line gives (120 + 5) / 6 =
    // 20.
    lay.iPadding = std::min(40, (lay.iLineHeight + 5) / 6);
    const int i_textWidth = std::max(lay.iCellWidth, lay.iHeadingWidth);
    // Example: text 900, padding 20 and grid 4 give a 944-unit column. A sharing cell 500 wide
    // asks for 2 * (500 + 40 + 4) = 1088, and that wider value is used.
    lay.iColumnWidth = i_textWidth + 2 * lay.iPadding + lay.iGrid;
    if (i_halfWidth > 0)
        lay.iColumnWidth = std::max(lay.iColumnWidth, 2 * (i_halfWidth + 2 * lay.iPadding + lay.iGrid));
    // The cells again, at the column's width.
    lay.iCellHeight = 0;
    // Cells are measured again, wrapped at the column's text width instead of the default, so the
    // row height fits the lines they actually print.
    for (const Timeslot* p_slot : v_cells) {
        int n_lines = 0;
        lay.iCellHeight =
            std::max(lay.iCellHeight, MeasureLines(dc, WrappedCellText(dc, *p_slot, i_textWidth, n_lines)).cy);
    }
    if (lay.iCellHeight == 0)
        lay.iCellHeight = static_cast<int>(dc.LineHeight());
    lay.iLineHeight = std::max({lay.iHeadingTextHeight, lay.iLabelHeight, lay.iCellHeight});
    // The label column is half again as wide as the widest label, plus padding on both sides; it
    // has no width when no labels print.
    lay.iLabelColumnWidth = opts.eTimeLabels == 2 ? 0 : lay.iLabelWidth * 3 / 2 + 2 * lay.iPadding;

    // Rows: at least a line; with combination names, room for the name
    // above the shortest run's groups.
    lay.iMinRowHeight = lay.iLineHeight;
    // A combination run prints its name above its groups, so n rows must hold n + 1 lines. The
    // shortest run sets the scale: a run of 2 with 120-unit lines makes each row 180.
    if (UsesCombinations()) {
        int n_shortest = 0;
        for (const Column& col : lay.Columns) {
            const TimeslotArray* p_slots = nullptr;
            for (int d = FirstDay(); d < EndDay(); ++d) {
                const Day& day = p_tt->GetDay(d);
                // A day item's column is a venue of that day. A venue item's column is a day, and
                // only that day's slots at the item's venue are counted.
                const int i_venue = eWhat == eDays ? col.iSource : iItem;
                if (eWhat == eVenues && d != col.iSource)
                    continue;
                if (i_venue < 0 || i_venue >= day.GetNumDocVenues())
                    continue;
                p_slots = &day.GetVenueSlots(i_venue);
                for (int i = 0; i < p_slots->GetSize();) {
                    const LONG l_comb = (*p_slots)[i].GetCombinationKey();
                    int n = 1;
                    // A run is consecutive slots in the venue's array that share one non-negative
                    // combination key. A slot without a key is passed over and does not count as a
                    // run.
                    while (i + n < p_slots->GetSize() && l_comb >= 0
                           && (*p_slots)[i + n].GetCombinationKey() == l_comb)
                        ++n;
                    if (l_comb >= 0 && (n_shortest == 0 || n < n_shortest))
                        n_shortest = n;
                    i += n;
                }
            }
        }
        if (n_shortest > 0)
            lay.iMinRowHeight = (n_shortest + 1) * lay.iMinRowHeight / n_shortest;
    }
    // Each row and the heading row carry padding above and below, plus a grid line.
    lay.iMinRowHeight += 2 * lay.iPadding + lay.iGrid;
    lay.iHeadingHeight = lay.iHeadingTextHeight + 2 * (lay.iPadding + lay.iGrid);

    // The time range of the days in range.
    bool b_first = true;
    for (int d = FirstDay(); d < EndDay(); ++d) {
        const Day& day = p_tt->GetDay(d);
        for (int v = 0; v < day.GetNumDocVenues(); ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int i = 0; i < a_slots.GetSize(); ++i) {
                const std::int64_t ll_start = Ticks(a_slots[i].GetStartOffset());
                const std::int64_t ll_end = Ticks(a_slots[i].GetEndOffset());
                const std::int64_t ll_length = ll_end - ll_start;
                // A slot of no length gets a row of its own height, not a
                // scale that makes every hour pages long.
                if (ll_length > 0 && (lay.llShortest <= 0 || ll_length < lay.llShortest))
                    lay.llShortest = ll_length;
                // Earliest start and latest end over the item's days; b_first lets the first slot
                // set both.
                if (b_first || ll_start < lay.llEarliest)
                    lay.llEarliest = ll_start;
                if (b_first || ll_end > lay.llLatest)
                    lay.llLatest = ll_end;
                b_first = false;
            }
        }
    }
    // Seconds per device unit, chosen so the shortest slot gets exactly a minimum row. 1800
    // seconds over a 180-unit row gives 10, so an hour then takes 360 units.
    lay.llScaleSeconds = std::max<std::int64_t>(1, Seconds(lay.llShortest) / std::max(1, lay.iMinRowHeight));

    // Order matters here: label groups read each column's Defs, the row builders fill Times or
    // nRowsPerPage, and BuildBands reads both through SlotSpan.
    BuildLabelGroups(lay);
    if (opts.eSlotHeight == 1)
        BuildConstantRows(lay);
    else
        BuildProportionalRows(lay);
    BuildBands(lay);
    dc.SelectFont(previous);
}

void TTPrint::BuildColumns(Layout& lay)
{
    const Timetable* p_tt = pDoc->GetTimetable();
    auto add_slot = [&](Column& col, const Timeslot& slot) {
        col.Slots.push_back(&slot);
    };
    if (eWhat == eDays) {
        // A day out of range gives no columns at all.
        if (iItem < 0 || iItem >= nDays)
            return;
        const Day& day = p_tt->GetDay(iItem);
        // One column per venue of the day, with that venue's own definitions. A venue where
        // nothing belongs to the item is kept but excluded, so each column's position stays its
        // venue index.
        for (int v = 0; v < day.GetNumDocVenues(); ++v) {
            Column col;
            col.iSource = v;
            day.GetVenueSlotDefs(col.Defs, v);
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int i = 0; i < a_slots.GetSize(); ++i) {
                if (Belongs(a_slots[i]))
                    add_slot(col, a_slots[i]);
            }
            col.bExcluded = col.Slots.empty();
            lay.Columns.push_back(std::move(col));
        }
        // A day on which nothing is placed still shows its timeslots when
        // all of them are asked for: its time axis stands alone, without
        // the venues that hold nothing.
        const bool b_empty = std::all_of(lay.Columns.begin(), lay.Columns.end(),
                                         [](const Column& col) { return col.bExcluded; });
        // Only the first column becomes the axis. It holds every definition of the day and gets no
        // width in BuildBands, so it prints time labels alone.
        if (b_empty && !lay.Columns.empty() && pDoc->GetPrintOptions().bAllTimeslots && SlotDefs.GetSize() > 0) {
            Column& axis = lay.Columns.front();
            axis.bExcluded = false;
            axis.bAxisOnly = true;
            axis.Defs = SlotDefs;
        }
    } else {
        // Otherwise there is one column per day. It holds the item's slots from every venue, or
        // from the item's venue only for a venue item, and its definitions are merged from those
        // slots.
        for (int d = 0; d < nDays; ++d) {
            const Day& day = p_tt->GetDay(d);
            Column col;
            col.iSource = d;
            for (int v = 0; v < day.GetNumDocVenues(); ++v) {
                if (eWhat == eVenues && v != iItem)
                    continue;
                const TimeslotArray& a_slots = day.GetVenueSlots(v);
                for (int i = 0; i < a_slots.GetSize(); ++i) {
                    if (Belongs(a_slots[i])) {
                        add_slot(col, a_slots[i]);
                        col.Defs.Merge(Day::SlotDef(a_slots[i].GetStartOffset(), a_slots[i].GetSpan()));
                    }
                }
            }
            // Slots gathered venue by venue are put in start order; PrintCells forms combination
            // runs from neighbouring slots in this order.
            std::sort(col.Slots.begin(), col.Slots.end(), [](const Timeslot* p_a, const Timeslot* p_b) {
                return p_a->GetStartOffset() < p_b->GetStartOffset();
            });
            col.bExcluded = col.Slots.empty();
            lay.Columns.push_back(std::move(col));
        }
    }
    // A column's time span runs from its first definition's start to the latest end among its
    // definitions. Columns without definitions keep the span they were made with.
    for (Column& col : lay.Columns) {
        if (col.Defs.GetSize() == 0)
            continue;
        col.llStart = Ticks(col.Defs[0].Start);
        col.llEnd = Ticks(col.Defs[col.Defs.GetLatestEnd()].GetEnd());
    }
}

void TTPrint::BuildLabelGroups(Layout& lay)
{
    const PrintOptions& opts = pDoc->GetPrintOptions();
    const bool b_constant = opts.eSlotHeight == 1;
    int i_owner = -1;
    for (int c = 0; c < static_cast<int>(lay.Columns.size()); ++c) {
        Column& col = lay.Columns[static_cast<std::size_t>(c)];
        // An excluded column keeps itself as owner and is skipped, so it does not break the label
        // group of the shown columns around it.
        col.iLabelOwner = c;
        if (col.bExcluded)
            continue;
        // A new label owner starts at the first shown column. With constant rows and no grid
        // lines, every column labels itself.
        bool b_new = i_owner < 0 || (b_constant && !opts.bGridLines);
        if (!b_new) {
            const Day::SlotArray& a_owner = lay.Columns[static_cast<std::size_t>(i_owner)].Defs;
            // Constant rows share labels when the columns have the same number of definitions with
            // the same starts, row for row.
            if (b_constant) {
                b_new = a_owner.GetSize() != col.Defs.GetSize();
                for (int i = 0; !b_new && i < col.Defs.GetSize(); ++i)
                    b_new = a_owner[i].Start != col.Defs[i].Start;
            } else {
                // Rows placed by time share labels when every start and end of this column is a
                // time on the owner's definitions; the owner may have more times than this column.
                for (int i = 0; !b_new && i < col.Defs.GetSize(); ++i)
                    b_new = a_owner.FindTime(col.Defs[i].Start) < 0 || a_owner.FindTime(col.Defs[i].GetEnd()) < 0;
            }
        }
        if (b_new)
            i_owner = c;
        col.iLabelOwner = i_owner;
    }
}

void TTPrint::BuildProportionalRows(Layout& lay)
{
    const PrintOptions& opts = pDoc->GetPrintOptions();
    // No definitions means no rows: Times stays empty and nVertPages keeps its value.
    const int n_defs = SlotDefs.GetSize();
    if (n_defs == 0)
        return;
    // The axis: all definitions, or trimmed to the first and last that
    // hold something of the item.
    int i_first = 0, i_last = n_defs - 1;
    // Unless all timeslots are asked for, empty definitions are dropped from the two ends only.
    // Empty ones in between stay, so the time between used slots keeps its scale. If every
    // definition is empty, no rows are made.
    if (!opts.bAllTimeslots) {
        while (i_first < n_defs && IsEmptyDef(SlotDefs[i_first]))
            ++i_first;
        while (i_last >= i_first && IsEmptyDef(SlotDefs[i_last]))
            --i_last;
        if (i_first > i_last)
            return;
    }
    // The axis ends at the latest end among the kept definitions, which need not be the last
    // definition's end when definitions overlap.
    std::int64_t ll_axisStart = Ticks(SlotDefs[i_first].Start), ll_axisEnd = 0;
    for (int i = i_first; i <= i_last; ++i)
        ll_axisEnd = std::max(ll_axisEnd, Ticks(SlotDefs[i].GetEnd()));
    std::vector<std::pair<std::int64_t, bool>> v_times;
    // Every definition's start and end that falls within the axis becomes a time on it, including
    // those of definitions that begin before the axis or end after it.
    for (int i = 0; i < n_defs; ++i) {
        const std::int64_t ll_start = Ticks(SlotDefs[i].Start), ll_end = Ticks(SlotDefs[i].GetEnd());
        if (ll_start >= ll_axisStart && ll_start <= ll_axisEnd)
            v_times.push_back({ll_start, true});
        if (ll_end >= ll_axisStart && ll_end <= ll_axisEnd)
            v_times.push_back({ll_end, false});
    }
    std::sort(v_times.begin(), v_times.end());
    std::vector<std::pair<std::int64_t, bool>> v_axis;
    // Equal times become one, marked as a start when any of them is a start. 9:00-10:00 and
    // 10:00-11:00 give 9:00 (start), 10:00 (start), 11:00 (end).
    for (const auto& t : v_times) {
        if (!v_axis.empty() && v_axis.back().first == t.first)
            v_axis.back().second = v_axis.back().second || t.second;
        else
            v_axis.push_back(t);
    }
    // i_pageFirst is the index in Times of the current page's first time.
    const int i_bodyHeight = lay.rcBody.Height();
    int i_page = 0, i_pageFirst = 0;
    std::size_t u = 0;
    while (u < v_axis.size()) {
        Time time;
        time.llTicks = v_axis[u].first;
        time.bStart = v_axis[u].second;
        time.iPage = i_page;
        // A page's first time sits right under the heading row; bPageStart marks the top of every
        // page after the first.
        if (lay.Times.empty() || lay.Times.back().iPage != i_page) {
            time.iY = lay.iHeadingHeight;
            time.bPageStart = i_page > 0;
            lay.Times.push_back(time);
            ++u;
            continue;
        }
        const Time& prev = lay.Times.back();
        // A row is as tall as its time at the scale plus a grid line, and never shorter than the
        // minimum. An hour at 10 seconds a unit with a 4-unit grid is 364 units.
        const int i_row =
            std::max<int>(lay.iMinRowHeight,
                          static_cast<int>(Seconds(time.llTicks - prev.llTicks) / lay.llScaleSeconds) + lay.iGrid);
        time.iY = prev.iY + i_row;
        const bool b_pageHasRows = static_cast<int>(lay.Times.size()) - i_pageFirst > 1;
        // A page that already holds a row moves on once a time falls below the body. A single row
        // taller than the page stays on its page, so placing goes on.
        if (time.iY > i_bodyHeight && b_pageHasRows) {
            // A new page opens at the last time placed, moved back to the
            // last slot start that leaves a row above it.
            int i_open = static_cast<int>(lay.Times.size()) - 1;
            for (int k = i_open; k > i_pageFirst; --k) {
                if (lay.Times[static_cast<std::size_t>(k)].bStart
                    && lay.Times[static_cast<std::size_t>(k)].iY - lay.iHeadingHeight >= lay.iMinRowHeight) {
                    i_open = k;
                    break;
                }
            }
            // The times after the opener go to the new page with it.
            const std::size_t u_removed = lay.Times.size() - static_cast<std::size_t>(i_open) - 1;
            // u is moved back by the number of times dropped, so those times are placed again
            // below the opener on the new page.
            lay.Times.resize(static_cast<std::size_t>(i_open) + 1);
            u -= u_removed;
            // The opener remains the last time of the old page and is copied as the first time of
            // the new page. SlotSpan keeps the last match, so a slot starting at the opener lies
            // on the new page.
            Time opener = lay.Times.back();
            ++i_page;
            opener.iPage = i_page;
            opener.iY = lay.iHeadingHeight;
            opener.bPageStart = true;
            i_pageFirst = static_cast<int>(lay.Times.size());
            lay.Times.push_back(opener);
            continue;
        }
        lay.Times.push_back(time);
        ++u;
    }
    // Pages are numbered from 0, so the count is the last page's index plus one.
    lay.nVertPages = i_page + 1;
}

void TTPrint::BuildConstantRows(Layout& lay)
{
    // The number of rows is the most definitions any shown column has; each row is one minimum row
    // high.
    int n_rows = 0;
    for (const Column& col : lay.Columns) {
        if (!col.bExcluded)
            n_rows = std::max(n_rows, col.Defs.GetSize());
    }
    const int i_room = lay.rcBody.Height() - lay.iHeadingHeight;
    // Example: 5000 units below the heading and 180-unit rows give 27 rows a page, and 40 rows
    // then need 2 pages. Both values are at least 1.
    lay.nRowsPerPage = std::max(1, i_room / std::max(1, lay.iMinRowHeight));
    lay.nVertPages = std::max(1, (n_rows + lay.nRowsPerPage - 1) / lay.nRowsPerPage);
}

void TTPrint::BuildBands(Layout& lay)
{
    const int i_bodyWidth = lay.rcBody.Width();
    // Band stacking on a single vertical page.
    int i_tableHeight = 0;
    // With constant rows the table is as many rows as fit on one page. With rows placed by time,
    // it reaches the lowest time placed.
    if (pDoc->GetPrintOptions().eSlotHeight == 1) {
        int n_rows = 0;
        for (const Column& col : lay.Columns)
            n_rows = std::max(n_rows, col.bExcluded ? 0 : col.Defs.GetSize());
        i_tableHeight = std::min(n_rows, lay.nRowsPerPage) * lay.iMinRowHeight;
    } else {
        for (const Time& t : lay.Times)
            i_tableHeight = std::max(i_tableHeight, t.iY - lay.iHeadingHeight);
        // A slot of no length hangs a row's height from its time: at the
        // day's last time its box reaches below the table's last line, and
        // a band cut there would cut its text.
        for (const Column& col : lay.Columns)
            for (const Timeslot* p_slot : col.Slots) {
                int i_page = 0, i_top = 0, i_bottom = 0;
                if (!col.bExcluded && HasNoLength(*p_slot) && SlotSpan(col, *p_slot, i_page, i_top, i_bottom))
                    i_tableHeight = std::max(i_tableHeight, i_bottom - lay.iHeadingHeight);
            }
    }
    lay.iBandsPerPage = 1;
    lay.iBandHeight = lay.rcBody.Height();
    if (lay.nVertPages == 1) {
        // A band is the table, its heading row, a grid line and half a row of gap. Example: a
        // 5000-unit body, a 200-unit heading, a 4-unit grid and a 1500-unit band fit (5000 - 200 +
        // 4) / 1500 = 3 bands a page.
        const int i_band = lay.iMinRowHeight / 2 + i_tableHeight + lay.iGrid + lay.iHeadingHeight;
        const int n_bands =
            (lay.rcBody.bottom - (lay.rcBody.top + lay.iHeadingHeight - lay.iGrid)) / std::max(1, i_band);
        // With one band, the band is the whole body. Bands are stacked only when the table fits on
        // one vertical page.
        if (n_bands > 1) {
            lay.iBandsPerPage = n_bands;
            lay.iBandHeight = i_band;
        }
    }

    // A label column takes a grid line of its own beside it.
    const int i_labelColumn = lay.iLabelColumnWidth > 0 ? lay.iLabelColumnWidth + lay.iGrid : 0;
    // Starting past the body's width makes the first shown column open a band. Starting i_band at
    // iBandsPerPage makes that band open a horizontal page.
    int i_width = i_bodyWidth + 1;
    int i_band = lay.iBandsPerPage;
    int i_widest = 0;
    HorzPage* p_page = nullptr;
    for (int c = 0; c < static_cast<int>(lay.Columns.size()); ++c) {
        Column& col = lay.Columns[static_cast<std::size_t>(c)];
        if (col.bExcluded)
            continue;
        const bool b_label = col.iLabelOwner == c;
        const int i_columnWidth = col.bAxisOnly ? 0 : lay.iColumnWidth;
        int i_need = i_columnWidth + (b_label ? i_labelColumn : 0);
        // A column that does not fit opens a new band, unless the band is still empty. A column
        // wider than the page is therefore placed alone rather than opening bands without end.
        if (i_width + i_need > i_bodyWidth && !(i_width == 0 && p_page != nullptr)) {
            // A new band at this column: it and the rest of its label group
            // take their labels from it.
            if (!b_label) {
                // Later columns of the same label group move to this column as their owner, so the
                // new band prints labels at its own left edge while the old owner keeps its labels
                // in the old band.
                for (std::size_t k = static_cast<std::size_t>(c); k < lay.Columns.size(); ++k) {
                    if (lay.Columns[k].iLabelOwner < c && lay.Columns[k].iLabelOwner == col.iLabelOwner && k != static_cast<std::size_t>(c))
                        lay.Columns[k].iLabelOwner = c;
                }
                col.iLabelOwner = c;
                i_need += i_labelColumn;
            }
            // Bands fill the current horizontal page from top to bottom before a new page starts
            // with this column.
            if (i_band + 1 < lay.iBandsPerPage && p_page != nullptr) {
                ++i_band;
            } else {
                lay.HorzPages.push_back(HorzPage{c, c});
                i_band = 0;
            }
            p_page = &lay.HorzPages.back();
            i_width = 0;
        }
        col.iHorzPage = static_cast<int>(lay.HorzPages.size()) - 1;
        col.iBand = i_band;
        // An owner's labels go to its left, so the owner's column starts after the label column.
        if (col.iLabelOwner == c) {
            col.iLabelX = i_width;
            i_width += i_labelColumn;
        }
        col.iX = i_width;
        i_width += i_columnWidth;
        // i_widest is the widest band on any page, and it sets the single centring offset.
        i_widest = std::max(i_widest, i_width);
        p_page->iLast = c;
    }
    // With no shown column, one horizontal page over every column is still made.
    if (lay.HorzPages.empty())
        lay.HorzPages.push_back(HorzPage{0, static_cast<int>(lay.Columns.size()) - 1});
    // The widest band is centred in the body: a 4800-unit body and a 3000-unit band leave 900
    // units on each side.
    lay.iCentreOffset = std::max(0, (i_bodyWidth - i_widest) / 2);
    lay.rcDraw = lay.rcBody;
    lay.rcDraw.left += lay.iCentreOffset;
    lay.rcDraw.right += lay.iCentreOffset;
}

BOOL TTPrint::SlotSpan(const Column& col, const Timeslot& slot, int& i_page, int& i_top, int& i_bottom) const
{
    const Layout& lay = *pLayout;
    // Constant rows: a slot's row is the index of its definition in the column's own Defs, so a
    // slot is found only in a column whose definitions hold its exact start and span.
    if (pDoc->GetPrintOptions().eSlotHeight == 1) {
        const Column& owner = lay.Columns[static_cast<std::size_t>(col.iLabelOwner)];
        (void)owner;
        const int i_row = col.Defs.FindDef(slot.GetStartOffset(), slot.GetSpan());
        if (i_row < 0)
            return FALSE;
        // Example: with 27 rows a page, row 30 is on page 1, three rows below the heading.
        i_page = i_row / lay.nRowsPerPage;
        i_top = lay.iHeadingHeight + (i_row % lay.nRowsPerPage) * lay.iMinRowHeight;
        i_bottom = i_top + lay.iMinRowHeight;
        return TRUE;
    }
    // Rows placed by time: the slot's start must be a time on the axis, otherwise the slot has no
    // place.
    const std::int64_t ll_start = Ticks(slot.GetStartOffset()), ll_end = Ticks(slot.GetEndOffset());
    int i_start = -1;
    for (std::size_t i = 0; i < lay.Times.size(); ++i) {
        // A start at a page's opening time lies on the new page.
        if (lay.Times[i].llTicks == ll_start)
            i_start = static_cast<int>(i);
    }
    if (i_start < 0)
        return FALSE;
    const Time& start = lay.Times[static_cast<std::size_t>(i_start)];
    i_page = start.iPage;
    i_top = start.iY;
    // A slot of no length hangs a row's height from its time, as the
    // screen shows it a line of text high.
    if (ll_end == ll_start) {
        i_bottom = i_top + lay.iMinRowHeight;
        return TRUE;
    }
    i_bottom = -1; // runs to the band's foot unless its end is on the page
    for (std::size_t i = static_cast<std::size_t>(i_start) + 1; i < lay.Times.size(); ++i) {
        if (lay.Times[i].iPage != i_page)
            break;
        if (lay.Times[i].llTicks == ll_end) {
            i_bottom = lay.Times[i].iY;
            break;
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------- printing

BOOL TTPrint::PrintPage(IPrintCanvas& dc, int i_page, int i_jobPage, int n_jobPages, const CHighTime& dt_printed,
                        const CHighTime& dt_built)
{
    if (!bHasTimetable)
        return FALSE;
    if (!pLayout)
        BuildLayout(dc);
    // i_page counts this item's pages across first, then down. A number past them frees the layout
    // and prints nothing.
    const int n_pages = static_cast<int>(pLayout->HorzPages.size()) * pLayout->nVertPages;
    if (i_page < 0 || i_page >= n_pages) {
        FreeLayout();
        return FALSE;
    }
    const PrintFont previous = dc.GetFont();
    // Heading and footer come from the layout and fonts alone; the body draws that page's columns,
    // labels and cells.
    PrintHeading(dc);
    PrintFooter(dc, i_jobPage, n_jobPages, dt_printed, dt_built);
    PrintBody(dc, i_page);
    dc.SelectFont(previous);
    return TRUE;
}

// A cell's box, drawn as four separate lines in the common pen width.
void TTPrint::Rect(IPrintCanvas& dc, const ZelRect& rc)
{
    dc.DrawLine(CPoint(rc.left, rc.top), CPoint(rc.right, rc.top), kPen);
    dc.DrawLine(CPoint(rc.right, rc.top), CPoint(rc.right, rc.bottom), kPen);
    dc.DrawLine(CPoint(rc.right, rc.bottom), CPoint(rc.left, rc.bottom), kPen);
    dc.DrawLine(CPoint(rc.left, rc.bottom), CPoint(rc.left, rc.top), kPen);
}

void TTPrint::PrintHeading(IPrintCanvas& dc)
{
    const Layout& lay = *pLayout;
    const ZelRect& rc = lay.rcHeader;
    SelectFont(dc, kTitleFont);
    // The event's name hangs from kTitleTop, centred, in the wrapped lines that BuildLayout
    // measured.
    dc.DrawText(lay.sEventName,
                ZelRect{rc.left, rc.top + kTitleTop, rc.right,
                        rc.top + kTitleTop + lay.nEventLines * lay.iEventLineHeight},
                DT_CENTER | DT_TOP | DT_NOPREFIX | DT_NOCLIP);
    SelectFont(dc, kItemFont);
    // The item's title stands on the line at four fifths of the header and grows upward by its
    // lines, so the header's last fifth stays a gap above the body.
    const int i_bottom = rc.top + rc.Height() * 4 / 5;
    const int i_height = lay.nItemLines * lay.iItemLineHeight;
    dc.DrawText(lay.sItemTitle, ZelRect{rc.left, i_bottom - i_height, rc.right, i_bottom},
                DT_CENTER | DT_BOTTOM | DT_NOPREFIX | DT_NOCLIP);
}

void TTPrint::PrintFooter(IPrintCanvas& dc, int i_jobPage, int n_jobPages, const CHighTime& dt_printed,
                          const CHighTime& dt_built)
{
    const Layout& lay = *pLayout;
    const ZelRect& rc = lay.rcFooter;
    // The footer's texts stand on a line that ends at the footer's middle; the file line sits on
    // the footer's bottom edge.
    const int i_middle = rc.top + rc.Height() / 2;
    SelectFont(dc, kFooterFont);
    const int i_line = static_cast<int>(dc.LineHeight());
    const ZelRect rc_line{rc.left, i_middle - i_line, rc.right, i_middle};
    const UINT u_flags = DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
    const std::string s_printed = "Printed: " + dt_printed.Format(kTimeFormat);
    const std::string s_page = "Page " + std::to_string(i_jobPage) + " of " + std::to_string(n_jobPages);
    dc.DrawText(s_printed, rc_line, DT_LEFT | u_flags);
    dc.DrawText(s_page, rc_line, DT_RIGHT | u_flags);
    // The room between the texts at the sides, a little apart from them.
    const int i_gap = PrintColumns::GetTextWidth(dc, "  ");
    // i_free and i_freeEnd bound the room between the two side texts, keeping two spaces' width
    // away from each.
    const int i_free = static_cast<int>(rc.left) + PrintColumns::GetTextWidth(dc, s_printed) + i_gap;
    const int i_freeEnd = static_cast<int>(rc.right) - PrintColumns::GetTextWidth(dc, s_page) - i_gap;
    std::string s_centre;
    // A valid creation date other than a default-made one prints as the generated time. Otherwise
    // a notice prints in the footer's italic font, underlined on canvases that style fonts, or in
    // the plain footer font where that selection fails.
    if (dt_built.GetStatus() == CHighTime::valid && dt_built != CHighTime()) {
        s_centre = "Generated: " + dt_built.Format(kTimeFormat);
    } else {
        if (!SelectFont(dc, kFooterItalic, false, true))
            SelectFont(dc, kFooterFont);
        s_centre = "The timetable is invalid or incomplete";
    }
    // The centre text stands in the middle of the page; on a page too
    // narrow for that it moves into the middle of the room between the
    // others, and where even that room is too small, it is cut short.
    const int i_width = PrintColumns::GetTextWidth(dc, s_centre);
    const int i_centre = static_cast<int>(rc.left + rc.right) / 2;
    // Example: a footer from 0 to 4800 centres at 2400, so a 1200-wide text spans 1800 to 3000; it
    // is centred on the page when the free room covers that span.
    if (i_centre - i_width / 2 >= i_free && i_centre - i_width / 2 + i_width <= i_freeEnd) {
        dc.DrawText(s_centre, rc_line, DT_CENTER | u_flags);
    } else {
        // The text is cut only when it is wider than the free room, and a text cut to nothing is
        // left out.
        if (i_width > i_freeEnd - i_free)
            s_centre = CutToWidth(dc, s_centre, i_freeEnd - i_free);
        if (!s_centre.empty())
            dc.DrawText(s_centre, ZelRect{i_free, rc_line.top, i_freeEnd, rc_line.bottom}, DT_CENTER | u_flags);
    }
    SelectFont(dc, kFileFont);
    const int i_fileLine = static_cast<int>(dc.LineHeight());
    // The document's path in the smallest font, centred along the footer's bottom.
    dc.DrawText("File: " + pDoc->GetPathName(), ZelRect{rc.left, rc.bottom - i_fileLine, rc.right, rc.bottom},
                DT_CENTER | u_flags);
}

void TTPrint::PrintBody(IPrintCanvas& dc, int i_page)
{
    const Layout& lay = *pLayout;
    const int n_across = static_cast<int>(lay.HorzPages.size());
    // Item pages run across first: with 3 pages across, page 4 is horizontal page 1 of vertical
    // page 1.
    const int i_horz = i_page % n_across, i_vert = i_page / n_across;
    ZEL_ASSERT(i_horz < n_across);
    // Bands stack from the drawing area's top, one band height apart; with one band per page this
    // is a single pass.
    for (int b = 0; b < lay.iBandsPerPage; ++b)
        PrintBand(dc, i_horz, i_vert, b, lay.rcDraw.top + b * lay.iBandHeight);
}

void TTPrint::PrintBand(IPrintCanvas& dc, int i_horz, int i_vert, int i_band, int i_top)
{
    const Layout& lay = *pLayout;
    const PrintOptions& opts = pDoc->GetPrintOptions();
    const HorzPage& page = lay.HorzPages[static_cast<std::size_t>(i_horz)];
    // A lone band runs to the drawing area's foot; stacked bands each end at their own height.
    const int i_bandBottom = lay.iBandsPerPage > 1 ? i_top + lay.iBandHeight : lay.rcDraw.bottom;
    const int i_left = lay.rcDraw.left;

    for (int c = page.iFirst; c <= page.iLast; ++c) {
        const Column& col = lay.Columns[static_cast<std::size_t>(c)];
        // Only the columns placed on this horizontal page and band print here, and excluded
        // columns are skipped.
        if (col.bExcluded || col.iHorzPage != i_horz || col.iBand != i_band)
            continue;
        const int i_x = i_left + col.iX;
        // The axis column has no width: it prints its time labels and nothing else.
        if (col.bAxisOnly) {
            if (opts.eTimeLabels != 2)
                PrintLabels(dc, c, c, i_vert, i_top, i_bandBottom);
            continue;
        }
        // The heading row's top and bottom lines over the column.
        if (opts.bGridLines) {
            dc.DrawLine(CPoint(i_x, i_top), CPoint(i_x + lay.iColumnWidth, i_top), kPen);
            dc.DrawLine(CPoint(i_x, i_top + lay.iHeadingHeight), CPoint(i_x + lay.iColumnWidth, i_top + lay.iHeadingHeight),
                        kPen);
        }
        // Heading.
        SelectFont(dc, kHeadingFont, true);
        int n_lines = 0;
        // The heading wraps at the column's text width here, not at the default width it was
        // measured at, so it can take fewer lines than the heading row was sized for.
        const std::string s_heading = WrapText(dc, ColumnTitle(col), lay.iColumnWidth - 2 * lay.iPadding - lay.iGrid, n_lines);
        const ZelRect rc_heading{i_x + lay.iPadding + lay.iGrid / 2, i_top, i_x + lay.iColumnWidth - lay.iPadding,
                                 i_top + lay.iHeadingHeight};
        // Headings are centred between grid lines, and left-aligned when there are none.
        dc.DrawText(s_heading, rc_heading, (opts.bGridLines ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_NOPREFIX);
        // The column's frame down to the bottom of its last slot here, and
        // its time lines.
        if (opts.bGridLines) {
            // The frame reaches the lowest slot bottom on this vertical page, measured from the
            // band's top. A slot whose end is not on the page reaches the band's foot.
            int i_lowest = lay.iHeadingHeight;
            for (const Timeslot* p_slot : col.Slots) {
                int i_page = 0, i_slotTop = 0, i_slotBottom = 0;
                if (SlotSpan(col, *p_slot, i_page, i_slotTop, i_slotBottom) && i_page == i_vert)
                    i_lowest = std::max(i_lowest, i_slotBottom < 0 ? i_bandBottom - i_top : i_slotBottom);
            }
            // With all timeslots printed, every axis definition extends the frame too, so empty
            // times at the end are framed.
            if (opts.bAllTimeslots) {
                const Day::SlotArray& a_defs = AxisDefs(col);
                for (int i = 0; i < a_defs.GetSize(); ++i) {
                    Timeslot probe(a_defs[i].Start, a_defs[i].Length, -1, -1, 0);
                    int i_page = 0, i_slotTop = 0, i_slotBottom = 0;
                    if (SlotSpan(col, probe, i_page, i_slotTop, i_slotBottom) && i_page == i_vert)
                        i_lowest = std::max(i_lowest, i_slotBottom < 0 ? i_bandBottom - i_top : i_slotBottom);
                }
            }
            // The frame never reaches past the band's foot.
            i_lowest = std::min(i_lowest, i_bandBottom - i_top);
            dc.DrawLine(CPoint(i_x, i_top), CPoint(i_x, i_top + i_lowest), kPen);
            dc.DrawLine(CPoint(i_x + lay.iColumnWidth, i_top), CPoint(i_x + lay.iColumnWidth, i_top + i_lowest), kPen);
        }
        // The owner prints the labels for itself and for every later column of its group on the
        // same page and band.
        if (col.iLabelOwner == c && opts.eTimeLabels != 2) {
            int i_last = c;
            for (int k = c + 1; k <= page.iLast; ++k) {
                const Column& other = lay.Columns[static_cast<std::size_t>(k)];
                if (!other.bExcluded && other.iLabelOwner == c && other.iBand == i_band && other.iHorzPage == i_horz)
                    i_last = k;
            }
            PrintLabels(dc, c, i_last, i_vert, i_top, i_bandBottom);
        }
        PrintCells(dc, col, i_vert, i_top, i_bandBottom);
    }
}

const Day::SlotArray& TTPrint::AxisDefs(const Column& col) const
{
    // Proportional rows run the axis over every definition of the item
    // (a venue that holds nothing and is left out may own the first or the
    // last of them): each slot start on it is labelled and framed. Constant
    // rows are the column's own slot positions.
    return pDoc->GetPrintOptions().eSlotHeight == 1 ? col.Defs : SlotDefs;
}

void TTPrint::PrintLabels(IPrintCanvas& dc, int i_owner, int i_last, int i_vert, int i_top, int i_bandBottom)
{
    const Layout& lay = *pLayout;
    const PrintOptions& opts = pDoc->GetPrintOptions();
    const bool b_combs = UsesCombinations();
    // A time label: its text, the height of its time on the page, and whether it marks a start; a
    // start wins over an end where two labels collide.
    struct Label {
        std::string sText;
        int iY;
        bool bStart;
    };
    std::vector<Label> v_labels;
    // The starts and ends of the label group's slots on this page.
    for (int c = i_owner; c <= i_last; ++c) {
        const Column& col = lay.Columns[static_cast<std::size_t>(c)];
        if (col.bExcluded || col.iLabelOwner != i_owner)
            continue;
        std::vector<std::pair<const Timeslot*, bool>> v_slots;
        // Every definition on the axis when all timeslots print, else the
        // item's slots.
        std::vector<Timeslot> v_probes;
        if (opts.bAllTimeslots) {
            const Day::SlotArray& a_defs = AxisDefs(col);
            for (int i = 0; i < a_defs.GetSize(); ++i)
                v_probes.emplace_back(a_defs[i].Start, a_defs[i].Length, -1, -1, 0);
        } else {
            for (const Timeslot* p_slot : col.Slots)
                v_probes.emplace_back(p_slot->GetStartOffset(), p_slot->GetSpan(), -1, -1, 0);
        }
        for (std::size_t i = 0; i < v_probes.size(); ++i) {
            const Timeslot& slot = v_probes[i];
            int i_page = 0, i_slotTop = 0, i_slotBottom = 0;
            if (!SlotSpan(col, slot, i_page, i_slotTop, i_slotBottom) || i_page != i_vert)
                continue;
            // Inside a combination run, no label between two of its slots.
            bool b_skipStart = false, b_skipEnd = false;
            // A time where two slots of one combination meet gets no label: neither the start of a
            // slot that another slot of its combination ends at, nor the end of a slot that
            // another slot of its combination starts at.
            if (b_combs) {
                for (const Timeslot* p_slot : col.Slots) {
                    if (p_slot->GetCombinationKey() < 0)
                        continue;
                    for (const Timeslot* p_other : col.Slots) {
                        if (p_other->GetCombinationKey() != p_slot->GetCombinationKey())
                            continue;
                        if (p_other->GetEndOffset() == slot.GetStartOffset() && p_slot->GetStartOffset() == slot.GetStartOffset())
                            b_skipStart = true;
                        if (p_other->GetStartOffset() == slot.GetEndOffset() && p_slot->GetEndOffset() == slot.GetEndOffset())
                            b_skipEnd = true;
                    }
                }
            }
            // On a page after the first, under rows placed by time, a start at the top of the page
            // gets no label.
            const bool b_opens = opts.eSlotHeight != 1 && i_slotTop == lay.iHeadingHeight && i_vert > 0;
            if (!b_skipStart && !b_opens)
                v_labels.push_back({TimeText(Ticks(slot.GetStartOffset())), i_top + i_slotTop, true});
            // A slot of no length ends where it starts: its box's foot is
            // no time of its own.
            if (opts.eTimeLabels == 0 && !b_skipEnd && i_slotBottom >= 0 && !HasNoLength(slot))
                v_labels.push_back({TimeText(Ticks(slot.GetEndOffset())), i_top + i_slotBottom, false});
        }
    }
    // Labels are put in order down the page; at the same height, a start comes before an end.
    std::sort(v_labels.begin(), v_labels.end(), [](const Label& a, const Label& b) {
        return a.iY != b.iY ? a.iY < b.iY : a.bStart > b.bStart;
    });
    SelectFont(dc, kLabelFont, true);
    const int i_height = static_cast<int>(dc.LineHeight());
    const Column& owner = lay.Columns[static_cast<std::size_t>(i_owner)];
    // Labels are right-aligned so they end padding and a grid line to the left of the owner
    // column.
    const int i_right = lay.rcDraw.left + owner.iX - lay.iPadding - lay.iGrid;
    std::vector<Label> v_kept;
    for (const Label& label : v_labels) {
        const int i_labelTop = label.iY - i_height / 2;
        // A label that would stick out of the drawing area or this band is dropped.
        if (i_labelTop < lay.rcDraw.top || i_labelTop + i_height > std::min<int>(lay.rcDraw.bottom, i_bandBottom))
            continue;
        if (!v_kept.empty()) {
            Label& above = v_kept.back();
            // The same text at the same height, coming from another column of the group, is
            // printed once.
            if (above.iY == label.iY && above.sText == label.sText)
                continue;
            // A label overlapping the kept label above it is dropped, except that a start replaces
            // an end it overlaps.
            if (i_labelTop < above.iY - i_height / 2 + i_height) {
                if (label.bStart && !above.bStart)
                    above = label;
                continue;
            }
        }
        v_kept.push_back(label);
    }
    for (const Label& label : v_kept) {
        const int i_labelTop = label.iY - i_height / 2;
        dc.DrawText(label.sText,
                    ZelRect{i_right - lay.iLabelColumnWidth, i_labelTop, i_right, i_labelTop + i_height},
                    DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
}

void TTPrint::PrintCells(IPrintCanvas& dc, const Column& col, int i_vert, int i_top, int i_bandBottom)
{
    const Layout& lay = *pLayout;
    const bool b_combs = UsesCombinations();
    const int i_x = lay.rcDraw.left + col.iX;
    const int i_inner = lay.iColumnWidth - 2 * lay.iPadding - lay.iGrid;
    SelectFont(dc, kCellFont);
    const int i_line = static_cast<int>(dc.LineHeight());
    for (std::size_t i = 0; i < col.Slots.size(); ++i) {
        const Timeslot& slot = *col.Slots[i];
        // A combination run: from its first slot to its last.
        std::size_t n_run = 1;
        // A combination run is consecutive slots of the column with one found combination and no
        // gap, each slot starting where the one before it ends.
        int i_comb = -1;
        if (b_combs && slot.GetCombinationKey() >= 0)
            i_comb = pDoc->GetCombinations().FindByKey(slot.GetCombinationKey());
        if (i_comb >= 0) {
            while (i + n_run < col.Slots.size()
                   && col.Slots[i + n_run]->GetCombinationKey() == slot.GetCombinationKey()
                   && col.Slots[i + n_run]->GetStartOffset() == col.Slots[i + n_run - 1]->GetEndOffset())
                ++n_run;
        }
        const Timeslot& last = *col.Slots[i + n_run - 1];
        int i_page = 0, i_slotTop = 0, i_slotBottom = 0;
        // A slot starting on another vertical page is not drawn here, and neither is the rest of
        // its run.
        if (!SlotSpan(col, slot, i_page, i_slotTop, i_slotBottom) || i_page != i_vert) {
            i += n_run - 1;
            continue;
        }
        // A run's box reaches the foot of its last slot, or the band's foot when that slot is not
        // on this page.
        if (n_run > 1) {
            int i_lastPage = 0, i_lastTop = 0;
            if (!SlotSpan(col, last, i_lastPage, i_lastTop, i_slotBottom) || i_lastPage != i_vert)
                i_slotBottom = -1;
        }
        const int i_boxTop = i_top + i_slotTop;
        const bool b_noLength = n_run == 1 && HasNoLength(slot);
        // An end not on the page runs the box to the band's foot. A slot of no length, one row
        // high, is cut at the band's foot. Other slots end at their end time.
        const int i_boxBottom = i_slotBottom < 0 ? i_bandBottom
                                : b_noLength     ? std::min(i_top + i_slotBottom, i_bandBottom)
                                                 : i_top + i_slotBottom;
        // A box that would fall below the drawing area or start above the band is skipped,
        // together with its run.
        if (i_boxBottom > lay.rcDraw.bottom || i_boxTop < i_top) {
            i += n_run - 1;
            continue;
        }
        // A slot of no length and a slot its box crosses (one that starts
        // at its time or holds it) share the column, the slot of no length
        // on the right, so that neither is printed over the other.
        int i_cellX = i_x, i_cellWidth = lay.iColumnWidth;
        // The first slot of the other kind whose box overlaps this one halves the cell. The same
        // test made from the other slot's side gives that slot the left half.
        for (const Timeslot* p_other : col.Slots) {
            int i_otherPage = 0, i_otherTop = 0, i_otherBottom = 0;
            if (HasNoLength(*p_other) == b_noLength || !SlotSpan(col, *p_other, i_otherPage, i_otherTop, i_otherBottom)
                || i_otherPage != i_vert)
                continue;
            const int i_otherBoxBottom = i_otherBottom < 0 ? i_bandBottom : i_top + i_otherBottom;
            if (i_top + i_otherTop < i_boxBottom && i_boxTop < i_otherBoxBottom) {
                i_cellWidth = lay.iColumnWidth / 2;
                if (b_noLength)
                    i_cellX += lay.iColumnWidth - i_cellWidth;
                break;
            }
        }
        const ZelRect rc_box{i_cellX, i_boxTop, i_cellX + i_cellWidth, i_boxBottom};
        Rect(dc, rc_box);
        const ZelRect rc_text{i_cellX + lay.iPadding + lay.iGrid / 2, i_boxTop + lay.iGrid / 2,
                              i_cellX + i_cellWidth - lay.iPadding - lay.iGrid / 2, i_boxBottom - lay.iGrid / 2};
        if (n_run > 1) {
            const std::string s_name = pDoc->GetCombinations()[i_comb].GetName();
            // The combination's name takes the first line, centred. Each slot's group follows one
            // line height lower, left-aligned, until the box's foot.
            int i_y = i_boxTop + lay.iPadding;
            dc.DrawText(s_name, ZelRect{rc_text.left, i_y, rc_text.right, i_y + i_line},
                        DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
            for (std::size_t k = 0; k < n_run; ++k) {
                i_y += lay.iLineHeight;
                if (i_y >= i_boxBottom)
                    break;
                const Group* p_group = PlacedGroup(*col.Slots[i + k]);
                dc.DrawText(p_group != nullptr ? p_group->GetName() : std::string(),
                            ZelRect{rc_text.left, i_y, rc_text.right, std::min(i_y + i_line, i_boxBottom)},
                            DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            }
            i += n_run - 1;
            continue;
        }
        int n_lines = 0;
        // A halved cell wraps its text at the inner width less the half of the column it lost.
        const std::string s_text =
            WrappedCellText(dc, slot, i_inner - (lay.iColumnWidth - i_cellWidth), n_lines);
        const int i_textHeight = n_lines * i_line;
        // The text is centred in height within the box, and cut off at the box's foot when it is
        // taller.
        const int i_textTop = rc_text.top + std::max(0, (rc_text.Height() - i_textHeight) / 2);
        dc.DrawText(s_text, ZelRect{rc_text.left, i_textTop, rc_text.right, std::min<int>(rc_text.bottom, i_textTop + i_textHeight)},
                    DT_LEFT | DT_TOP | DT_NOPREFIX);
    }
}

// ---------------------------------------------------------------- the job

BOOL TTPrintJob::CanPrint(const EventDoc* p_doc)
{
    // A job can print only with venues, groups, days and timeslots, and an event name. A single
    // item needs only a timetable, venues, and days and timeslots.
    return p_doc != nullptr && p_doc->GetVenues().GetNumVenues() > 0 && p_doc->GetGroups().GetNumGroups() > 0
           && p_doc->HasDaysAndTimeslots() && !p_doc->GetEventName().empty();
}

void TTPrintJob::ApplyOptions(EventDoc& doc, const PrintOptions& options)
{
    // The document is marked modified only when the options differ; the options are assigned
    // either way.
    if (!(options == doc.GetPrintOptions()))
        doc.SetModifiedFlag(true);
    doc.GetPrintOptions() = options;
}

void TTPrintJob::BuildItems(ITTPrintRows* p_rows)
{
    // Items are rebuilt from scratch and the page counts are dropped, so CountPages must run again
    // before printing.
    Clear();
    const Timetable* p_tt = pDoc != nullptr ? pDoc->GetTimetable() : nullptr;
    if (p_tt == nullptr || pDoc->GetVenues().GetNumVenues() == 0 || !pDoc->HasDaysAndTimeslots())
        return;
    const PrintOptions& opts = pDoc->GetPrintOptions();
    switch (opts.ePrintBy) {
    case PrintOptions::eDays:
        // Day items need no row source: every day of the timetable gets one item, titled with the
        // day's name.
        for (int d = 0; d < p_tt->GetNumDays(); ++d)
            AddItem(std::make_unique<TTPrint>(pDoc, p_tt->GetDay(d).GetName(), d));
        return;
    case PrintOptions::eGroups:
    case PrintOptions::eVenues:
    case PrintOptions::eParts: {
        // Groups, venues and participants print for the rows the row source returns for the option
        // and bPrintAll; without a row source there are no items.
        if (p_rows == nullptr)
            return;
        // The merged definitions are computed once and copied into each item as its axis.
        const Day::SlotArray a_merged = TTPrint::MergedSlotDefs(*p_tt);
        for (int i_item : p_rows->GetRowItems(opts.ePrintBy, opts.bPrintAll)) {
            ZEL_ASSERT(i_item >= 0);
            std::string s_name;
            // An index past the end of its list is skipped, so there can be fewer items than rows.
            if (opts.ePrintBy == PrintOptions::eGroups && i_item < pDoc->GetGroups().GetNumGroups())
                s_name = pDoc->GetGroups()[i_item].GetName();
            else if (opts.ePrintBy == PrintOptions::eVenues && i_item < pDoc->GetVenues().GetNumVenues())
                s_name = pDoc->GetVenues()[i_item].GetName();
            else if (opts.ePrintBy == PrintOptions::eParts && i_item < pDoc->GetParticipants().GetNumParticipants())
                s_name = pDoc->GetParticipants()[i_item].GetFullName();
            else
                continue;
            AddItem(std::make_unique<TTPrint>(pDoc, s_name, i_item, a_merged));
        }
        return;
    }
    default: ZEL_ASSERT(FALSE); return;
    }
}

void TTPrintJob::AddItem(std::unique_ptr<TTPrint> p_item) { Items.push_back(std::move(p_item)); }

int TTPrintJob::CountPages(IPrintCanvas& dc, const std::function<bool(int n_counted)>& f_going)
{
    nPages = 0;
    PageSizes.clear();
    for (auto& p_item : Items) {
        // Each item's layout is built to count its pages and then freed, so counting holds one
        // layout at a time.
        PageDim dim;
        p_item->GetPageCounts(dc, dim.nAcross, dim.nDown);
        PageSizes.push_back(dim);
        nPages += dim.nAcross * dim.nDown;
        p_item->FreeLayout();
        // f_going is told how many items have been counted so far; a false answer stops counting
        // and leaves zero pages.
        if (f_going && !f_going(static_cast<int>(PageSizes.size()))) {
            PageSizes.clear();
            nPages = 0;
            break;
        }
    }
    iCurrent = 0;
    // The printed time is fixed when pages are counted, so every page of the job shows the same
    // time.
    dtPrinted = CHighTime::GetPresentTime();
    return nPages;
}

// Job pages count from 1. Example: with items of 2 and 3 pages, page 3 is item 1's page 0 and page
// 5 is its page 2, while pages 0 and 6 are not found.
BOOL TTPrintJob::FindPage(int i_page, int& i_item, int& i_itemPage) const
{
    int n_before = 0;
    for (std::size_t i = 0; i < PageSizes.size(); ++i) {
        const int n = PageSizes[i].nAcross * PageSizes[i].nDown;
        if (i_page <= n_before + n && i_page > n_before) {
            i_item = static_cast<int>(i);
            i_itemPage = i_page - n_before - 1;
            return TRUE;
        }
        n_before += n;
    }
    return FALSE;
}

BOOL TTPrintJob::PrintPage(IPrintCanvas& dc, int i_page)
{
    const Timetable* p_tt = pDoc != nullptr ? pDoc->GetTimetable() : nullptr;
    if (p_tt == nullptr || Items.empty())
        return FALSE;
    int i_item = 0, i_itemPage = 0;
    if (!FindPage(i_page, i_item, i_itemPage))
        return FALSE;
    ZEL_ASSERT(iCurrent < static_cast<int>(Items.size()));
    // Moving to another item frees the previous item's layout; the new item builds its own layout
    // on its first page.
    if (i_item != iCurrent) {
        Items[static_cast<std::size_t>(iCurrent)]->FreeLayout();
        iCurrent = i_item;
    }
    // The item gets its own page index for the layout, the job's page number and total for the
    // footer, and the timetable's creation date as the generated time.
    return Items[static_cast<std::size_t>(i_item)]->PrintPage(dc, i_itemPage, i_page, nPages, dtPrinted,
                                                              p_tt->GetCreationDate());
}

void TTPrintJob::Clear()
{
    // Resetting iCurrent to 0 matches an empty job, so the next PrintPage starts from the first
    // item.
    Items.clear();
    PageSizes.clear();
    nPages = 0;
    iCurrent = 0;
}
