/*
 * Holds what every group sheet page shares: the Undo command, holding back keys and page changes
 * while an in-place editor is open, finding the working group through the sheet's IGroupPageHost,
 * and the check on leaving, which a GroupPageProtocol runs over the working and stored groups.
 * Pages supply LoadPage and IsEditingInPlace; ReloadPage loads from the working group and
 * refreshes the controls once the page is initialised. The free helpers build and read text boxes:
 * a length-limited edit, a box showing a stored text that may be longer than the typing limit, the
 * frameless description, and reading a box through AcceptTypedText.
 */
#include "sheets/GroupEditingPPage.h"

#include "framework/ui/WxText.h"
#include "model/Group.h"
#include "sheets/SheetRules.h"
#include "shell/editing/EditingPSheet.h"
#include "zelkit/base/ZelAssert.h"

#include <algorithm>
#include <wx/notebook.h>
#include <wx/settings.h>

GroupEditingPPage::GroupEditingPPage(wxWindow* p_book, const wxString& s_caption, EventDoc* p_doc,
                                     UINT u_descriptionId)
    : EditingPPage(p_book, s_caption, u_descriptionId), pDoc(p_doc)
{
    Bind(wxEVT_MENU, &GroupEditingPPage::OnUndo, this, IDC_SHEET_UNDO);
    // Bound after the toolbars' accelerators, so asked first.
    Bind(wxEVT_CHAR_HOOK, &GroupEditingPPage::OnCharHook, this);
}

void GroupEditingPPage::OnCharHook(wxKeyEvent& event)
{
    if (IsEditingInPlace()) {
        // The editor takes every key, the toolbars' accelerators and the
        // sheet's Escape included.
        event.DoAllowNextEvent();
        return;
    }
    // Outside editing, the key goes on to the accelerators and the sheet as usual.
    event.Skip();
}

bool GroupEditingPPage::OnKillActive()
{
    // The page cannot be left while an in-place editor is open.
    if (IsEditingInPlace())
        return false;
    return EditingPPage::OnKillActive();
}

// With no sheet given, the page's own sheet is used. Either must be an IGroupPageHost, whose
// working group is the copy that all pages edit.
Group& GroupEditingPPage::GetGroup(EditingPSheet* p_sheet) const
{
    if (p_sheet == nullptr) {
        ZEL_ASSERT(pSheet != nullptr);
        p_sheet = pSheet;
    }
    auto* p_host = dynamic_cast<IGroupPageHost*>(p_sheet);
    ZEL_ASSERT(p_host != nullptr);
    return p_host->GetWorkingGroup();
}

BOOL GroupEditingPPage::CheckSettings(BOOL* p_stay)
{
    auto* p_host = dynamic_cast<IGroupPageHost*>(pSheet);
    ZEL_ASSERT(p_host != nullptr);
    // The protocol compares the working group with the stored one, and the host says whether event
    // days are checked as well.
    GroupPageProtocol protocol(pDoc, p_host->GetWorkingGroup(), p_host->ChecksEventDays(), p_host->GetStoredGroup());
    BOOL b_discarded = FALSE;
    const BOOL b_ok = protocol.CheckSettings(*this, &b_discarded);
    *p_stay = b_discarded;
    if (b_discarded)
        EditsDiscarded();
    return b_ok;
}

bool GroupEditingPPage::OnSetActive()
{
    if (!EditingPPage::OnSetActive())
        return false;
    ReloadUnchanged();
    return true;
}

void GroupEditingPPage::ReloadPage()
{
    LoadPage(GetGroup());
    // Controls are refreshed only after the page's first initialisation; before that,
    // initialisation reads the loaded values itself.
    if (HasInitialisedPage())
        TransferDataToWindow();
}

void GroupEditingPPage::OnEditChange() { MarkEdited(); }

void GroupEditingPPage::OnUndo(wxCommandEvent&)
{
    UndoEdits();
}

wxTextCtrl* MakeLimitedEdit(wxWindow* p_parent, int i_id, int n_max)
{
    auto* p_edit = new wxTextCtrl(p_parent, i_id);
    p_edit->SetMaxLength(static_cast<unsigned long>(n_max));
    return p_edit;
}

void ShowStoredText(wxTextEntry& box, const wxString& s_text, unsigned long n_typingMax)
{
    // A stored text longer than the typing limit raises the limit to its length. For example, a
    // 60-character text with a limit of 40 gets a limit of 60, so the stored text fits.
    box.SetMaxLength(std::max<unsigned long>(n_typingMax, s_text.length()));
    box.ChangeValue(s_text);
}

wxWindow* MakeDescription(wxWindow* p_parent)
{
    // A read-only text without a frame wraps its lines as the page grows.
    auto* p_text = new wxTextCtrl(p_parent, IDC_PAGE_DESCRIPTION, wxString(), wxDefaultPosition, wxDefaultSize,
                                  wxTE_MULTILINE | wxTE_READONLY | wxTE_NO_VSCROLL | wxBORDER_NONE);
    // Inside a notebook a page shows the desktop's window colour.
    const bool b_inBook = p_parent->GetParent() != nullptr && dynamic_cast<wxNotebook*>(p_parent->GetParent()) != nullptr;
    // Inside a notebook the box uses the window colour, elsewhere the parent's own background, so
    // the frameless box blends into the page.
    p_text->SetBackgroundColour(b_inBook ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)
                                         : p_parent->GetBackgroundColour());
    // The description cannot take focus, so Tab passes over it.
    p_text->SetCanFocus(false);
    return p_text;
}

bool TakeBoxText(wxTextCtrl* p_box, std::string& s_out)
{
    // The buffer may point into the string: the string stays alive.
    const wxString s_value = p_box->GetValue();
    const wxScopedCharBuffer utf8 = s_value.utf8_str();
    std::optional<std::string> s_text = AcceptTypedText(std::string(utf8.data(), utf8.length()));
    // A refused text sets focus back to the box, returns false and leaves s_out as it was.
    if (!s_text) {
        p_box->SetFocus();
        return false;
    }
    s_out = *s_text;
    return true;
}
