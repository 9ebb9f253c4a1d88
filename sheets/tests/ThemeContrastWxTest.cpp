// The program's lists and painted controls under the desktop's theme (ctest
// runs this program under the light, dark, high-contrast and inverse
// high-contrast themes), in the program under a window manager, read back
// from the display as painted: every text stands at least 4.5:1 against
// what it is drawn on, and the timeslot grids' lines 3:1 against the area
// they cross.
//
// The walk is the one users reported: a participant clicked, then a group,
// so that the participant's row stays selected in a pane without the
// focus; then the timetable's day grid with a locked, a plain and a
// selected placement; then the sheets whose lists and grids the program
// paints itself: the group's members, styles and availability, the
// scheduling rules, and Define event's custom days, timeslots and calendar;
// the print options' sample, a page drawn in ink on paper; and the links
// of the About box.
#include "sheets/tests/ProgramRun.h"

#include "framework/ui/WxText.h"
#include "model/PrintOptions.h"
#include "output/ui/PrintTTOptionsDlg.h"
#include "app/InstallSheets.h"
#include "sheets/AvailPages.h"
#include "sheets/DayPages.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/GroupMembPPage.h"
#include "sheets/GroupMembersRules.h"
#include "sheets/GroupPSheet.h"
#include "sheets/GroupStyleFacilityPPage.h"
#include "sheets/SchedulingRulesPSheet.h"
#include "sheets/StyleFacilityRules.h"
#include "sheets/TimeslotsPage.h"
#include "shell/frame/SmallDialogs.h"
#include "shell/frame/StaticLink.h"
#include "shell/timetable/DayGrid.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/ShownContrast.h"
#include "zelkit/controls/ui/ZelMonthCalCtrl.h"
#include "zelkit/controls/ui/ZelTimeslotCtrl.h"

#include <cmath>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <wx/button.h>

using programrun::kWaitMs;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

void Focus(wxWindow& window)
{
    window.SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &window; }, kWaitMs)) << "the focus arrives";
    Pump();
}

void ExpectReadable(const wxImage& image, wxRect rc, const std::string& s_what)
{
    rc.Intersect(wxRect(image.GetSize()));
    ASSERT_TRUE(rc.width >= 20 && rc.height >= 6) << s_what << " shows";
    const ShownContrast shown = ContrastIn(image, rc);
    EXPECT_GE(shown.dRatio, dZelTextContrast) << s_what << " under " << ThemeName() << ": " << shown.Describe();
}

// The text of a row's cell, clear of the focus frame around the row.
wxRect CellText(ZelListCtrl& list, int i_row, int i_col)
{
    const wxRect rc_row = list.GetRowRect(i_row);
    int i_left = rc_row.x;
    std::vector<int> v_order;
    list.GetColumnOrderArray(v_order);
    for (int i : v_order) {
        if (i == i_col)
            break;
        i_left += list.GetColumnWidth(i);
    }
    return wxRect(i_left + 3, rc_row.y + 2, list.GetColumnWidth(i_col) - 6, rc_row.height - 4);
}

// A list's selected row and a row that is not selected, with the list as
// it is now (with or without the focus).
void ExpectRowsReadable(ZelListCtrl& list, int i_selected, int i_plain, int i_col, const std::string& s_what)
{
    ASSERT_TRUE(list.GetItemState(i_selected, LVIS_SELECTED)) << s_what;
    const wxImage image = Painted(list);
    ASSERT_TRUE(image.IsOk());
    const std::string s_focus = wxWindow::FindFocus() == &list ? " with the focus" : " without the focus";
    ExpectReadable(image, CellText(list, i_selected, i_col), s_what + ", the selected row" + s_focus);
    ExpectReadable(image, CellText(list, i_plain, i_col), s_what + ", a row not selected" + s_focus);
}

// The start time of a slot of an editing grid, inside its raised edges.
wxRect SlotTop(ZelTimeslotCtrl& grid, int i_day, int i_set, int i_slot)
{
    CRect rc;
    grid.GetGrid().GetSlotRect(i_day, i_set, i_slot, rc);
    return wxRect(rc.left + 3, rc.top + 3, rc.Width() - 6, rc.Height() / 4 - 6);
}

// A grid's divider where it crosses a header row, against that row's
// colour beside it: between day 0's first two sets in the row of the sets'
// names, or after day 0 in the row of the day names.
void ExpectDividerShows(ZelTimeslotCtrl& grid, const wxImage& image, const std::string& s_what)
{
    ZelTimeslotGrid& core = grid.GetGrid();
    CRect rc;
    int y = 0;
    if (core.GetNumSets(0) > 1) {
        ASSERT_TRUE(core.SetToRect(0, 0, rc));
        y = core.GetSetRowRect().CenterPoint().y;
    } else {
        ASSERT_TRUE(core.DayToRect(0, rc));
        y = core.GetDayRowRect().CenterPoint().y;
    }
    ASSERT_TRUE(wxRect(image.GetSize()).Contains(wxPoint(rc.right, y))) << s_what << " shows";
    const COLORREF c_line = PixelAt(image, rc.right, y);
    const COLORREF c_area = PixelAt(image, rc.right - 4, y);
    EXPECT_GE(ZelContrastRatio(c_line, c_area), dZelLineContrast)
        << s_what << " under " << ThemeName() << ": " << ShownContrast::Hex(c_line) << " on "
        << ShownContrast::Hex(c_area);
}

// How far apart two colours lie by their channels: the selection of a
// high-contrast theme may be as dark as its window, but blue.
int ColourDistance(COLORREF c_1, COLORREF c_2)
{
    const auto d = [](int a, int b) { return (a - b) * (a - b); };
    return static_cast<int>(std::sqrt(d(ZelGetRValue(c_1), ZelGetRValue(c_2)) + d(ZelGetGValue(c_1), ZelGetGValue(c_2))
                                      + d(ZelGetBValue(c_1), ZelGetBValue(c_2))));
}

class ThemeContrastWxTest : public programrun::ProgramRunTest {
protected:
    ThemeContrastWxTest() : ProgramRunTest("rvx-themecontrast", programrun::Panes::eListsAndTimetable) {}
    void SetUp() override
    {
        {
            testevent::EventBuilder event;
            event.Name("Music camp")
                .Days({"Sat", "Sun"})
                .Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"})
                .TwentyFourHour()
                .Style("Choir")
                .Style("Brass")
                .Facility("Piano")
                .Facility("Stage")
                .Venue("Hall", {"Choir"}, {"Piano"})
                .Venue("Annex")
                .Participant("Amy Hart")
                .Participant("Ben Cole")
                .Participant("Cal Dunn")
                .Group("Choir A")
                .Group("Brass")
                .Group("Trio")
                .Member("Choir A", "Amy Hart")
                .Member("Choir A", "Ben Cole")
                .Member("Brass", "Cal Dunn")
                .GroupUnavailable("Choir A", 1, "09:00-10:00")
                .Timetable()
                .Place(0, "Hall", "10:00", "Choir A", true)
                .Place(0, "Annex", "09:00", "Brass", false)
                .Place(0, "Hall", "11:00", "Trio", false)
                .VenueRule("Annex", SchedRule::e_selected_styles, {"Sat 10:00-11:00", "Sun 10:00-11:00"},
                           [&event](VenueRule& rule) { rule.GetStyles().Add(event.StyleKey("Brass")); })
                .VenueRule("Hall", SchedRule::e_selected_styles, {"Sun 11:00-12:00"},
                           [&event](VenueRule& rule) { rule.GetStyles().Add(event.StyleKey("Choir")); });
            EventDoc& doc = event.Doc();
            testevent::GiveEveryField(event.GetGroup("Choir A"), testevent::KeysInReverseNameOrder(doc.GetStyles()),
                                      testevent::KeysInReverseNameOrder(doc.GetFacilities()));
            ASSERT_TRUE(doc.OnSaveDocument((fsFolder / "camp.eve").string()));
        }
        ASSERT_NO_FATAL_FAILURE(StartProgram("camp.eve"));
    }

    DayGrid& Grid() { return *dynamic_cast<CRotavexView*>(Frame().GetPaneView(1, 1))->GetDayGrid(); }

    // The item's row, selected alone as a click selects it.
    static int SelectRow(ItemListView& view, LONG l_key)
    {
        const int i_row = view.GetList().FindItemData(l_key);
        SelectOnly(view, l_key);
        return i_row;
    }
    LONG GroupKey(const char* p_name) { return Doc().GetGroups().GetAt(Doc().GetGroups().FindByName(p_name)).GetKey(); }
    LONG ParticipantKey(const char* p_name)
    {
        return Doc().GetParticipants().GetAt(Doc().GetParticipants().FindByName(p_name)).GetKey();
    }
    // The set of the venue in the day grid.
    int SetOf(const char* p_venue) { return Doc().GetVenues().FindByName(p_venue); }
};

// Ben Cole clicked, then Choir A: each pane's selected row reads, the one
// with the focus in the selection's colours, the other in the grey of a
// selection without the focus; and the other way round.
TEST_F(ThemeContrastWxTest, ASelectedRowReadsInThePaneWithAndWithoutTheFocus)
{
    const int i_ben = SelectRow(*Participants(), ParticipantKey("Ben Cole"));
    const int i_choir = SelectRow(*Groups(), GroupKey("Choir A"));
    ASSERT_GE(i_ben, 0);
    ASSERT_GE(i_choir, 0);
    ZelListCtrl& people = *Participants()->GetListCtrl();
    ZelListCtrl& groups = *Groups()->GetListCtrl();
    const int i_otherPerson = i_ben == 0 ? 1 : 0;
    const int i_otherGroup = i_choir == 0 ? 1 : 0;
    for (ZelListCtrl* p_focus : {&groups, &people}) {
        ASSERT_NO_FATAL_FAILURE(Focus(*p_focus));
        ShowAWhile(p_focus == &groups ? "groups focused" : "participants focused");
        ExpectRowsReadable(people, i_ben, i_otherPerson, 0, "the participants");
        ExpectRowsReadable(groups, i_choir, i_otherGroup, 0, "the groups");
    }
}

// The day grid: the locked placement, a plain one and a selected one each
// read on their colours, and the dividers between the venues show.
TEST_F(ThemeContrastWxTest, TheDayGridsPlacementsReadAndItsLinesShow)
{
    DayGrid& grid = Grid();
    DayGridCore& core = grid.GetCore();
    const int i_hall = SetOf("Hall");
    const int i_annex = SetOf("Annex");
    ASSERT_GE(i_hall, 0);
    ASSERT_GE(i_annex, 0);
    core.UnselectAll();
    core.Select(0, i_annex, 0, FALSE, FALSE);
    ASSERT_NO_FATAL_FAILURE(Focus(grid));
    ShowAWhile("day grid");
    const wxImage image = Painted(grid);
    ASSERT_TRUE(image.IsOk());
    struct SlotCase {
        const char* pWhat;
        int iSet;
        int iSlot;
    };
    const SlotCase a_slots[] = {
        {"the locked placement", i_hall, 1},
        {"a plain placement", i_hall, 2},
        {"the selected placement", i_annex, 0},
    };
    for (const SlotCase& c : a_slots) {
        CRect rc;
        core.GetSlotRect(0, c.iSet, c.iSlot, rc);
        // The group's name below the lock's icon, or beside it in a low
        // slot; the icon itself is left out.
        constexpr int kIcon = 16 + 4;
        const wxRect rc_text = rc.Height() > 3 * kIcon
                                   ? wxRect(rc.left + 3, rc.top + 3 + kIcon, rc.Width() - 6, rc.Height() - 6 - kIcon)
                                   : wxRect(rc.left + 3 + kIcon, rc.top + 3, rc.Width() - 6 - kIcon, rc.Height() - 6);
        ExpectReadable(image, rc_text, c.pWhat);
    }
    ExpectDividerShows(grid, image, "the day grid's divider");
}

// The group sheet's members and styles (lists that edit in place, which
// keep the selection's colours without the focus too) and its
// availability grid, whose unavailable times are red.
TEST_F(ThemeContrastWxTest, TheGroupSheetsListsAndAvailabilityRead)
{
    SelectOnly(*Groups(), GroupKey("Choir A"));
    RunSheet<GroupPSheet>(
        [this] { Groups()->ChangeSelected(); },
        [](GroupPSheet& sheet) {
            wxWindow* p_ok = sheet.FindWindow(wxID_OK);
            ASSERT_NE(p_ok, nullptr);

            GroupMembPPage& members = *sheet.GetMembersPage();
            ASSERT_TRUE(ShowPage(sheet, &members));
            ZelEditListCtrl& member_list = members.GetMembersList();
            ASSERT_GE(member_list.GetItemCount(), 2);
            member_list.UnselectAll();
            member_list.SelectItem(1);
            for (wxWindow* p_focus : {static_cast<wxWindow*>(&member_list), p_ok}) {
                ASSERT_NO_FATAL_FAILURE(Focus(*p_focus));
                ShowAWhile("members");
                ExpectRowsReadable(member_list, 1, 0, GroupMembersRules::e_col_name, "the members");
            }

            GroupStyleFacilityPPage& styles = *sheet.GetStyleFacilityPage();
            ASSERT_TRUE(ShowPage(sheet, &styles));
            ZelEditListCtrl& style_list = styles.GetList(StyleFacilityRules::e_styles);
            ASSERT_GE(style_list.GetItemCount(), 2);
            style_list.UnselectAll();
            style_list.SelectItem(0);
            for (wxWindow* p_focus : {static_cast<wxWindow*>(&style_list), p_ok}) {
                ASSERT_NO_FATAL_FAILURE(Focus(*p_focus));
                ExpectRowsReadable(style_list, 0, 1, 1, "the styles");
            }

            GroupAvailPPage& avail = *sheet.GetAvailPage();
            ASSERT_TRUE(ShowPage(sheet, &avail));
            ZelTimeslotCtrl& avail_grid = *avail.GetPanel().GetGrid();
            ASSERT_GE(avail_grid.GetGrid().GetTimeslotList(1, 0).GetCount(), 1) << "Sunday 09:00 is unavailable";
            ShowAWhile("availability");
            const wxImage image = Painted(avail_grid);
            ASSERT_TRUE(image.IsOk());
            ExpectReadable(image, SlotTop(avail_grid, 1, 0, 0), "an unavailable time");
            PressInLoop(sheet, wxID_CANCEL);
        });
}

// The scheduling rules: the selected rule's times shown in the selection's
// colours in the grid, and the rules list's selected row.
TEST_F(ThemeContrastWxTest, TheRulesListAndTheRulesTimesRead)
{
    RunSheet<SchedulingRulesPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
        [](SchedulingRulesPSheet& sheet) {
            VenueRulesPPage& venues = sheet.GetVenuePage();
            ASSERT_TRUE(ShowPage(sheet, &venues));
            EditListCtrl& list = venues.GetList();
            ASSERT_EQ(list.GetItemCount(), 2);
            list.UnselectAll();
            list.SelectItem(0);
            list.SetFocusItem(0);
            Pump();
            ZelTimeslotCtrl& grid = venues.GetGrid();
            for (wxWindow* p_focus : {static_cast<wxWindow*>(&list), static_cast<wxWindow*>(&grid)}) {
                ASSERT_NO_FATAL_FAILURE(Focus(*p_focus));
                ShowAWhile("rules");
                ExpectRowsReadable(list, 0, 1, 2, "the rules");
            }
            // The Annex rule's times, 10:00 on both days, selected: the
            // grid shows the rule's venue, and no times in its slots; the
            // selected slots stand apart from the others by their colour.
            ZelTimeslotGrid& core = grid.GetGrid();
            int n_selected = 0;
            const wxImage image = Painted(grid);
            ASSERT_TRUE(image.IsOk());
            const COLORREF c_plain = ContrastIn(image, SlotTop(grid, 0, 0, 0)).cBack;
            for (int d = 0; d < 2; ++d)
                for (int i = 0; i < core.GetTimeslotList(d, 0).GetCount(); ++i) {
                    if (!core.GetTimeslotList(d, 0)[i].IsSelected())
                        continue;
                    ++n_selected;
                    const COLORREF c_selected = ContrastIn(image, SlotTop(grid, d, 0, i)).cBack;
                    EXPECT_GE(ColourDistance(c_selected, c_plain), 60)
                        << "a selected time stands apart: " << ShownContrast::Hex(c_selected) << " beside "
                        << ShownContrast::Hex(c_plain);
                }
            EXPECT_EQ(n_selected, 2) << "the rule's times are selected";
            PressInLoop(sheet, wxID_CANCEL);
        });
}

// Define event: the custom days' list, the timeslots grid (its slots'
// times, its dividers, the frame of a selected slot) and the calendar.
TEST_F(ThemeContrastWxTest, DefineEventsDaysTimeslotsAndCalendarRead)
{
    RunSheet<DefineEventPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_DEFINE_EVENT); },
        [](DefineEventPSheet& sheet) {
            Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
            CustomDaysPPage* p_days = sheet.GetFirstPage().GetCustomPage();
            ASSERT_NE(p_days, nullptr);
            ASSERT_EQ(sheet.GetActivePage(), p_days);
            ZelEditListCtrl& day_list = *p_days->GetList();
            day_list.UnselectAll();
            day_list.SelectItem(1);
            ASSERT_NO_FATAL_FAILURE(Focus(day_list));
            ExpectRowsReadable(day_list, 1, 0, 1, "the custom days");

            Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
            auto* p_slots = dynamic_cast<TimeslotsPPage*>(sheet.GetActivePage());
            ASSERT_NE(p_slots, nullptr);
            ZelTimeslotCtrl& grid = *p_slots->GetGrid();
            ZelTimeslotGrid& core = grid.GetGrid();
            ASSERT_GE(core.GetTimeslotList(0, 0).GetCount(), 2);
            core.UnselectAll();
            core.Select(0, 0, 1, FALSE, FALSE);
            ASSERT_NO_FATAL_FAILURE(Focus(grid));
            ShowAWhile("timeslots");
            const wxImage image = Painted(grid);
            ASSERT_TRUE(image.IsOk());
            ExpectReadable(image, SlotTop(grid, 0, 0, 0), "a timeslot's time");
            // The selected slot's frame, on the left of its top part,
            // against the slot's own colour.
            CRect rc_sel;
            core.GetSlotRect(0, 0, 1, rc_sel);
            const ShownContrast frame =
                ContrastIn(image, wxRect(rc_sel.left, rc_sel.top + 4, 10, rc_sel.Height() / 4 - 6));
            EXPECT_GE(frame.dRatio, dZelLineContrast) << "the selected slot's frame under " << ThemeName() << ": "
                                                      << frame.Describe();
            ExpectDividerShows(grid, image, "the timeslots' divider");
            PressInLoop(sheet, wxID_CANCEL);
        });

    // The same wizard on calendar dates: the month calendar's selected
    // days.
    RunSheet<DefineEventPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_DEFINE_EVENT); },
        [](DefineEventPSheet& sheet) {
            Choose(sheet, IDC_KIND_CALENDAR);
            Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
            CalendarDaysPPage* p_page = sheet.GetFirstPage().GetCalendarPage();
            ASSERT_NE(p_page, nullptr);
            ASSERT_EQ(sheet.GetActivePage(), p_page);
            ZelMonthCalCtrl& cal_ctrl = *p_page->GetCalendar();
            ZelMonthCal& cal = cal_ctrl.GetCal();
            ZelArrayWithFind<ZelOleDateTime> a_dates;
            a_dates.Add(ZelOleDateTime(2024, 7, 6, 0, 0, 0));
            cal.SetNumSelections(7);
            cal.GotoADate(ZelOleDateTime(2024, 7, 6, 0, 0, 0));
            cal.SetSelectedDates(a_dates);
            for (wxWindow* p_focus : {static_cast<wxWindow*>(&cal_ctrl), sheet.FindWindow(wxID_CANCEL)}) {
                ASSERT_NE(p_focus, nullptr);
                ASSERT_NO_FATAL_FAILURE(Focus(*p_focus));
                ShowAWhile("calendar");
                const wxImage image = Painted(cal_ctrl);
                ASSERT_TRUE(image.IsOk());
                const CRect rc = cal.FindDate(ZelOleDateTime(2024, 7, 6, 0, 0, 0));
                ExpectReadable(image,
                               wxRect(rc.left + rc.Width() / 4, rc.top + rc.Height() / 5, rc.Width() / 2,
                                      rc.Height() * 3 / 5),
                               "a selected day");
            }
            PressInLoop(sheet, wxID_CANCEL);
        });
}

// The print options' sample shows the page as it will print, dark ink on
// white paper, whatever the theme's window colours.
TEST_F(ThemeContrastWxTest, ThePrintOptionsSampleReadsAsAPage)
{
    PrintOptions options;
    PrintTTOptionsDlg dlg(&Frame(), options, 2, 2, 3);
    dlg.Show();
    ASSERT_NO_FATAL_FAILURE(MakeActive(dlg));
    ShowAWhile("print sample");
    wxWindow& sample = *dlg.GetSample();
    const wxImage image = Painted(sample);
    ASSERT_TRUE(image.IsOk());
    const ShownContrast shown = ContrastIn(image, wxRect(image.GetSize()).Deflate(2));
    EXPECT_EQ(shown.cBack, ZelRGB(255, 255, 255)) << "the paper";
    EXPECT_GE(shown.dRatio, dZelTextContrast) << "the sample under " << ThemeName() << ": " << shown.Describe();
}

// The About box's links, blue before they are opened and purple after,
// read on the dialog.
TEST_F(ThemeContrastWxTest, TheAboutBoxsLinksRead)
{
    CAboutDlg dlg(&Frame());
    dlg.Show();
    ASSERT_NO_FATAL_FAILURE(MakeActive(dlg));
    ShowAWhile("about");
    for (CStaticLink* p_link : {dlg.GetEmailLink(), dlg.GetWebLink()}) {
        ASSERT_NE(p_link, nullptr);
        const wxImage image = Painted(*p_link);
        ASSERT_TRUE(image.IsOk());
        ExpectReadable(image, wxRect(image.GetSize()), FromWx(p_link->GetLabel()).value_or("a link"));
        const wxColour col = p_link->GetForegroundColour();
        EXPECT_GT(col.Blue(), col.Green()) << "still a link's colour";
    }
}

} // namespace
