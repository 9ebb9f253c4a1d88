/*
 * Builds two small modal dialogs by hand with sizers. The revision question shows its text and
 * four buttons: Overwrite and Save as end the dialog with their own ids, while More information
 * opens the user guide through the desktop port and leaves the dialog up.
 * WxRevisionChangedPort::Ask parents that dialog on the top window and turns its end code into one
 * of three answers. The about box reads its texts from the resource strings and shows a mark that
 * is drawn once per run and shared by every box.
 */
#include "shell/frame/SmallDialogs.h"

#include "framework/Desktop.h"
#include "framework/Resources.h"
#include "framework/ui/WxIds.h"
#include "framework/ui/WxText.h"
#include "res/ProgramRelease.h"
#include "res/RotavexStrings.h"
#include "shell/frame/RotavexApp.h"
#include "shell/frame/StaticLink.h"
#include "zelkit/values/ZelRelease.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

// ---- 194 "Revision has changed" ----

RevisionChgDlg::RevisionChgDlg(wxWindow* p_parent, const std::string& s_userGuide)
    : wxDialog(p_parent, WxId(IDD_REVISION_CHANGED), "Revision has changed"), sUserGuide(s_userGuide)
{
    auto* p_top = new wxBoxSizer(wxVERTICAL);
    auto* p_text = new wxBoxSizer(wxVERTICAL);
    auto* p_first = new wxStaticText(this, wxID_ANY, "Your Event was created by an earlier Revision of Rotavex.");
    p_first->SetFont(p_first->GetFont().Bold());
    p_text->Add(p_first, 0, wxBOTTOM, 8);
    p_text->Add(new wxStaticText(this, wxID_ANY, "You can choose to:"), 0, wxBOTTOM, 2);
    p_text->Add(new wxStaticText(this, wxID_ANY, "- overwrite your existing Event file with the new format"), 0,
                wxLEFT, 12);
    p_text->Add(new wxStaticText(this, wxID_ANY, "- save your changes under a different file name"), 0,
                wxLEFT | wxBOTTOM, 12);
    p_text->Add(new wxStaticText(this, wxID_ANY,
                                 "If you intend to continue using an earlier Revision of Rotavex, you should\n"
                                 "save your changes under a different file name.  If you do not have an\n"
                                 "earlier Revision installed on your computer, you can overwrite your existing\n"
                                 "Event file."));
    p_top->Add(p_text, 0, wxALL, 12);

    auto* p_buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* p_overwrite = new wxButton(this, WxId(IDC_REVISION_OVERWRITE), "&Overwrite");
    auto* p_saveAs = new wxButton(this, WxId(IDC_REVISION_SAVE_AS), "&Save as...");
    auto* p_more = new wxButton(this, WxId(IDC_REVISION_MORE_INFO), "&More information");
    auto* p_cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    // The order of this list is the order of the buttons from left to right.
    for (wxButton* p : {p_overwrite, p_saveAs, p_more, p_cancel})
        p_buttons->Add(p, 0, wxLEFT | wxRIGHT, 4);
    p_top->Add(p_buttons, 0, wxALIGN_CENTRE | wxBOTTOM, 12);
    p_overwrite->SetDefault();
    // Without a user guide path, for instance when Ask finds no CRotavexApp and passes an empty
    // string, More information stays disabled.
    p_more->Enable(!sUserGuide.empty());
    SetSizerAndFit(p_top);
    CentreOnParent();

    // EndModal passes the button's own id, so ShowModal returns IDC_REVISION_OVERWRITE or
    // IDC_REVISION_SAVE_AS; the Cancel button, carrying wxID_CANCEL, ends the dialog through
    // wxDialog's default handling.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(IDC_REVISION_OVERWRITE); }, WxId(IDC_REVISION_OVERWRITE));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(IDC_REVISION_SAVE_AS); }, WxId(IDC_REVISION_SAVE_AS));
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // There is no help topic of the dialog's own here: the user
            // guide tells about revisions.
            const wxBusyCursor wait;
            // A failed open only beeps; the dialog stays up so the user can still choose.
            if (!GetDesktopPort().Open(sUserGuide))
                wxBell();
        },
        WxId(IDC_REVISION_MORE_INFO));
}

int WxRevisionChangedPort::Ask()
{
    CRotavexApp* p_app = TheApp();
    // With no running wx application the dialog has no parent, and with a plain test application
    // TheApp() is null, so the user guide is empty.
    RevisionChgDlg dlg(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr,
                       p_app != nullptr ? p_app->UserGuide : std::string());
    // Any other end code (Cancel, Escape or the close box) becomes IDCANCEL, so callers see only
    // three answers.
    switch (dlg.ShowModal()) {
    case IDC_REVISION_OVERWRITE: return IDC_REVISION_OVERWRITE;
    case IDC_REVISION_SAVE_AS: return IDC_REVISION_SAVE_AS;
    default: return IDCANCEL;
    }
}

// ---- 100 "About Rotavex" ----

namespace {

// The program's mark: a timetable card of coloured bookings.
wxBitmap DrawAboutIcon()
{
    const int i_size = 48;
    wxBitmap bitmap(i_size, i_size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(246, 243, 236)));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(31, 58, 104)));
    dc.DrawRoundedRectangle(0, 0, i_size, i_size, 8);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRoundedRectangle(6, 6, i_size - 12, i_size - 12, 3);
    const wxColour a_colours[] = {wxColour(232, 118, 84), wxColour(86, 140, 210), wxColour(92, 170, 120),
                                  wxColour(236, 180, 64)};
    // Each entry is {column, row, height in rows}: x = 9 + 10·column, y = 9 + 7·row, width 8,
    // height 7·rows − 1. For example, {1, 1, 2} gives an 8 by 13 rectangle at (19, 16), and the
    // minus one leaves a pixel gap between stacked rows.
    const int a_blocks[][3] = {{0, 0, 2}, {1, 1, 2}, {2, 0, 1}, {2, 2, 1}, {0, 3, 1}, {1, 3, 1}};
    for (std::size_t i = 0; i < std::size(a_blocks); ++i) {
        // The colours cycle by index modulo four, so the fifth and sixth blocks reuse the first
        // two colours.
        dc.SetBrush(wxBrush(a_colours[i % std::size(a_colours)]));
        dc.DrawRectangle(9 + a_blocks[i][0] * 10, 9 + a_blocks[i][1] * 7, 8, a_blocks[i][2] * 7 - 1);
    }
    // The bitmap is taken out of the memory DC before it is returned, because wx needs it
    // deselected before another control can show it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Drawn once and shown by every about box: the toolkit keeps the picture
// of each bitmap it has shown for the rest of the run, so a mark drawn
// afresh for every about box would stay once per box.
const wxBitmap& AboutIcon()
{
    // The function-local static draws on the first call, once the toolkit is up, and keeps that
    // one bitmap for the rest of the run.
    static const wxBitmap bitmap = DrawAboutIcon();
    return bitmap;
}

} // namespace

CAboutDlg::CAboutDlg(wxWindow* p_parent) : wxDialog(p_parent, WxId(IDD_ABOUTBOX), "About Rotavex")
{
    // An empty resource string leaves its line or link empty.
    std::string s_email;
    LoadResourceString(IDS_SUPPORT_EMAIL, s_email);
    std::string s_web;
    LoadResourceString(IDS_WEB_ADDRESS, s_web);
    std::string s_notice;
    LoadResourceString(IDS_NOTICE, s_notice);
    std::string s_rights;
    LoadResourceString(IDS_RIGHTS, s_rights);

    auto* p_top = new wxBoxSizer(wxVERTICAL);
    auto* p_body = new wxBoxSizer(wxHORIZONTAL);
    p_body->Add(new wxStaticBitmap(this, wxID_ANY, AboutIcon()), 0, wxRIGHT, 16);

    auto* p_texts = new wxBoxSizer(wxVERTICAL);
    auto* p_product = new wxStaticText(this, WxId(IDC_ABOUT_PRODUCT),
                                       ToWx(std::string(RVX_PRODUCT_NAME) + " Revision " + RotavexRelease().FormatRel()));
    p_product->SetFont(p_product->GetFont().Bold().Larger());
    p_texts->Add(p_product, 0, wxBOTTOM, 8);
    p_texts->Add(new wxStaticText(this, WxId(IDC_ABOUT_NOTICE), ToWx(s_notice)));
    p_texts->Add(new wxStaticText(this, wxID_ANY, ToWx(s_rights)), 0, wxBOTTOM, 12);

    // Two columns, a label and then its link, with 8 pixels between columns and 4 between rows.
    auto* p_links = new wxFlexGridSizer(2, wxSize(8, 4));
    p_links->Add(new wxStaticText(this, wxID_ANY, "E-mail:"));
    // Only a non-empty address gets a mailto target; the web link below is built with its text
    // alone.
    pEmail = new CStaticLink(this, WxId(IDC_ABOUT_EMAIL), s_email, s_email.empty() ? std::string() : "mailto:" + s_email);
    p_links->Add(pEmail);
    p_links->Add(new wxStaticText(this, wxID_ANY, "Web site:"));
    pWeb = new CStaticLink(this, WxId(IDC_ABOUT_WEB), s_web);
    p_links->Add(pWeb);
    p_texts->Add(p_links);
    p_body->Add(p_texts, 1, wxEXPAND);
    p_top->Add(p_body, 1, wxEXPAND | wxALL, 14);

    auto* p_ok = new wxButton(this, wxID_OK, "OK");
    p_ok->SetDefault();
    p_top->Add(p_ok, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 14);
    SetSizerAndFit(p_top);
    CentreOnParent();
}
