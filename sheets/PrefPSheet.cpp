/*
 * Defines the preferences sheet: a General page plus limits, allocation and rostering pages that
 * edit default settings for groups and participants rather than a single one. LoadPages unpacks
 * the working Preferences into the General page's fields and a default group and participant,
 * keeping stored copies of those two. TakeWorkingPrefs packs everything back into Working.
 * WxPreferencesSheets installs itself as the document's sheets port, runs this sheet for
 * preference edits and passes other requests to the port it replaced.
 */
#include "sheets/PrefPSheet.h"

#include "framework/MessageBox.h"
#include "framework/ui/WxNumberBox.h"
#include "framework/ui/WxText.h"
#include "framework/ui/WxWrapText.h"
#include "model/DocumentPorts.h"
#include "model/EventDoc.h"
#include "sheets/AllocPPage.h"
#include "sheets/GroupPages.h"
#include "sheets/LimitsPPageGroup.h"
#include "sheets/RosterPPage.h"
#include "shell/frame/EventDocument.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// These are description string ids for the preference variants of the limits pages.
enum : UINT {
    IDS_GROUP_LIMITS_PREF_DESC = 6001,
    IDS_GROUP_ROTATION_PREF_DESC = 6003,
    IDS_PART_LIMITS_PREF_DESC = 6025,
};

// A checkbox becomes the 1 or 0 that the preference fields hold.
UINT ToFlag(wxCheckBox* p_box) { return p_box->GetValue() ? 1u : 0u; }

} // namespace

// ---- PrefGenPPage ----

PrefGenPPage::PrefGenPPage(wxWindow* p_book) : EditingPPage(p_book, "General")
{
    auto* p_text = new WxWrapText(this, wxID_ANY,
                                  "You can allow your participants time to travel between venues.  To do this, "
                                  "check the box below and enter the number of minutes to allow for travel.");
    PlaceDlgUnits(*p_text, 7, 7, 300, 26);
    pTravel = new wxCheckBox(this, IDC_PREF_TRAVEL, "Allow &travel time between venues.");
    PlaceDlgUnits(*pTravel, 7, 38, 200, 10);
    auto* p_allow = new wxStaticText(this, wxID_ANY, "Allow");
    PlaceDlgUnits(*p_allow, 19, 55, 22, 9);
    pMinutes = new wxTextCtrl(this, IDC_PREF_TRAVEL_MINUTES);
    WxTakeNumbersOnly(*pMinutes);
    PlaceDlgUnits(*pMinutes, 43, 53, 30, 13);
    auto* p_minutes = new wxStaticText(this, wxID_ANY, "minutes.");
    PlaceDlgUnits(*p_minutes, 77, 55, 40, 9);
    pNoBuildOptions = new wxCheckBox(this, IDC_PREF_NO_BUILD_OPTIONS,
                                     "&Do not show the build options dialog before building the timetable.");
    PlaceDlgUnits(*pNoBuildOptions, 7, 78, 300, 10);
    pReenable = new wxCheckBox(this, IDC_PREF_REENABLE, "Re-enable all \"Do not show again\" &messages.");
    PlaceDlgUnits(*pReenable, 7, 94, 300, 10);
    auto* p_font = new wxStaticText(this, wxID_ANY, "Minimum &font size to use for listing reports (in points): ");
    PlaceDlgUnits(*p_font, 7, 112, 200, 9);
    pFontSize = new wxTextCtrl(this, IDC_PREF_FONT_SIZE);
    WxTakeNumbersOnly(*pFontSize);
    PlaceDlgUnits(*pFontSize, 210, 110, 30, 13);

    // The minutes box is enabled only while the travel box is ticked.
    pTravel->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableMinutes(); });
}

bool PrefGenPPage::OnInitDialog()
{
    // The controls are filled as soon as the page is initialised.
    EditingPPage::OnInitDialog();
    TransferDataToWindow();
    return true;
}

void PrefGenPPage::EnableMinutes() { pMinutes->Enable(pTravel->GetValue()); }

bool PrefGenPPage::TransferDataToWindow()
{
    // Clamp keeps the fields within range before they are shown; ChangeValue raises no text
    // events.
    Fields.Clamp();
    pTravel->SetValue(Fields.uAllowTravel != 0);
    pMinutes->ChangeValue(std::to_string(Fields.uTravelMinutes));
    pNoBuildOptions->SetValue(Fields.uNoBuildOptions != 0);
    pReenable->SetValue(Fields.uReenableMessages != 0);
    pFontSize->ChangeValue(std::to_string(Fields.uFontSize));
    EnableMinutes();
    return true;
}

bool PrefGenPPage::TransferDataFromWindow()
{
    struct {
        wxTextCtrl* pBox;
        UINT uMin;
        UINT uMax;
        UINT* pValue;
    } a_numbers[] = {
        {pMinutes, PrefGeneralFields::kMinTravel, PrefGeneralFields::kMaxTravel, &Fields.uTravelMinutes},
        {pFontSize, PrefGeneralFields::kMinFont, PrefGeneralFields::kMaxFont, &Fields.uFontSize},
    };
    // Minutes are parsed before font size, each against its own range. On the first failure the
    // message is shown, that box is focused with its text selected, and false is returned.
    for (const auto& number : a_numbers) {
        std::string s_error;
        UINT u_value = 0;
        if (!ParsePrefNumber(std::string(number.pBox->GetValue().utf8_str()), number.uMin, number.uMax, u_value,
                             s_error)) {
            FrameworkMessageBox(s_error, MB_OK | MB_ICONEXCLAMATION);
            number.pBox->SetFocus();
            number.pBox->SelectAll();
            return false;
        }
        *number.pValue = u_value;
    }
    Fields.uAllowTravel = ToFlag(pTravel);
    Fields.uNoBuildOptions = ToFlag(pNoBuildOptions);
    Fields.uReenableMessages = ToFlag(pReenable);
    // The flags are read last, and Clamp keeps the stored values within range.
    Fields.Clamp();
    return true;
}

// ---- PrefPSheet ----

UINT PrefPSheet::uLastPage = 0;

PrefPSheet::PrefPSheet(EventDoc* p_doc, UINT u_startPage, const wxString& s_caption, wxWindow* p_parent)
    : EditingPSheet(p_parent, s_caption, u_startPage), pDoc(p_doc)
{
    wxBookCtrlBase* p_book = GetBookCtrl();
    pGeneral = new PrefGenPPage(p_book);
    pGroupLimits = new GroupLimitsPPage(p_book, p_doc, FALSE, IDS_GROUP_LIMITS_PREF_DESC, IDS_GROUP_ROTATION_PREF_DESC);
    pGroupAlloc = new GroupAllocPPage(p_book, p_doc, FALSE);
    pGroupRoster = new GroupRosterPPage(p_book, p_doc, FALSE);
    pPartLimits = new ParticipantLimitsPPage(p_book, p_doc, FALSE, IDS_PART_LIMITS_PREF_DESC);
    pPartRoster = new ParticipantRosterPPage(p_book, p_doc, TRUE);
    struct {
        EditingPPage* pPage;
        const char* pTitle;
    } a_pages[] = {{pGeneral, nullptr},
                   {pGroupLimits, "Group Limits"},
                   {pGroupAlloc, "Group Allocations"},
                   {pGroupRoster, "Group Rostering"},
                   {pPartLimits, "Participant Limits"},
                   {pPartRoster, "Participant Rostering"}};
    for (const auto& entry : a_pages) {
        AddPage(entry.pPage);
        // The General page keeps its own caption; the others get titles that name whether they
        // cover groups or participants.
        if (entry.pTitle != nullptr)
            p_book->SetPageText(p_book->GetPageCount() - 1, entry.pTitle);
    }
    // Wide enough for the six tabs to show side by side.
    int i_tabs = 0;
    // The minimum width is the sum of each tab's text width plus 48 device-independent pixels per
    // tab.
    for (size_t i = 0; i < p_book->GetPageCount(); ++i)
        i_tabs += p_book->GetTextExtent(p_book->GetPageText(i)).x + FromDIP(48);
    p_book->SetMinSize(wxSize(i_tabs, -1));
}

void PrefPSheet::LoadPages()
{
    // The stored copies match what was just loaded, so the defaults pages can return to them on a
    // discard.
    LoadPrefSheet(Working, pGeneral->Fields, DefaultGroup, DefaultParticipant);
    StoredGroup = DefaultGroup;
    StoredParticipant = DefaultParticipant;
}

int PrefPSheet::DoModal()
{
    LoadPages();
    const int i_result = ShowModal();
    // Working is packed back whatever the result, and any result other than wxID_OK is reported as
    // wxID_CANCEL.
    TakeWorkingPrefs();
    return i_result == wxID_OK ? wxID_OK : wxID_CANCEL;
}

const Preferences& PrefPSheet::TakeWorkingPrefs()
{
    StorePrefSheet(Working, pGeneral->Fields, DefaultGroup, DefaultParticipant, pDoc);
    return Working;
}

void PrefPSheet::ShowApplied()
{
    // After Apply, pages are reloaded from the applied preferences, and the General controls are
    // refreshed once they exist.
    LoadPages();
    if (pGeneral->HasInitialisedPage())
        pGeneral->TransferDataToWindow();
    EditingPSheet::ShowApplied();
}

bool PrefPSheet::ApplyPages()
{
    // The active page's controls give up their values first.
    ZelSizingPropPage* p_active = GetActivePage();
    if (p_active != nullptr && (!p_active->Validate() || !p_active->TransferDataFromWindow()))
        return false;
    // Every defaults page is checked, not only the active one; b_stay is not used here.
    EditingPPage* a_pages[] = {pGroupLimits, pGroupAlloc, pGroupRoster, pPartLimits, pPartRoster};
    for (EditingPPage* p_page : a_pages) {
        BOOL b_stay = FALSE;
        if (!p_page->CheckSettings(&b_stay)) {
            // The page has told the user; it is shown for the mending.
            ShowRefusedField(p_page, 0);
            return false;
        }
    }
    return EditingPSheet::ApplyPages();
}

// ---- the document's port ----

namespace {

class WxPreferencesSheets : public IDocumentSheetsPort {
public:
    IDocumentSheetsPort* pPrevious = nullptr;

    // Requests other than preferences go to the previous port, or are cancelled when there is
    // none.
    int DefineEvent(EventDoc& doc) override { return pPrevious != nullptr ? pPrevious->DefineEvent(doc) : IDCANCEL; }
    int EditPreferences(EventDoc& doc, Preferences& prefs) override
    {
        // The sheet opens on the page last shown and is parented to the application's top window
        // when there is one.
        PrefPSheet sheet(&doc, PrefPSheet::GetLastPage(), "Define preferences",
                         wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr);
        sheet.GetWorkingPrefs() = prefs;
        // Apply stores the preferences as OK does; the sheet stays open.
        sheet.SetApplyStore([&sheet, &doc] {
            doc.SetPreferences(sheet.TakeWorkingPrefs(), TRUE);
            return true;
        });
        const int i_result = sheet.DoModal();
        // The page is remembered whether or not the user pressed OK, and a negative page index is
        // stored as 0.
        PrefPSheet::SetLastPage(static_cast<UINT>(std::max(sheet.GetActivePageIndex(), 0)));
        if (i_result != wxID_OK)
            return IDCANCEL;
        // The caller's preferences change only on OK.
        prefs = sheet.GetWorkingPrefs();
        return IDOK;
    }
    int EditSchedulingRules(EventDoc& doc, SchedulingRules& rules) override
    {
        return pPrevious != nullptr ? pPrevious->EditSchedulingRules(doc, rules) : IDCANCEL;
    }
};

} // namespace

void InstallPreferencesSheet()
{
    // The port is one static instance. It is linked in only when not already current, so pPrevious
    // never points at itself.
    static WxPreferencesSheets sheets;
    if (&GetDocumentSheetsPort() != &sheets)
        sheets.pPrevious = SetDocumentSheetsPort(&sheets);
    CEventDocument::SetSheetAvailable(EventDoc::ID_PREFERENCES, true);
}
