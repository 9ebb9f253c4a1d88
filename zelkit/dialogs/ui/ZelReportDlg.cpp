/*
 * Draws report text on a device context and runs the report dialog that shows and prints a layout.
 * The constructor places the controls in dialog units. OnInitDialog fills the list with callback
 * cells, and OnListNotify supplies each cell's text from Layout.Rows. A column click sorts again
 * through GetSortSpec, and Print hands Layout to ZelPrintReport. Texts become wx strings from
 * UTF-8 when bUtf8 is set, else through ToWx. The list copies no cell: each row's item data is its
 * index in Layout.Rows.
 */
#include "zelkit/dialogs/ui/ZelReportDlg.h"
#include "zelkit/dialogs/ui/ZelReportPrintout.h"

#include "framework/MessageBox.h"
#include "zelkit/services/ZelMessages.h"
#include "framework/ui/WxIds.h"
#include "framework/ui/WxText.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/stattext.h>

// ------------------------------------------------------------ the canvas

wxString ZelWxReportCanvas::Shown(const std::string& s_text) const
{
    return bUtf8 ? wxString::FromUTF8(s_text) : ToWx(s_text);
}

void ZelWxReportCanvas::GetTextExtent(const std::string& s_text, LONG& i_cx, LONG& i_cy)
{
    wxCoord i_w = 0, i_h = 0;
    Dc.GetTextExtent(Shown(s_text), &i_w, &i_h);
    // An empty text may measure no height, so it takes the font's character height and an empty
    // line still keeps a line's room.
    if (s_text.empty())
        i_h = Dc.GetCharHeight();
    i_cx = i_w;
    i_cy = i_h;
}

void ZelWxReportCanvas::TextOut(LONG i_x, LONG i_y, const std::string& s_text)
{
    Dc.DrawText(Shown(s_text), i_x, i_y);
}

void ZelWxReportCanvas::DrawText(const std::string& s_text, const ZelRect& rc, UINT u_flags)
{
    // DT_CENTER wins over DT_RIGHT when both are set; with neither the text is left-aligned. Only
    // DT_VCENTER centres vertically, anything else is top.
    int i_align = (u_flags & DT_CENTER)  ? wxALIGN_CENTER_HORIZONTAL
                  : (u_flags & DT_RIGHT) ? wxALIGN_RIGHT
                                         : wxALIGN_LEFT;
    i_align |= (u_flags & DT_VCENTER) ? wxALIGN_CENTER_VERTICAL : wxALIGN_TOP;
    const wxRect rc_wx(rc.left, rc.top, rc.Width(), rc.Height());
    // The clipper holds until the end of the method, so text longer than the rectangle is cut at
    // its edge.
    wxDCClipper clip(Dc, rc_wx);
    // No mnemonic index: an ampersand prints as it stands.
    Dc.DrawLabel(Shown(s_text), rc_wx, i_align);
}

bool ZelWxReportCanvas::StartPage()
{
    Dc.StartPage();
    // Reports whether the context is still usable once the page has been started.
    return Dc.IsOk();
}

void ZelWxReportCanvas::EndPage() { Dc.EndPage(); }

// ------------------------------------------------------------ the dialog

ZelReportDlg::ZelReportDlg(const std::string& s_title, wxWindow* p_parent)
    : ZelSizingDialog(p_parent, WxId(IDD_ZEL_REPORT), "Report", freedomBoth, true)
{
    Layout.sTitle = s_title;
    // 314 by 198 dialog units, turned into pixels for this dialog's font.
    SetClientSize(ConvertDialogToPixels(wxSize(314, 198)));
    pDescription = new wxStaticText(this, WxId(IDC_ZEL_REPORT_DESCRIPTION), "Description", wxDefaultPosition,
                                    wxDefaultSize, wxST_NO_AUTORESIZE | wxALIGN_LEFT);
    PlaceDlgUnits(*pDescription, 7, 11, 300, 27);
    pList = new ZelListCtrl(this, WxId(IDC_ZEL_REPORT_LIST));
    PlaceDlgUnits(*pList, 7, 43, 300, 117);
    // OK keeps the plain id 1, which both SetAffirmativeId and the OK binding below use.
    pOk = new wxButton(this, IDC_ZEL_REPORT_OK, "OK");
    PlaceDlgUnits(*pOk, 99, 177, 50, 14);
    pOk->SetDefault();
    pPrint = new wxButton(this, WxId(IDC_ZEL_REPORT_PRINT), "&Print");
    PlaceDlgUnits(*pPrint, 165, 177, 50, 14);
    SetAffirmativeId(IDC_ZEL_REPORT_OK);
    CentreOnParent();

    Bind(wxEVT_BUTTON, &ZelReportDlg::OnReportPrint, this, WxId(IDC_ZEL_REPORT_PRINT));
    Bind(wxEVT_BUTTON, &ZelReportDlg::OnOk, this, IDC_ZEL_REPORT_OK);
    Bind(wxEVT_ZEL_NOTIFY, &ZelReportDlg::OnListNotify, this, WxId(IDC_ZEL_REPORT_LIST));
}

bool ZelReportDlg::OnInitDialog()
{
    ZelSizingDialog::OnInitDialog();
    // The encoding flag is read here rather than in the constructor, so a bUtf8 set on the layout
    // after construction also applies to the title.
    SetTitle(Layout.bUtf8 ? wxString::FromUTF8(Layout.sTitle) : ToWx(Layout.sTitle));
    pList->SetTextsInUtf8(Layout.bUtf8);
    AddSzControl(*pList, modeStretch, modeStretch);
    AddSzControl(*pPrint, modeMoveHalf, modeMove);
    AddSzControl(*pOk, modeMoveHalf, modeMove);

    sDescriptionShown = sDescription;
    pDescription->SetLabel(ToWx(sDescriptionShown));

    const int n_titles = Layout.ColumnTitles.GetSize();
    for (int c = 0; c < n_titles; ++c)
        pList->InsertColumn(c, Layout.ColumnTitles[c], LVCFMT_LEFT);
    // Without column titles the list still gets one untitled column, so nColumns is never below 1.
    if (n_titles == 0)
        pList->InsertColumn(0, "", LVCFMT_LEFT);
    nColumns = std::max(1, n_titles);

    // Every cell asks the dialog for its text; a row's item data is its
    // index in the rows.
    bool b_ok = true;
    // Each row is inserted at its own index; an insert that lands elsewhere, or any failed cell,
    // stops the filling, leaving the rows filled so far.
    for (int i = 0; b_ok && i < Layout.Rows.GetSize(); ++i) {
        if (pList->InsertItem(i, LPSTR_TEXTCALLBACK, i) != i)
            break;
        for (int c = 1; b_ok && c < nColumns; ++c)
            b_ok = pList->SetItemText(i, c, LPSTR_TEXTCALLBACK) != FALSE;
    }
    // The list opens sorted by its first column, in whatever order GetSortSpec gives for column 0.
    Sort(0);
    pList->UpdateLayout();
    pList->AutoSizeColumns(-1, -1);
    return true;
}

const ZelColSortSpec* ZelReportDlg::GetSortSpec(int i_col, int& n_specs)
{
    // The spec is a member, so the pointer returned stays valid after the call; each call
    // overwrites it.
    DefaultSortSpec.SetCol(i_col, ZelColSortSpec::kAscending);
    n_specs = 1;
    return &DefaultSortSpec;
}

void ZelReportDlg::Sort(int i_col)
{
    int n_specs = 0;
    const ZelColSortSpec* p_specs = GetSortSpec(i_col, n_specs);
    // An override that returns null leaves the list in its order.
    if (p_specs != nullptr)
        pList->Sort(p_specs, n_specs, SortState, TRUE, &ZelListCtrl::ItemCompare);
}

void ZelReportDlg::OnListNotify(ZelNotifyEvent& event)
{
    switch (event.GetCode()) {
    case LVN_COLUMNCLICK: Sort(event.GetRecordAs<ZelNMListView>()->iSubItem); break;
    case LVN_GETDISPINFO: {
        ZelLVDispInfo* p_info = event.GetRecordAs<ZelLVDispInfo>();
        const auto i_row = static_cast<int>(p_info->item.lParam);
        const int i_col = p_info->item.iSubItem;
        // iTextMax counts the terminator: with iTextMax 5 a cell "Ottawa" shows "Otta". A row
        // index or column outside the rows leaves the text empty; iTextMax 0 or less leaves it
        // untouched.
        if (p_info->iTextMax > 0)
            p_info->item.sText.clear();
        if (p_info->iTextMax > 0 && i_row >= 0 && i_row < Layout.Rows.GetSize() && i_col >= 0
            && i_col < Layout.Rows[i_row].GetSize())
            p_info->item.sText = Layout.Rows[i_row][i_col].substr(0, static_cast<std::size_t>(p_info->iTextMax - 1));
        break;
    }
    // Any other notification goes on to the handlers after this one.
    default: event.Skip(); break;
    }
}

void ZelReportDlg::OnOk(wxCommandEvent&)
{
    // A modeless dialog is only hidden, not destroyed.
    if (IsModal())
        EndModal(wxID_OK);
    else
        Hide();
}

void ZelReportDlg::OnReportPrint(wxCommandEvent&)
{
    // The result is not used: a report without rows, a cancelled dialog and a failed print all
    // return here alike.
    ZelPrintReport(this, Layout);
}
