// The program's dialogs by the keyboard alone, with real key presses
// through the X server under a window manager: the timetable print
// options, the build options, the roster dialog, the import wizard's two
// steps, the export's "Select group information", the list printing's
// column selection, the label stock chooser and a label stock's own
// dialog; Escape in the start-up dialog. In each, every access key is used once (its buttons' included),
// Alt and a label's key moves the focus to the control the label names,
// never typing into the field left, and Tab goes round every control,
// leaving each in one press.
//
// With ROTAVEX_KEYS_REPORT set, every window's keys are printed.
#include "engine/BuildReports.h"
#include "framework/MessageBox.h"
#include "framework/ui/WxIds.h"
#include "model/PrintOptions.h"
#include "output/ui/PrintTTOptionsDlg.h"
#include "shell/dialogs/BuildDialogs.h"
#include "shell/dialogs/RosterCtrlDlg.h"
#include "shell/frame/StartupDlg.h"
#include "shell/lists/ExportDialogs.h"
#include "shell/lists/LabelStockDlg.h"
#include "shell/lists/SelectColumnsDlg.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/ui/KeyboardWalk.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "zelkit/controls/ZelLocale.h"
#include "zelkit/controls/ui/ZelLabelStockDlg.h"
#include "zelkit/import/ZelImport.h"
#include "zelkit/import/ui/ZelImportWizard.h"

#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/uiaction.h>

using keywalk::kWaitMs;
using keywalk::MakeActive;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment);

// Runs the dialog modally and walks it from its loop; it is cancelled
// after.
template <class D>
int WalkModal(D& dlg, const std::string& s_where, const std::function<void(D&)>& f_more = {})
{
    bool b_walked = false;
    WhenShownPainted<D>([&](D& shown) {
        ASSERT_NO_FATAL_FAILURE(MakeActive(shown));
        ASSERT_NO_FATAL_FAILURE(keywalk::WalkByKeys(shown, shown, s_where));
        if (f_more)
            f_more(shown);
        b_walked = true;
        if (shown.IsModal())
            shown.EndModal(wxID_CANCEL);
    });
    const int i_result = dlg.ShowModal();
    EXPECT_TRUE(b_walked) << s_where;
    return i_result;
}

class DialogKeysWxTest : public ::testing::Test {
protected:
    ScriptedMessageBox Boxes;
};

TEST_F(DialogKeysWxTest, TheTimetablePrintOptions)
{
    PrintOptions options;
    PrintTTOptionsDlg dlg(nullptr, options, 2, 2, 2);
    // Alt+O is OK's alone: it prints.
    const int i_result = WalkModal<PrintTTOptionsDlg>(dlg, "Timetable print options", [](PrintTTOptionsDlg& shown) {
        wxUIActionSimulator().Char('o', wxMOD_ALT);
        EXPECT_TRUE(WaitUntil([&] { return !shown.IsModal(); }, kWaitMs)) << "Alt+O ends the dialog";
    });
    EXPECT_EQ(i_result, wxID_OK);
}

// The start-up dialog has no Cancel button: Escape closes it as its close
// box does, with nothing chosen (the program keeps the new event) and the
// check box ticked by its key not taken.
TEST_F(DialogKeysWxTest, EscapeClosesTheStartUpDialog)
{
    RVXStartup dlg(nullptr, {}, "/", FALSE);
    bool b_walked = false;
    WhenShownPainted<RVXStartup>([&](RVXStartup& shown) {
        ASSERT_NO_FATAL_FAILURE(MakeActive(shown));
        auto* p_open_last = dynamic_cast<wxCheckBox*>(shown.FindWindow(WxId(IDC_STARTUP_OPEN_LAST)));
        ASSERT_NE(p_open_last, nullptr);
        wxUIActionSimulator sim;
        sim.Char('l', wxMOD_ALT);
        ASSERT_TRUE(WaitUntil([&] { return p_open_last->GetValue(); }, kWaitMs)) << "Alt+L ticks the box";
        sim.Char(WXK_ESCAPE);
        EXPECT_TRUE(WaitUntil([&] { return !shown.IsModal(); }, kWaitMs)) << "Escape closes the dialog";
        b_walked = true;
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(b_walked);
    EXPECT_EQ(dlg.GetChosen(), -1);
    EXPECT_FALSE(dlg.GetOpenLast()) << "a closed dialog takes nothing";
}

TEST_F(DialogKeysWxTest, TheBuildOptions)
{
    BuildOptionsModel model;
    model.bAllowTravel = TRUE;
    model.uTravelMinutes = 10;
    BuildOptionsDlg dlg(nullptr, model);
    WalkModal(dlg, "Build options");
}

TEST_F(DialogKeysWxTest, TheRosterDialog)
{
    testevent::EventBuilder event;
    event.Name("Fair").Days({"Sat"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Participant("Ann Lee").Group("Choir");
    RosterCtrlDlg dlg(event.Doc(), nullptr);
    WalkModal(dlg, "Roster participants");
}

TEST_F(DialogKeysWxTest, TheExportsGroupInformationAndTheColumnSelection)
{
    std::vector<std::string> v_selected{"Contact Name"};
    HtmlSelColumns html(nullptr, {"Address", "Phone", "Email"}, v_selected);
    WalkModal(html, "Select group information");

    SelectColumnsData data;
    for (const char* p : {"Address", "Email", "Name", "Phone"})
        data.Available.Add(p);
    data.Selected.Add("Name");
    data.bRowsSelected = 1;
    data.sItems = "groups";
    SelectColumnsDlg columns(nullptr, data);
    WalkModal(columns, "Select columns");
}

TEST_F(DialogKeysWxTest, TheLabelStockChooserAndALabelStock)
{
    ZelFixedLocale metric(IZelLocalePort::measureMetric, "");
    ZelLabelStockFile standard, custom;
    standard.SetFileName(std::string(ROTAVEX_DATA_DIR) + "/Standard");
    ASSERT_TRUE(standard.Load());
    LabelStockDlg chooser(nullptr, standard, custom);
    WalkModal(chooser, "Select label stock");

    ZelLabelStockDlg stock(nullptr);
    WalkModal(stock, "Label stock");
}

TEST_F(DialogKeysWxTest, TheImportWizardsTwoSteps)
{
    std::string s_text = "Name,Town\r\nAnn Lee,Leeds\r\nBob Ray,York\r\n";
    ZelImportFieldDef defs;
    defs.Add("Name", ZelImportFieldDef::COLTYPE_STRING, 1, ZelImportFieldDef::COLTYPE_SINGLE, 0);
    defs.Add("Town", ZelImportFieldDef::COLTYPE_STRING, 0, ZelImportFieldDef::COLTYPE_SINGLE, 0);
    ZelImportData reader(&s_text);
    ZelImportWizardCore core(defs, reader, nullptr);
    auto* p_wizard = new ZelImportWizard(core, "Import Wizard");
    p_wizard->SetWizardMode();
    p_wizard->AddPage(new ZelImportStep1(p_wizard->GetBookCtrl()));
    p_wizard->AddPage(new ZelImportColMap(p_wizard->GetBookCtrl(), "Participant Field"));
    int n_pages = 0;
    WhenShownPainted<ZelImportWizard>([&](ZelImportWizard& wizard) {
        ASSERT_NO_FATAL_FAILURE(MakeActive(wizard));
        ASSERT_NO_FATAL_FAILURE(keywalk::WalkByKeys(wizard, *wizard.GetActivePage(), "Import, step 1"));
        ++n_pages;
        PressInLoop(wizard, ZelSizingPropSheet::ID_WIZNEXT);
        Pump();
        ASSERT_NO_FATAL_FAILURE(
            keywalk::WalkByKeys(wizard, *wizard.GetActivePage(), "Import, columns and fields"));
        ++n_pages;
    });
    p_wizard->ShowModal();
    p_wizard->Destroy();
    Pump();
    EXPECT_EQ(n_pages, 2);
}

} // namespace
