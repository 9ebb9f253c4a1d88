/*
 * Shows lists of text rows in the library's report dialog, and uses it to report import errors.
 * MesgListDisplay keeps a template id and adds rows to the report. ILVImportErrorsDlg sets up the
 * Name and Error columns, turns the report into UTF-8 before it takes the error rows, and then
 * shows them modally under a heading. InstallImportErrorsDialog puts a port in place whose Show
 * does that whole sequence with a new dialog on each call.
 */
#include "shell/lists/MesgListDisplay.h"

#include "framework/Encoding.h"

MesgListDisplay::MesgListDisplay(wxWindow* p_parent, UINT u_templateId, const std::string& s_title)
    : ZelReportDlg(s_title, p_parent), uTemplateId(u_templateId)
{
}

// Each row goes to the report as given, so its cells are expected in the encoding the layout is in
// at that moment.
void MesgListDisplay::AddRow(const ZelStringArray& a_row) { GetRows().Add(a_row); }

ILVImportErrorsDlg::ILVImportErrorsDlg(const std::string& s_title, wxWindow* p_parent)
    : MesgListDisplay(p_parent, ZelReportDlg::IDD_ZEL_REPORT, s_title)
{
    GetColumnTitles().Add("Name");
    GetColumnTitles().Add("Error");
}

void ILVImportErrorsDlg::AddRows(const ILVImportErrors& errors)
{
    // An error may name a character of the source that code page 1252
    // cannot hold: the list shows its texts in UTF-8.
    ZelReportLayout& layout = GetLayout();
    // The bUtf8 flag lets the title, column titles and rows already present be converted only
    // once, even when AddRows is called more than once on the same dialog.
    if (!layout.bUtf8) {
        layout.bUtf8 = true;
        layout.sTitle = Cp1252ToUtf8(layout.sTitle);
        for (int c = 0; c < layout.ColumnTitles.GetSize(); ++c)
            layout.ColumnTitles[c] = Cp1252ToUtf8(layout.ColumnTitles[c]);
        for (int i = 0; i < layout.Rows.GetSize(); ++i)
            for (int c = 0; c < layout.Rows[i].GetSize(); ++c)
                layout.Rows[i][c] = Cp1252ToUtf8(layout.Rows[i][c]);
    }
    // The errors give their rows already in UTF-8, so they are added only after the layout has
    // been switched.
    for (int i = 0; i < errors.GetRowCount(); ++i)
        AddRow(errors.GetRowUtf8(i));
}

void ILVImportErrorsDlg::ShowErrors(const std::string& s_heading)
{
    // The heading becomes the report's description, and the call blocks until the user closes the
    // dialog.
    SetDescription(s_heading);
    ShowModal();
}

namespace {

class ImportErrorsDialogPort : public IILVImportErrorsPort {
public:
    // Each call builds, fills and shows its own dialog titled by the errors, so nothing carries
    // over from one report to the next.
    void Show(const ILVImportErrors& errors, const std::string& s_heading) override
    {
        ILVImportErrorsDlg dlg(errors.GetTitle());
        dlg.AddRows(errors);
        dlg.ShowErrors(s_heading);
    }
};

} // namespace

void InstallImportErrorsDialog()
{
    // The port is a function-level static, so the pointer handed over stays valid for the rest of
    // the program; calling this again installs the same object.
    static ImportErrorsDialogPort s_port;
    SetILVImportErrorsPort(&s_port);
}
