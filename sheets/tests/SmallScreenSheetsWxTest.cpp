// Every resizable sheet and wizard on a small screen with large text, in the
// program under a window manager: ctest runs this on a 1024 x 600 screen
// with the desktop's text 1.5 times larger, where the sheets are larger than
// the screen. Each sheet opens inside the screen's work area, its buttons
// on screen, and every control of every page can be reached: the page
// scrolls to it (as its scroll bars do), and a control that takes the focus
// is scrolled into view when it gets it (as Tab does). Each also keeps its
// buttons inside its window when it opens after the timetable's print
// preview.
//
// With ROTAVEX_SHOW_SECONDS set, each page stays on screen that long as it
// is first shown, for screenshots (ROTAVEX_SHOW_ONLY names one sheet:
// "group", "venue", "participant", "preferences", "scheduling rules",
// "Define event", "import").
#include "sheets/tests/ProgramSheets.h"

#include "output/ui/PrintTTOptionsDlg.h"
#include "shell/timetable/TimetablePrintout.h"

#include <sstream>
#include <wx/button.h>
#include <wx/prntbase.h>
#include <wx/stattext.h>

namespace {

using namespace programsheets;

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

wxRect ClientOnScreen(const wxWindow& wnd) { return wxRect(wnd.ClientToScreen(wxPoint(0, 0)), wnd.GetClientSize()); }

std::string Describe(const wxWindow& control)
{
    std::ostringstream s_out;
    s_out << wxString(control.GetClassInfo()->GetClassName()).utf8_string() << " " << control.GetId();
    const wxString s_label = control.GetLabel();
    if (!s_label.empty())
        s_out << " \"" << s_label.utf8_string().substr(0, 40) << "\"";
    return s_out.str();
}

// The control shows on the page as far as the page's visible area allows
// (whole, or as much of it as the visible area holds), give or take one
// step of the page's scrolling.
void ExpectInView(const ZelSizingPropPage& page, const wxWindow& control, const wxRect& rc_work, const char* p_how)
{
    int i_xUnit = 0;
    int i_yUnit = 0;
    page.GetScrollPixelsPerUnit(&i_xUnit, &i_yUnit);
    const wxRect rc_visible = ClientOnScreen(page).Intersect(rc_work);
    wxRect rc_control = control.GetScreenRect();
    // A label shows when its text shows, whatever room it was given.
    if (dynamic_cast<const wxStaticText*>(&control) != nullptr)
        rc_control.width = std::min(rc_control.width, control.GetBestSize().x);
    const wxRect rc_shown = rc_control.Intersect(rc_visible);
    EXPECT_GE(rc_shown.width, std::min(rc_control.width, rc_visible.width - i_xUnit))
        << Describe(control) << " " << p_how << ": at x " << rc_control.x << ", " << rc_control.width
        << " wide, the page shows x " << rc_visible.x << " to " << rc_visible.GetRight();
    EXPECT_GE(rc_shown.height, std::min(rc_control.height, rc_visible.height - i_yUnit))
        << Describe(control) << " " << p_how << ": at y " << rc_control.y << ", " << rc_control.height
        << " high, the page shows y " << rc_visible.y << " to " << rc_visible.GetBottom();
}

class SmallScreenSheetsWxTest : public ProgramSheetsTest {};

TEST_P(SmallScreenSheetsWxTest, OpensInsideTheScreenWithEveryControlWithinReach)
{
    const Sheet e_sheet = GetParam();
    int n_pages = 0;
    int n_scrolled = 0;
    int n_focused = 0;
    RunSheet(e_sheet, [&](ZelSizingPropSheet& sheet) {
        ASSERT_NO_FATAL_FAILURE(MakeActive(sheet));
        const wxRect rc_work = ZelWorkArea(sheet);
        // The frame comes round the sheet a moment after it shows.
        WaitUntil([&] { return FrameOnScreen(sheet).height > sheet.GetClientSize().y; }, 2000);
        const wxRect rc_frame = FrameOnScreen(sheet);
        EXPECT_TRUE(rc_work.Contains(rc_frame))
            << SheetName(e_sheet) << " at " << rc_frame.x << ", " << rc_frame.y << ", " << rc_frame.width << " x "
            << rc_frame.height << " in the work area " << rc_work.width << " x " << rc_work.height;
        EXPECT_LE(sheet.GetMinSize().x, rc_work.width) << "the sheet may be made as small as the screen";
        EXPECT_LE(sheet.GetMinSize().y, rc_work.height);
        for (wxWindow* p_child : sheet.GetChildren()) {
            if (p_child->IsShown() && dynamic_cast<wxButton*>(p_child) != nullptr) {
                EXPECT_TRUE(rc_work.Contains(p_child->GetScreenRect())) << "the sheet's button " << Describe(*p_child);
                EXPECT_TRUE(ClientOnScreen(sheet).Contains(p_child->GetScreenRect()))
                    << "the sheet's button " << Describe(*p_child) << " at y " << p_child->GetScreenRect().y << ", "
                    << p_child->GetScreenRect().height << " high, in the sheet's window from y "
                    << ClientOnScreen(sheet).y << ", " << ClientOnScreen(sheet).height << " high";
            }
        }
        WalkPages(sheet, [&](int i_page, ZelSizingPropPage& page) {
            ++n_pages;
            SCOPED_TRACE(std::string(SheetName(e_sheet)) + ", page " + std::to_string(i_page) + " \""
                         + page.GetCaption().utf8_string() + "\"");
            ShowAWhile(SheetName(e_sheet));
            EXPECT_TRUE(rc_work.Contains(ClientOnScreen(page))) << "the page lies inside the work area";
            int i_xUnit = 0;
            int i_yUnit = 0;
            page.GetScrollPixelsPerUnit(&i_xUnit, &i_yUnit);
            if (page.GetVirtualSize().y > page.GetClientSize().y || page.GetVirtualSize().x > page.GetClientSize().x)
                ++n_scrolled;
            for (wxWindow* p_child : page.GetChildren()) {
                if (!p_child->IsShown())
                    continue;
                // Scrolled to, as the scroll bars scroll.
                const wxRect rc = p_child->GetRect();
                const wxPoint pt = page.CalcUnscrolledPosition(rc.GetPosition());
                page.Scroll(i_xUnit > 0 ? pt.x / i_xUnit : 0, i_yUnit > 0 ? pt.y / i_yUnit : 0);
                Pump();
                ExpectInView(page, *p_child, rc_work, "scrolled to");
                // Given the focus from the far end of the page, as Tab
                // gives it: a control the page's visible area can hold
                // comes whole into view.
                const wxSize sz_view = page.GetClientSize();
                const bool b_fits = rc.width <= sz_view.x && rc.height <= sz_view.y;
                if (b_fits && p_child->IsEnabled() && p_child->AcceptsFocus()) {
                    sheet.FindWindow(wxID_CANCEL)->SetFocus();
                    const bool b_nearTop = pt.y < page.GetVirtualSize().y / 2;
                    page.Scroll(0, b_nearTop ? 1 << 20 : 0);
                    Pump();
                    p_child->SetFocus();
                    Pump();
                    if (wxWindow::FindFocus() == p_child) {
                        ++n_focused;
                        ExpectInView(page, *p_child, rc_work, "given the focus");
                    }
                }
            }
            page.Scroll(0, 0);
        });
        PressInLoop(sheet, wxID_CANCEL);
    });
    EXPECT_GT(n_pages, 0);
    EXPECT_GT(n_focused, 0) << "some controls took the focus";
    if (e_sheet == Sheet::eGroup || e_sheet == Sheet::eParticipant) {
        EXPECT_GT(n_scrolled, 0) << "at this text size some pages need more room than the screen has";
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SmallScreenSheetsWxTest, ::testing::ValuesIn(aEverySheet), SheetParamName);

// The same after the timetable's print preview was shown and closed: the
// sheet still comes inside the screen with its own buttons inside its
// window. (There the toolkit shrank the sheet inside its own resizing, and
// the controls stayed placed for the opening size: the buttons were cut
// off at the window's lower edge.)
class SheetsAfterPreviewWxTest : public ProgramSheetsTest {
protected:
    SheetsAfterPreviewWxTest() : ProgramSheetsTest(programrun::Panes::eListsAndTimetable) {}
};

TEST_P(SheetsAfterPreviewWxTest, TheSheetsButtonsStayInsideItsWindow)
{
    SetTTOptionsRunner([](PrintTTOptionsDlg&) { return wxID_OK; });
    Frame().RunCommand(ID_PREVIEW_TIMETABLE);
    wxPreviewFrame* p_preview = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (wxWindow* p : wxTopLevelWindows)
                if ((p_preview = dynamic_cast<wxPreviewFrame*>(p)) != nullptr && p_preview->IsShown())
                    return true;
            return false;
        },
        kWaitMs))
        << "the preview opens";
    WaitUntil([&] { return FrameOnScreen(*p_preview).height > p_preview->GetClientSize().y; }, 2000);
    p_preview->Close(true);
    Pump();
    SetTTOptionsRunner({});

    const Sheet e_sheet = GetParam();
    RunSheet(e_sheet, [&](ZelSizingPropSheet& sheet) {
        ASSERT_NO_FATAL_FAILURE(MakeActive(sheet));
        const auto f_outside = [&sheet]() -> wxWindow* {
            for (wxWindow* p_child : sheet.GetChildren()) {
                if (p_child->IsShown() && dynamic_cast<wxButton*>(p_child) != nullptr
                    && !ClientOnScreen(sheet).Contains(p_child->GetScreenRect()))
                    return p_child;
            }
            return nullptr;
        };
        // The frame comes round the sheet a moment after it shows.
        WaitUntil([&] { return FrameOnScreen(sheet).height > sheet.GetClientSize().y && f_outside() == nullptr; },
                  2000);
        const wxRect rc_frame = FrameOnScreen(sheet);
        EXPECT_TRUE(ZelWorkArea(sheet).Contains(rc_frame))
            << SheetName(e_sheet) << " at " << rc_frame.x << ", " << rc_frame.y << ", " << rc_frame.width << " x "
            << rc_frame.height << " in the work area " << ZelWorkArea(sheet).width << " x "
            << ZelWorkArea(sheet).height;
        if (wxWindow* p_button = f_outside()) {
            ADD_FAILURE() << SheetName(e_sheet) << ": the button " << Describe(*p_button) << " at y "
                          << p_button->GetScreenRect().y << ", " << p_button->GetScreenRect().height
                          << " high, lies outside the sheet's window from y " << ClientOnScreen(sheet).y << ", "
                          << ClientOnScreen(sheet).height << " high";
        }
        PressInLoop(sheet, wxID_CANCEL);
    });
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetsAfterPreviewWxTest, ::testing::ValuesIn(aEverySheet), SheetParamName);

} // namespace
