/*
 * Implements the venue sheet, its Details page and the port that runs it. The sheet holds a
 * working Venue. ShowModal first has the page read it (LoadPage); the page's boxes and lists then
 * edit the page's own copies, and SavePage writes them back into the working venue, which
 * CheckSettings restores when the save fails. ApplyPages then asks the caller's accept check.
 * WxVenueSheetPort::Run copies the request's venue in before the sheet runs and copies it, with
 * the active page, back afterwards. The last place and size of a sheet are kept in file-level
 * state for later sheets.
 */
#include "sheets/VenuePSheet.h"

#include "framework/Encoding.h"
#include "framework/ui/WxText.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "sheets/SheetRules.h"
#include "shell/lists/VenueViewRules.h"
#include "zelkit/base/ZelAssert.h"
#include "zelkit/values/ZelName.h"

#include <algorithm>
#include <wx/app.h>
#include <wx/stattext.h>

namespace {

// The last place of a venue sheet, for the program's run.
ZelSizingPosition g_lastVenueSheetPosition;
// Set only once a store of the position succeeded, so a sheet never restores a place that was
// never stored; ForgetLastPosition clears it.
bool g_bHasLastPosition = false;

} // namespace

// --------------------------------------------------------- VenueEditingPPage

VenueEditingPPage::VenueEditingPPage(wxWindow* p_book, const wxString& s_caption, EventDoc* p_doc,
                                     UINT u_descriptionId)
    : EditingPPage(p_book, s_caption, u_descriptionId), pDoc(p_doc)
{
    // The sheet's undo command reaches the page as a menu event with this id.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Undo(); }, IDC_SHEET_UNDO);
}

Venue& VenueEditingPPage::GetVenue(VenuePSheet* p_sheet)
{
    // A sheet passed in is used instead of the page's own, so the sheet can have the page read its
    // venue by passing itself, as PreparePage does.
    EditingPSheet* p_any = p_sheet;
    if (p_any == nullptr) {
        ZEL_ASSERT(pSheet != NULL);
        p_any = pSheet;
    }
    // Only a VenuePSheet holds a working venue; any other sheet fails the assert.
    auto* p_venueSheet = dynamic_cast<VenuePSheet*>(p_any);
    ZEL_ASSERT(FALSE || p_venueSheet != nullptr);
    return p_venueSheet->GetVenue();
}

void VenueEditingPPage::ReloadPage()
{
    LoadPage();
    // The controls are filled only once the page has been initialised; until then the loaded
    // values wait for the first transfer.
    if (HasInitialisedPage())
        TransferDataToWindow();
}

void VenueEditingPPage::MarkChanged() { MarkEdited(); }

BOOL VenueEditingPPage::CheckSettings(BOOL* p_discarded)
{
    *p_discarded = FALSE;
    Venue& venue = GetVenue();
    // The copy taken before SavePage lets a failed save leave the working venue exactly as it was,
    // not half written.
    const Venue kept(venue);
    std::string s_message;
    const BOOL b_saved = SavePage(s_message);
    if (!b_saved) {
        venue = kept;
        // The reason SavePage gave is shown with the message.
        ShowMessageId(IDS_VENUE_SETTINGS_INVALID, s_message, MB_OK | MB_ICONEXCLAMATION);
    }
    return b_saved;
}

bool VenueEditingPPage::OnSetActive()
{
    if (!EditingPPage::OnSetActive())
        return false;
    ReloadUnchanged();
    return true;
}

bool VenueEditingPPage::OnKillActive()
{
    // Checked before the base's kill-active, so nothing is transferred while the in-place edit is
    // still open.
    if (IsEditingInPlace())
        return false;
    return EditingPPage::OnKillActive();
}

void VenueEditingPPage::Undo()
{
    UndoEdits();
}

// --------------------------------------------------------- VenueDetailsPPage

VenueDetailsPPage::VenueDetailsPPage(wxWindow* p_book, EventDoc* p_doc, int n_styleKeys, int n_facilityKeys)
    : StyleFacilityPPage<VenueEditingPPage>(p_doc, n_styleKeys, n_facilityKeys, p_book, "Details", p_doc,
                                            IDS_VENUE_DETAILS_DESC)
{
    auto* p_nameLabel = new wxStaticText(this, wxID_ANY, "&Name:");
    PlaceDlgUnits(*p_nameLabel, 7, 7, 122, 9);
    pName = new wxTextCtrl(this, IDC_VENUE_NAME);
    // These are the typing limits; TransferDataToWindow raises them for a longer text already
    // stored.
    pName->SetMaxLength(kNameMax);
    PlaceDlgUnits(*pName, 7, 17, 122, 13);
    pName->Bind(wxEVT_TEXT, &VenueDetailsPPage::OnNameChanged, this);

    auto* p_locationLabel = new wxStaticText(this, wxID_ANY, "&Location:");
    PlaceDlgUnits(*p_locationLabel, 135, 7, 122, 9);
    pLocation = new wxTextCtrl(this, IDC_VENUE_LOCATION);
    pLocation->SetMaxLength(kLocationMax);
    PlaceDlgUnits(*pLocation, 135, 17, 122, 13);
    pLocation->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { MarkChanged(); });

    // The two lists go below the name and location, under their own
    // captions.
    struct Moved {
        int iId;
        const char* pLabel;
        int iX;
        int iY;
        int iHeight;
    };
    // Dialog units: two 122-wide columns at x 7 and 135, captions at y 38 and lists at y 53 and
    // 105 high, below the name and location boxes at y 17.
    const Moved a_moved[] = {
        {IDC_STYLE_CAPTION, "&Styles allowed:", 7, 38, 14},
        {IDC_STYLE_LIST, nullptr, 7, 53, 105},
        {IDC_FACILITY_CAPTION, "&Facilities provided:", 135, 38, 14},
        {IDC_FACILITY_LIST, nullptr, 135, 53, 105},
    };
    for (const Moved& moved : a_moved) {
        wxWindow* p_window = FindWindow(moved.iId);
        // A control the base page did not create is skipped.
        if (p_window == nullptr)
            continue;
        if (moved.pLabel != nullptr)
            p_window->SetLabel(moved.pLabel);
        PlaceDlgUnits(*p_window, moved.iX, moved.iY, 122, moved.iHeight);
    }
    // The name and the location come first in the tab order.
    if (wxWindow* p_first = FindWindow(IDC_STYLE_CAPTION)) {
        p_nameLabel->MoveBeforeInTabOrder(p_first);
        pName->MoveAfterInTabOrder(p_nameLabel);
        p_locationLabel->MoveAfterInTabOrder(pName);
        pLocation->MoveAfterInTabOrder(p_locationLabel);
    }
}

bool VenueDetailsPPage::OnInitDialog()
{
    StyleFacilityPPage<VenueEditingPPage>::OnInitDialog();
    AddSzControlEx(*pName, 0, 50, 0, 0);
    AddSzControlEx(*pLocation, 50, 100, 0, 0);
    return true;
}

void VenueDetailsPPage::LoadPage(VenuePSheet* p_sheet)
{
    const Venue& venue = GetVenue(p_sheet);
    sName = venue.GetName();
    sLocation = venue.GetLocation();
    GetRules().GetKeys(StyleFacilityRules::e_styles) = venue.GetStyles();
    GetRules().GetKeys(StyleFacilityRules::e_facilities) = venue.GetFacilities();
}

// Never fails: the name and location were checked when the controls were read.
BOOL VenueDetailsPPage::SavePage(std::string&)
{
    Venue& venue = GetVenue();
    // The venue's name cleans the text as it takes it.
    venue.SetName(sName);
    venue.SetLocation(sLocation);
    venue.GetStyles() = GetRules().GetKeys(StyleFacilityRules::e_styles);
    venue.GetFacilities() = GetRules().GetKeys(StyleFacilityRules::e_facilities);
    return TRUE;
}

bool VenueDetailsPPage::TransferDataToWindow()
{
    StyleFacilityPPage<VenueEditingPPage>::TransferDataToWindow();
    // The boxes limit what is typed; a longer text an event already holds
    // (a venue name may be up to 50 characters) is shown whole and kept,
    // which a box of the typing limit would refuse.
    const wxString s_name = ToWx(sName);
    const wxString s_location = ToWx(sLocation);
    // A stored name of 45 characters gives the box a limit of 45, not 30; a 20-character name
    // keeps the limit at 30.
    pName->SetMaxLength(std::max<unsigned long>(kNameMax, s_name.length()));
    pLocation->SetMaxLength(std::max<unsigned long>(kLocationMax, s_location.length()));
    // ChangeValue sends no text event, unlike SetValue, so filling the boxes neither marks the
    // page changed nor runs OnNameChanged.
    pName->ChangeValue(s_name);
    pLocation->ChangeValue(s_location);
    return true;
}

bool VenueDetailsPPage::TransferDataFromWindow()
{
    // The location is checked first, so when both texts are refused the focus lands on the
    // location; neither member changes until both texts pass.
    const std::optional<std::string> s_location = AcceptTypedText(std::string(pLocation->GetValue().utf8_str()));
    if (!s_location) {
        pLocation->SetFocus();
        return false;
    }
    const std::optional<std::string> s_name = AcceptTypedText(std::string(pName->GetValue().utf8_str()));
    if (!s_name) {
        pName->SetFocus();
        return false;
    }
    sLocation = *s_location;
    sName = *s_name;
    return StyleFacilityPPage<VenueEditingPPage>::TransferDataFromWindow();
}

bool VenueDetailsPPage::OnKillActive()
{
    if (!StyleFacilityPPage<VenueEditingPPage>::OnKillActive())
        return false;
    // A name of blanks only cleans down to nothing.
    ZelObjectName name(Venue::kMaxNameLength);
    // A name that does not convert becomes empty here and is refused as missing too.
    name.SetName(Utf8ToCp1252(std::string(pName->GetValue().utf8_str())).value_or(std::string()));
    if (name.GetName().empty()) {
        ShowMessageId(IDS_VENUE_NAME_MISSING, std::string(), MB_OK | MB_ICONEXCLAMATION);
        pName->SetFocus();
        return false;
    }
    return true;
}

void VenueDetailsPPage::OnNameChanged(wxCommandEvent&)
{
    // The title follows the typing; a character the event cannot keep is
    // refused when the page is left.
    sName = Utf8ToCp1252(std::string(pName->GetValue().utf8_str())).value_or(sName);
    // The title is set only when the page has a sheet.
    if (pSheet != nullptr)
        pSheet->SetTitleSuffix(sName.c_str());
    MarkChanged();
}

// --------------------------------------------------------------- VenuePSheet

VenuePSheet::VenuePSheet(EventDoc* p_doc, int n_styleKeys, int n_facilityKeys, wxWindow* p_parent, UINT u_firstPage,
                         const wxString& s_caption)
    : EditingPSheet(p_parent, s_caption, u_firstPage)
{
    pDetails = new VenueDetailsPPage(GetBookCtrl(), p_doc, n_styleKeys, n_facilityKeys);
    AddPage(pDetails);
    // Size and move events alike store the position.
    Bind(wxEVT_SIZE, &VenuePSheet::OnSizeOrMove, this);
    Bind(wxEVT_MOVE, &VenuePSheet::OnSizeOrMove, this);
}

bool VenuePSheet::HasLastPosition() { return g_bHasLastPosition; }

void VenuePSheet::ForgetLastPosition() { g_bHasLastPosition = false; }

void VenuePSheet::PreparePage()
{
    pDetails->LoadPage(this);
    // The title carries the working venue's name from the start, before any typing.
    SetTitleSuffix(Working.GetName().c_str());
}

int VenuePSheet::ShowModal()
{
    PreparePage();
    return EditingPSheet::ShowModal();
}

bool VenuePSheet::OnInitDialog()
{
    EditingPSheet::OnInitDialog();
    // Without a stored place the sheet keeps its default placement.
    if (g_bHasLastPosition)
        RestoreWindowPosition(g_lastVenueSheetPosition, false);
    // Set after the restore, so the size and move events caused by setup and restore are not
    // stored.
    bInitialised = true;
    return true;
}

void VenuePSheet::OnSizeOrMove(wxEvent& event)
{
    // Skip lets the default handling of the event go on.
    event.Skip();
    if (!bInitialised)
        return;
    // When storing fails, the flag keeps its previous value.
    if (StoreWindowPosition(g_lastVenueSheetPosition))
        g_bHasLastPosition = true;
}

void VenuePSheet::ShowApplied()
{
    // After Apply the title shows the name as the working venue now holds it, which SetName may
    // have cleaned.
    SetTitleSuffix(Working.GetName().c_str());
    EditingPSheet::ShowApplied();
}

bool VenuePSheet::ApplyPages()
{
    if (!EditingPSheet::ApplyPages())
        return false;
    // Runs only after the pages wrote their values, so the check sees the edited venue; without a
    // check every end passes.
    if (fAccept && !fAccept(Working)) {
        // Refused by the caller (a name another venue has): the user mends
        // the name in place, with everything else kept.
        ShowRefusedField(pDetails, IDC_VENUE_NAME);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ the port

int WxVenueSheetPort::Run(VenueSheetRequest& request)
{
    // Without an application object the sheet has no parent.
    wxWindow* p_parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    VenuePSheet sheet(request.pDoc, request.nStyleKeys, request.nFacilityKeys, p_parent,
                      static_cast<UINT>(std::max(request.iPage, 0)), ToWx(request.sCaption));
    // The request's venue is copied in; the sheet edits only this copy.
    sheet.GetVenue() = request.Working;
    sheet.SetItemPosition(request.iItem, request.nItems);
    sheet.SetAcceptCheck(request.fAccept);
    if (request.fApply)
        sheet.SetApplyStore([&request, &sheet] { return request.fApply(sheet.GetVenue()) != FALSE; });
    const int i_result = sheet.ShowModal();
    // The venue and the page go back whatever the result, a cancelled run included; the caller
    // decides by the result.
    request.Working = sheet.GetVenue();
    request.iPage = sheet.GetActivePageIndex();
    if (i_result == wxID_OK)
        return VSR_OK;
    // Next, Previous and Apply pass through as given; any other end, closing the window included,
    // becomes Cancel.
    if (i_result == VSR_NEXT || i_result == VSR_PREVIOUS || i_result == VSR_APPLY)
        return i_result;
    return VSR_CANCEL;
}

void InstallVenueSheet()
{
    // A single static port for the program's run, so the pointer handed over stays valid after
    // this returns.
    static WxVenueSheetPort port;
    SetVenueSheetPort(&port);
}
