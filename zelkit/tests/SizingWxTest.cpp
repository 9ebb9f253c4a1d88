// Resizable dialogs and sheets in real windows (run under a virtual display).
#include "testsupport/ui/AccessKeys.h"
#include "testsupport/ui/WxTestEnvironment.h"
#include "zelkit/dialogs/ZelProfile.h"
#include "zelkit/dialogs/ui/ZelSizing.h"

#include <cctype>
#include <gtest/gtest.h>
#include <functional>
#include <iterator>
#include <map>
#include <vector>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

// Rectangles and sizes as a failed check shows them.
void PrintTo(const wxRect& rc, std::ostream* p_out)
{
    *p_out << "(" << rc.x << ", " << rc.y << ", " << rc.width << " x " << rc.height << ")";
}
void PrintTo(const wxSize& sz, std::ostream* p_out) { *p_out << sz.x << " x " << sz.y; }
void PrintTo(const wxPoint& pt, std::ostream* p_out) { *p_out << "(" << pt.x << ", " << pt.y << ")"; }

namespace {

const auto* g_env = ::testing::AddGlobalTestEnvironment(new WxTestEnvironment);

class MemoryProfile : public IZelProfile {
public:
    std::map<std::string, int> mValues;
    int GetProfileInt(const std::string& s_section, const std::string& s_entry, int i_default) override
    {
        auto it = mValues.find(s_section + "/" + s_entry);
        return it == mValues.end() ? i_default : it->second;
    }
    bool WriteProfileInt(const std::string& s_section, const std::string& s_entry, int i_value) override
    {
        mValues[s_section + "/" + s_entry] = i_value;
        return true;
    }
};

class ProfileScope {
public:
    ProfileScope() : pOld(ZelSetProfile(&Profile)) {}
    ~ProfileScope() { ZelSetProfile(pOld); }
    MemoryProfile Profile;

private:
    IZelProfile* pOld;
};

// A text box that fills the dialog and a button that stays centred under it
// (i_height dialog units high).
class AnchorDlg : public ZelSizingDialog {
public:
    explicit AnchorDlg(Freedom e_freedom = freedomBoth, int i_height = 100)
        : ZelSizingDialog(nullptr, wxID_ANY, "Anchors", e_freedom)
    {
        SetClientSize(ConvertDialogToPixels(wxSize(200, i_height)));
        pText = new wxTextCtrl(this, 100, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
        PlaceDlgUnits(*pText, 7, 7, 186, i_height - 40);
        pOk = new wxButton(this, 1, "OK");
        PlaceDlgUnits(*pOk, 75, i_height - 20, 50, 14);
    }
    bool OnInitDialog() override
    {
        ZelSizingDialog::OnInitDialog();
        AddSzControl(*pText, modeStretch, modeStretch);
        AddSzControl(*pOk, modeMoveHalf, modeMove);
        return true;
    }
    using ZelSizingDialog::OnInitDialog;

    wxTextCtrl* pText;
    wxButton* pOk;
};

void Resize(wxWindow& wnd, wxSize sz_client)
{
    wnd.SetClientSize(sz_client);
    wxSizeEvent event(wnd.GetSize(), wnd.GetId());
    event.SetEventObject(&wnd);
    wnd.GetEventHandler()->ProcessEvent(event);
}

TEST(SizingWx, DialogOpensWiderKeepsItsAnchorsAndItsMinimum)
{
    AnchorDlg dlg;
    const wxSize sz_open = dlg.GetSize();
    const wxRect rc_text = dlg.pText->GetRect();
    const wxRect rc_ok = dlg.pOk->GetRect();
    dlg.Show();
    ASSERT_TRUE(dlg.IsInitialized()) << "showing the dialog runs its initialisation";
    EXPECT_EQ(dlg.GetMinSize(), sz_open) << "the opening size is the minimum";
    EXPECT_GT(dlg.GetSize().x, sz_open.x) << "the dialog is widened once when it opens";

    const wxSize sz_client = dlg.GetSizingHeader().GetInitClientWidth() > 0
                                 ? wxSize(dlg.GetSizingHeader().GetInitClientWidth(), dlg.GetSizingHeader().GetInitClientHeight())
                                 : wxSize();
    Resize(dlg, sz_client + wxSize(101, 40));
    EXPECT_EQ(dlg.pText->GetRect(), wxRect(rc_text.x, rc_text.y, rc_text.width + 101, rc_text.height + 40));
    EXPECT_EQ(dlg.pOk->GetRect(), wxRect(rc_ok.x + 50, rc_ok.y + 40, rc_ok.width, rc_ok.height))
        << "half of an odd growth truncates";

    Resize(dlg, sz_client - wxSize(30, 30));
    EXPECT_EQ(dlg.pText->GetRect(), rc_text) << "smaller than the opening size lays out as at that size";
    dlg.Destroy();
}

// A dialog taller than the screen opens inside the screen's work area, its
// text box shorter and its button moved up into view, and may be made no
// smaller than that.
TEST(SizingWx, DialogTallerThanTheScreenOpensInsideIt)
{
    AnchorDlg dlg(ZelSizingTypes::freedomBoth, 1000);
    ASSERT_GT(dlg.GetSize().y, ZelWorkArea(dlg).height) << "the dialog is placed for more than the screen has";
    const wxRect rc_text = dlg.pText->GetRect();
    const int i_gap = dlg.pOk->GetRect().y - rc_text.GetBottom();
    dlg.Show();
    const wxRect rc_work = ZelWorkArea(dlg);
    EXPECT_TRUE(rc_work.Contains(dlg.GetScreenRect()));
    EXPECT_LE(dlg.GetMinSize().y, rc_work.height);
    EXPECT_TRUE(wxRect(dlg.GetClientSize()).Contains(dlg.pOk->GetRect())) << "the button is in view";
    EXPECT_LT(dlg.pText->GetSize().y, rc_text.height) << "the text box takes the room there is";
    EXPECT_EQ(dlg.pOk->GetRect().y - dlg.pText->GetRect().GetBottom(), i_gap) << "and keeps its distance to the button";
    dlg.Destroy();
}

TEST(SizingWx, FreedomAcrossKeepsTheHeightFixed)
{
    AnchorDlg dlg(ZelSizingTypes::freedomX);
    const wxSize sz_open = dlg.GetSize();
    dlg.Show();
    EXPECT_EQ(dlg.GetMaxSize().y, sz_open.y);
    EXPECT_EQ(dlg.GetMaxSize().x, -1);
    EXPECT_EQ(dlg.GetSize().y, sz_open.y) << "the height is not stretched";
    dlg.Destroy();
}

TEST(SizingWx, PlacementGoesToTheProfileAndComesBackOnlyWhenComplete)
{
    ProfileScope scope;
    {
        AnchorDlg dlg;
        dlg.Show();
        dlg.SetSize(40, 30, 700, 400);
        ASSERT_TRUE(dlg.StoreWindowPosition("Anchors"));
        dlg.Destroy();
    }
    EXPECT_EQ(scope.Profile.mValues["Anchors/(check)"], 32639);
    EXPECT_EQ(scope.Profile.mValues["Anchors/Right"] - scope.Profile.mValues["Anchors/Left"], 700);
    {
        AnchorDlg dlg;
        dlg.Show();
        ASSERT_TRUE(dlg.RestoreWindowPosition("Anchors"));
        EXPECT_EQ(dlg.GetSize(), wxSize(700, 400));
        scope.Profile.mValues["Anchors/(check)"] = -32640;
        dlg.SetSize(500, 300);
        EXPECT_FALSE(dlg.RestoreWindowPosition("Anchors")) << "an interrupted store is not restored";
        EXPECT_EQ(dlg.GetSize(), wxSize(500, 300));
        dlg.Destroy();
    }
}

// A text box sized from the page's client size as the page initialises,
// and a button placed in dialog units; both follow the page's right edge.
class TextPage : public ZelSizingPropPage {
public:
    TextPage(wxWindow* p_book, const wxString& s_caption) : ZelSizingPropPage(p_book, s_caption)
    {
        pText = new wxTextCtrl(this, 100, s_caption);
        pButton = new wxButton(this, 101, "Go");
        PlaceDlgUnits(*pButton, 100, 30, 40, 14);
    }
    bool OnInitDialog() override
    {
        ZelSizingPropPage::OnInitDialog();
        pText->SetSize(7, 7, GetClientSize().x - 14, 30);
        AddSzXControl(*pText, modeStretch);
        AddSzXControl(*pButton, modeMove);
        return true;
    }
    wxTextCtrl* pText;
    wxButton* pButton;
};

TEST(SizingWx, SheetStretchesItsBookAndMovesItsButtons)
{
    ZelSizingPropSheet sheet(nullptr, "Sheet");
    auto* p_one = new TextPage(sheet.GetBookCtrl(), "One");
    auto* p_two = new TextPage(sheet.GetBookCtrl(), "Two");
    sheet.AddPage(p_one);
    sheet.AddPage(p_two);
    EXPECT_EQ(p_one->GetSheet(), &sheet);
    sheet.Show();
    ASSERT_TRUE(sheet.IsInitialized());
    EXPECT_TRUE(p_one->HasInitialisedPage());
    EXPECT_FALSE(p_two->HasInitialisedPage()) << "a page initialises when it is first shown";
    wxWindow* p_ok = sheet.FindWindow(wxID_OK);
    wxWindow* p_book = sheet.FindWindow(ZelSizingPropSheet::ID_TABCTRL);
    ASSERT_NE(p_ok, nullptr);
    ASSERT_NE(p_book, nullptr);
    EXPECT_TRUE(sheet.FindControl(p_ok));
    const wxRect rc_ok = p_ok->GetRect();
    const wxRect rc_book = p_book->GetRect();
    Resize(sheet, sheet.GetClientSize() + wxSize(60, 20));
    EXPECT_EQ(p_ok->GetPosition(), rc_ok.GetPosition() + wxPoint(60, 20));
    EXPECT_EQ(p_book->GetSize(), rc_book.GetSize() + wxSize(60, 20));

    // Minimising brings the sheet back to the placement it opened with.
    const wxSize sz_opened = sheet.GetMinSize();
    wxIconizeEvent iconize(sheet.GetId(), true);
    iconize.SetEventObject(&sheet);
    sheet.GetEventHandler()->ProcessEvent(iconize);
    EXPECT_EQ(sheet.GetSize(), sz_opened);

    sheet.RemovePage(p_two);
    EXPECT_EQ(p_two->GetSheet(), nullptr);
    EXPECT_EQ(sheet.GetPageCount(), 1);
    p_two->Destroy();
    sheet.Destroy();
}

// Lets the toolkit lay out until the condition holds (two seconds at most).
bool SettlesTo(const std::function<bool()>& f_holds)
{
    for (int i = 0; i < 200 && !f_holds(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return f_holds();
}

// A page first shown after the sheet was made larger initialises at its
// design size (its text box sized from the client size then), and is then
// laid out for the size it has: its text box keeps its margin at the right,
// as on the page shown from the start.
TEST(SizingWx, APageFirstShownInALargerSheetFollowsItsAnchors)
{
    ZelSizingPropSheet sheet(nullptr, "Sheet");
    auto* p_one = new TextPage(sheet.GetBookCtrl(), "One");
    auto* p_two = new TextPage(sheet.GetBookCtrl(), "Two");
    sheet.AddPage(p_one);
    sheet.AddPage(p_two);
    sheet.Show();
    const wxSize sz_opening = sheet.GetPageOpeningSize();
    const wxSize sz_design = p_two->GetDesignSize();
    ASSERT_EQ(p_one->GetOpeningClientSize(), p_one->GetDesignSize());
    EXPECT_EQ(p_one->pText->GetSize().x, sz_opening.x - 14);

    Resize(sheet, sheet.GetClientSize() + wxSize(60, 20));
    ASSERT_TRUE(SettlesTo([&] { return p_one->GetClientSize().x >= sz_opening.x + 60; }));
    EXPECT_EQ(p_one->pText->GetSize().x, p_one->GetClientSize().x - 14);
    sheet.GetBookCtrl()->SetSelection(1);
    ASSERT_TRUE(SettlesTo([&] { return p_two->GetClientSize().x >= sz_opening.x + 60; }));
    ASSERT_TRUE(p_two->HasInitialisedPage());
    EXPECT_EQ(p_two->GetOpeningClientSize(), sz_design) << "the page initialises at its design size";
    EXPECT_EQ(p_two->pText->GetSize().x, p_two->GetClientSize().x - 14) << "and follows the growth since";
    EXPECT_EQ(p_two->pButton->GetPosition().x,
              p_two->ConvertDialogToPixels(wxPoint(100, 0)).x + p_two->GetClientSize().x - sz_design.x);
    EXPECT_EQ(p_two->pButton->GetPosition(), p_one->pButton->GetPosition()) << "as on the page shown from the start";
    EXPECT_EQ(p_two->GetVirtualSize(), p_two->GetClientSize()) << "it has the room it needs: nothing scrolls";
    sheet.Destroy();
}

// A page designed at a size in dialog units: a label that stays, a text box
// that grows both ways and a button that moves with the bottom right
// corner, each 7 dialog units in from the design's edges; and a radio button
// hidden from the start in the top left corner, as a page keeps one to end
// a group of radio buttons. A page that declares its design (the size of
// its template, as its minimum size) places its controls in less than it.
class DesignPage : public ZelSizingPropPage {
public:
    DesignPage(wxWindow* p_book, const wxString& s_caption, wxSize sz_controls, wxSize sz_declared = wxDefaultSize)
        : ZelSizingPropPage(p_book, s_caption)
    {
        if (sz_declared.IsFullySpecified())
            SetMinSize(ConvertDialogToPixels(sz_declared));
        pHidden = new wxRadioButton(this, 100, "");
        pHidden->SetSize(pHidden->GetBestSize());
        pHidden->Hide();
        pLabel = new wxStaticText(this, 101, "Text:");
        PlaceDlgUnits(*pLabel, 7, 7, 40, 9);
        pText = new wxTextCtrl(this, 102, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
        PlaceDlgUnits(*pText, 7, 18, sz_controls.x - 14, sz_controls.y - 43);
        pButton = new wxButton(this, 103, "Go");
        PlaceDlgUnits(*pButton, sz_controls.x - 57, sz_controls.y - 21, 50, 14);
    }
    bool OnInitDialog() override
    {
        ZelSizingPropPage::OnInitDialog();
        AddSzControl(*pText, modeStretch, modeStretch);
        AddSzControl(*pButton, modeMove, modeMove);
        return true;
    }
    wxRadioButton* pHidden;
    wxStaticText* pLabel;
    wxTextCtrl* pText;
    wxButton* pButton;
};

// Each page of a sheet lays its controls out from its own design, whatever
// room the sheet gives it: the sheet opens with the room of its largest
// page, and on a smaller page the text box still ends its design's margin
// from the page's right and bottom edges, the button keeps its distance to
// them and the label stays; the same on a page that declares a design
// larger than its controls take, and again when the sheet is made larger.
TEST(SizingWx, EachPageLaysOutForItsRoomFromItsOwnDesign)
{
    ZelSizingPropSheet sheet(nullptr, "Sheet");
    wxBookCtrlBase* p_book = sheet.GetBookCtrl();
    DesignPage* a_pages[] = {new DesignPage(p_book, "Small", wxSize(120, 80)),
                             new DesignPage(p_book, "Large", wxSize(300, 200)),
                             new DesignPage(p_book, "Declared", wxSize(120, 80), wxSize(220, 150))};
    // Each page's design and its controls' places in it, as the page was
    // made: the declared size, else the controls' extent with the margin
    // they keep at the left.
    struct Made {
        wxSize szDesign;
        wxRect rcLabel, rcText, rcButton;
    };
    std::vector<Made> v_made;
    for (DesignPage* p_page : a_pages) {
        sheet.AddPage(p_page);
        const wxRect rc_button = p_page->pButton->GetRect();
        const int i_margin = p_page->pLabel->GetPosition().x;
        const wxSize sz_design = p_page->GetMinSize().IsFullySpecified()
                                     ? p_page->GetMinSize()
                                     : wxSize(rc_button.GetRight() + 1 + i_margin, rc_button.GetBottom() + 1 + i_margin);
        v_made.push_back({sz_design, p_page->pLabel->GetRect(), p_page->pText->GetRect(), rc_button});
        EXPECT_EQ(p_page->GetDesignSize(), sz_design) << p_page->GetCaption() << ": a hidden control is no part of it";
    }
    sheet.Show();

    const auto f_expectLaidOut = [&](const char* p_when) {
        for (std::size_t i = 0; i < std::size(a_pages); ++i) {
            DesignPage& page = *a_pages[i];
            const Made& made = v_made[i];
            SCOPED_TRACE(page.GetCaption() + ", " + p_when);
            p_book->SetSelection(i);
            ASSERT_TRUE(SettlesTo([&] {
                return page.HasInitialisedPage() && page.GetSize() == p_book->GetCurrentPage()->GetSize()
                       && page.GetClientSize() == a_pages[0]->GetClientSize();
            }));
            const wxSize sz_room = page.GetClientSize();
            EXPECT_GE(sz_room.x, made.szDesign.x) << "every page has the room of its design";
            EXPECT_GE(sz_room.y, made.szDesign.y);
            EXPECT_EQ(page.GetOpeningClientSize(), made.szDesign) << "the page initialises at its design size";
            const wxRect rc_text = page.pText->GetRect();
            EXPECT_EQ(rc_text.GetTopLeft(), made.rcText.GetTopLeft());
            EXPECT_EQ(sz_room.x - rc_text.GetRight(), made.szDesign.x - made.rcText.GetRight())
                << "the text box ends the design's margin from the right edge";
            EXPECT_EQ(sz_room.y - rc_text.GetBottom(), made.szDesign.y - made.rcText.GetBottom())
                << "and from the bottom edge";
            const wxRect rc_button = page.pButton->GetRect();
            EXPECT_EQ(rc_button.GetSize(), made.rcButton.GetSize());
            EXPECT_EQ(wxSize(sz_room.x - rc_button.GetRight(), sz_room.y - rc_button.GetBottom()),
                      wxSize(made.szDesign.x - made.rcButton.GetRight(), made.szDesign.y - made.rcButton.GetBottom()))
                << "the button keeps its distance to the right and bottom edges";
            EXPECT_EQ(page.pLabel->GetRect(), made.rcLabel) << "the label stays";
            EXPECT_LE(page.GetVirtualSize().x, sz_room.x) << "nothing scrolls";
            EXPECT_LE(page.GetVirtualSize().y, sz_room.y);
        }
    };
    f_expectLaidOut("at the opening size");
    EXPECT_GT(a_pages[0]->GetClientSize().x, v_made[0].szDesign.x) << "the small page has more room than its design";
    Resize(sheet, sheet.GetClientSize() + wxSize(70, 45));
    f_expectLaidOut("made larger");
    sheet.Destroy();
}

// A page whose last control lies further down than the screen reaches:
// the sheet opens inside the screen's work area with its buttons, and the
// page scrolls to the control.
class TallPage : public ZelSizingPropPage {
public:
    TallPage(wxWindow* p_book, const wxString& s_caption) : ZelSizingPropPage(p_book, s_caption)
    {
        pText = new wxTextCtrl(this, 100, s_caption);
        PlaceDlgUnits(*pText, 7, 7, 150, 14);
        pLast = new wxButton(this, 101, "Last");
        PlaceDlgUnits(*pLast, 7, 1000, 50, 14);
    }
    bool OnInitDialog() override
    {
        ZelSizingPropPage::OnInitDialog();
        AddSzXControl(*pText, modeStretch);
        return true;
    }
    wxTextCtrl* pText;
    wxButton* pLast;
};

TEST(SizingWx, APageTallerThanTheScreenScrollsToEveryControl)
{
    ZelSizingPropSheet sheet(nullptr, "Sheet");
    auto* p_page = new TallPage(sheet.GetBookCtrl(), "Tall");
    sheet.AddPage(p_page);
    sheet.Show();
    const wxRect rc_work = ZelWorkArea(sheet);
    EXPECT_TRUE(rc_work.Contains(sheet.GetScreenRect()));
    wxWindow* p_ok = sheet.FindWindow(wxID_OK);
    ASSERT_NE(p_ok, nullptr);
    EXPECT_TRUE(wxRect(sheet.GetClientSize()).Contains(p_ok->GetRect())) << "OK is in view";
    ASSERT_TRUE(SettlesTo([&] { return p_page->GetClientSize().y < sheet.GetPageOpeningSize().y; }));
    EXPECT_GE(p_page->GetVirtualSize().y, p_page->pLast->GetRect().GetBottom() + 1);

    p_page->Scroll(0, 1 << 20);
    const wxRect rc_last = p_page->pLast->GetRect();
    EXPECT_TRUE(wxRect(p_page->GetClientSize()).Contains(rc_last)) << "the last control scrolled into view, at "
                                                                   << rc_last.y;
    // The anchors still place the controls on the whole page while it is
    // scrolled.
    Resize(sheet, sheet.GetClientSize() + wxSize(30, 0));
    ASSERT_TRUE(SettlesTo([&] { return p_page->pText->GetSize().x > 0 && p_page->GetViewStart().y > 0; }));
    EXPECT_EQ(p_page->CalcUnscrolledPosition(p_page->pLast->GetPosition()),
              p_page->ConvertDialogToPixels(wxPoint(7, 1000)));
    sheet.Destroy();
}

TEST(SizingWx, WizardShowsBackNextAndFinishUnderTheirIds)
{
    ZelSizingPropSheet sheet(nullptr, "Wizard");
    sheet.SetWizardMode();
    sheet.AddPage(new TextPage(sheet.GetBookCtrl(), "First"));
    sheet.AddPage(new TextPage(sheet.GetBookCtrl(), "Second"));
    sheet.Show();
    wxWindow* p_back = sheet.FindWindow(ZelSizingPropSheet::ID_WIZBACK);
    wxWindow* p_next = sheet.FindWindow(ZelSizingPropSheet::ID_WIZNEXT);
    ASSERT_NE(p_back, nullptr);
    ASSERT_NE(p_next, nullptr);
    ASSERT_NE(sheet.FindWindow(ZelSizingPropSheet::ID_WIZFINISH), nullptr);
    EXPECT_TRUE(sheet.FindControl(p_next)) << "the wizard buttons are anchored like the sheet's";
    EXPECT_FALSE(p_back->IsEnabled());
    wxCommandEvent click(wxEVT_BUTTON, ZelSizingPropSheet::ID_WIZNEXT);
    click.SetEventObject(p_next);
    p_next->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(sheet.GetBookCtrl()->GetSelection(), 1);
    EXPECT_TRUE(p_back->IsEnabled());
    EXPECT_FALSE(p_next->IsEnabled());
    sheet.Destroy();
}

// Back, Next, Finish and Cancel (and Help, where a wizard has it) each have
// an access key, no two the same; Finish's own, typed on the keyboard,
// finishes the wizard.
TEST(SizingWx, WizardButtonsHaveAccessKeysOfTheirOwn)
{
    ZelSizingPropSheet sheet(nullptr, "Wizard");
    sheet.SetWizardMode();
    sheet.AddPage(new TextPage(sheet.GetBookCtrl(), "First"));
    sheet.AddPage(new TextPage(sheet.GetBookCtrl(), "Second"));
    char c_finish = 0;
    bool b_finished = false;
    wxTheApp->CallAfter([&] {
        std::map<char, wxString> m_keys;
        int n_buttons = 0;
        for (int i_id : {int(ZelSizingPropSheet::ID_WIZBACK), int(ZelSizingPropSheet::ID_WIZNEXT),
                         int(ZelSizingPropSheet::ID_WIZFINISH), int(wxID_CANCEL), int(wxID_HELP)}) {
            wxWindow* p_button = sheet.FindWindow(i_id);
            if (p_button == nullptr) {
                EXPECT_EQ(i_id, wxID_HELP) << "the wizard has no button " << i_id;
                continue;
            }
            ++n_buttons;
            const char c_key = ShownAccessKey(*p_button);
            EXPECT_NE(c_key, 0) << p_button->GetLabel() << " has no access key";
            const auto [it, b_new] = m_keys.emplace(c_key, p_button->GetLabel());
            EXPECT_TRUE(b_new) << "'" << c_key << "' of " << p_button->GetLabel() << " and " << it->second;
            if (i_id == ZelSizingPropSheet::ID_WIZFINISH)
                c_finish = c_key;
        }
        EXPECT_EQ(n_buttons, 4);
        sheet.SetWizardButtons(ZelSizingPropSheet::WIZB_BACK | ZelSizingPropSheet::WIZB_FINISH);
        sheet.GetPage(0)->SetFocus();
        for (int i = 0; i < 50 && !sheet.IsActive(); ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        if (c_finish != 0) {
            wxUIActionSimulator keyboard;
            keyboard.Char(std::tolower(static_cast<unsigned char>(c_finish)), wxMOD_ALT);
        }
        for (int i = 0; i < 100 && sheet.IsModal(); ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        b_finished = !sheet.IsModal();
        if (sheet.IsModal())
            sheet.EndModal(wxID_ABORT);
    });
    const int i_result = sheet.ShowModal();
    EXPECT_TRUE(b_finished) << "Alt+" << c_finish << " left the wizard open";
    EXPECT_EQ(i_result, int(ZelSizingPropSheet::ID_WIZFINISH));
    sheet.Destroy();
}

} // namespace
