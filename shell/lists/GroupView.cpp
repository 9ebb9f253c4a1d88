/*
 * Presents the event's groups in a list pane, handing the group logic to a GroupViewCore: texts,
 * rows, selection marks, preferences, mail and import fields all go through pCore. The
 * WxGroupViewCore subclass ties that core to the program, sending its selection hints through the
 * wx document and its print orientation to the application. Rows are filled through the core, then
 * columns are widened by measuring the core's texts, once on the first update that finds groups
 * unless a stored layout was applied. Selecting, unselecting and toggling first go through
 * ItemListCore and only then mark the group in the document. Menu commands are bound once in the
 * constructor, and RegisterGroupView registers a factory that makes a new GroupView per pane.
 */
#include "shell/lists/GroupView.h"

#include "framework/ui/WxText.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "shell/frame/CommandIds.h"
#include "shell/frame/EventDocument.h"
#include "shell/lists/GroupFieldTexts.h"
#include "shell/frame/PaneView.h"
#include "shell/frame/RotavexApp.h"
#include "shell/frame/WxCommands.h"
#include "zelkit/base/ZelAssert.h"
#include "zelkit/windows/ZelWindowServices.h"

#include <wx/menu.h>

namespace {

enum : UINT {
    IDS_GROUPS_TITLE = 59157,
    IDS_GROUP_TITLE = 59166,
    IDS_GROUP_NOUN_ONE = 59148,
    IDS_GROUPS_NOUN = 59151,
    IDS_GROUPS_COUNT = 59154,
};

// Menu 266, the pane's context menu (0: a separator).
struct ContextMenuItem {
    // Zero marks a separator, whose label is null.
    UINT uCommand;
    const char* pLabel;
};
// The context menu shows these entries in this order.
const ContextMenuItem aContextMenu[] = {
    {ID_LIST_CHANGE, "C&hange"},
    {ID_EDIT_CLEAR, "&Delete"},
    {0, nullptr},
    {GroupView::ID_APPLY_ROSTER_PREFS, "Apply group &rostering preferences"},
};

// The core in the program: the selection hint goes to every view but this
// one, and the orientation to the application.
class WxGroupViewCore : public GroupViewCore {
public:
    WxGroupViewCore(GroupView& view) : GroupViewCore(view), View(view) {}

protected:
    // The hint is wrapped in a CViewHint with this view given as sender; with no document attached
    // nothing is sent.
    void SendSelectionHint(const UpdateViewHint& hint) override
    {
        if (wxDocument* p_doc = View.GetDocument()) {
            CViewHint wx_hint(hint);
            p_doc->UpdateAllViews(&View, &wx_hint);
        }
    }
    void SetPortrait(BOOL b_portrait) override
    {
        // Without the application object the orientation is dropped.
        if (CRotavexApp* p_app = TheApp())
            p_app->SetPortrait(b_portrait);
    }

private:
    GroupView& View;
};

} // namespace

// pCore is made in the initializer list, before the body, because the import fields are filled
// from it; the column definitions are set before their titles are built.
GroupView::GroupView() : pCore(std::make_unique<WxGroupViewCore>(*this))
{
    SetColumnDefs(GroupViewCore::ColumnDefs());
    BuildColumnTitles();
    pCore->FillImportFields(ImportFields);
    BindGroupCommands();
}

GroupView::~GroupView() = default;

// ------------------------------------------------------------------ rows

void GroupView::FillList()
{
    // Redraw is held off while rows go in, so the list paints once at the end.
    SetRedraw(FALSE);
    // Columns are inserted only into a list that has none, so a refill adds rows without doubling
    // the columns.
    if (GetList().GetColumnCount() == 0)
        pCore->InsertColumns();
    pCore->AddRows();
    AutoSizeAll();
    SetRedraw(TRUE);
}

void GroupView::OnUpdate(wxView* p_sender, wxObject* p_hint)
{
    ItemListView::OnUpdate(p_sender, p_hint);
    // The pane's first fill comes before an event is open: the columns are
    // fitted once there are groups to fit them to.
    if (!bFitted && GetListCtrl() != nullptr && GetList().GetItemCount() > 0 && !IsDocumentBusy()) {
        // Set before fitting so the fit happens once; ApplyLayout sets it too, which keeps a
        // stored layout's widths from being replaced here.
        bFitted = true;
        AutoSizeAll();
        GetListCtrl()->UpdateLayout();
        GetListCtrl()->Refresh();
    }
}

void GroupView::ApplyLayout(const ViewLayout& layout)
{
    ItemListView::ApplyLayout(layout);
    bFitted = true;
}

// The base fitting runs first; the text measuring that follows starts each column from the width
// the base left.
void GroupView::AutoSizeAll()
{
    ItemListView::AutoSizeAll();
    FitColumnsToTexts();
}

// Each width is the largest of the column's current width, its title plus two margins and 16 DIP,
// and each measured cell text plus two margins and 2 pixels, then capped at 400 DIP; a column's
// row scan stops once the cap is reached. Example: with a space 4 pixels wide the margin is 8, so
// a title 60 pixels wide asks for at least 60 + 16 + 16 = 92 pixels at 100% scaling.
void GroupView::FitColumnsToTexts()
{
    // The rows are drawn from the groups, so the list's own fitting sees
    // only the titles: each column is widened to its widest text, within
    // reason for the long ones (members, addresses).
    ZelListCtrl* p_list = GetListCtrl();
    // Does nothing without a control or while the document is busy.
    if (p_list == nullptr || IsDocumentBusy())
        return;
    const int i_margin = 2 * p_list->GetTextWidth(" ");
    const int i_most = p_list->FromDIP(400);
    // As many rows as the list itself measures when it fits a column: an
    // event of thousands of groups opens without a text of each measured.
    const int n_rows = std::min(GetList().GetItemCount(), ZelListModel::iMaxRowScan);
    for (int c = 0; c < GetList().GetColumnCount(); ++c) {
        // The title with room for the sort arrow.
        int i_width = std::max(GetList().GetColumnWidth(c),
                               p_list->GetTextWidth(GroupViewCore::GetListColumnTitle(c)) + 2 * i_margin
                                   + p_list->FromDIP(16));
        for (int r = 0; r < n_rows && i_width < i_most; ++r)
            i_width = std::max(i_width, p_list->GetTextWidth(GetListText(r, c)) + 2 * i_margin + 2);
        GetList().SetColumnWidth(c, std::min(i_width, i_most));
    }
}

BOOL GroupView::AddRecordByName(const ZelFullName& name, std::string& s_error, BOOL b_flag)
{
    return pCore->AddRecordByName(name, s_error, b_flag);
}

// Zero when no event document is attached.
int GroupView::GetRecordCount()
{
    const EventDoc* p_doc = GetEventDoc();
    return p_doc != nullptr ? p_doc->GetGroups().GetNumGroups() : 0;
}

std::string GroupView::GetPluralTitle() { return LoadResString(IDS_GROUPS_TITLE, "Groups"); }
std::string GroupView::GetSingularTitle() { return LoadResString(IDS_GROUP_TITLE, "Group"); }
std::string GroupView::GetSingularNoun() { return LoadResString(IDS_GROUP_NOUN_ONE, "group"); }
std::string GroupView::GetPluralNoun() { return LoadResString(IDS_GROUPS_NOUN, "groups"); }
std::string GroupView::GetCountNoun() { return LoadResString(IDS_GROUPS_COUNT, "group(s)"); }

std::string GroupView::GetFieldText(ILVRecord p_record, int i_column)
{
    return pCore->GetFieldText(static_cast<const Group*>(p_record), i_column);
}

// List cells use the list columns, while GetRecordText and GetCellText use the print columns.
std::string GroupView::GetListText(int i_row, int i_column) { return GetFieldText(GetRecord(i_row), i_column); }

std::string GroupView::GetRecordText(ILVRecord p_record, int i_column)
{
    return pCore->GetRecordText(static_cast<const Group*>(p_record), i_column);
}

std::string GroupView::GetCellText(int i_row, int i_column)
{
    ZEL_ASSERT(!bPrintLabels);
    // A row outside the list gives an empty text rather than a record lookup.
    if (i_row < 0 || i_row >= GetRowCount())
        return {};
    return GetRecordText(GetRecord(i_row), i_column);
}

// ------------------------------------------------------------- selection

void GroupView::UnselectAll()
{
    // The selected rows are gathered first and unselected afterwards, so the GetNextItem walk does
    // not run over a selection that changes under it.
    std::vector<int> v_rows;
    for (int i = GetList().GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetList().GetNextItem(i, LVNI_SELECTED))
        v_rows.push_back(i);
    for (int i_row : v_rows)
        UnselectItem(i_row);
}

BOOL GroupView::SelectItem(int i_row)
{
    // The group's document mark and the selection hint follow only when the list accepted the
    // change.
    if (!ItemListCore::SelectItem(i_row))
        return FALSE;
    pCore->MarkSelected(i_row, GroupViewCore::e_mark_select);
    return TRUE;
}

BOOL GroupView::UnselectItem(int i_row)
{
    if (!ItemListCore::UnselectItem(i_row))
        return FALSE;
    pCore->MarkSelected(i_row, GroupViewCore::e_mark_unselect);
    return TRUE;
}

BOOL GroupView::ToggleSelect(int i_row)
{
    if (!ItemListCore::ToggleSelect(i_row))
        return FALSE;
    pCore->MarkSelected(i_row, GroupViewCore::e_mark_toggle);
    return TRUE;
}

// ---------------------------------------------------------------- labels

std::string GroupView::GetLabelText(IPrintCanvas& dc, int i_row, CRect& rc)
{
    // A row without a group has no label text.
    const Group* p_group = pCore->GetRecord(i_row);
    if (p_group == nullptr)
        return {};
    // Measuring goes through the print canvas, and rc is passed on to GroupFieldTexts by
    // reference.
    CanvasMeasurePort port(dc);
    return GroupFieldTexts::GetLabelText(port, *p_group, rc);
}

// ---------------------------------------------------------------- import

// -------------------------------------------------------------- commands

void GroupView::BindGroupCommands()
{
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnAdd(); }, CommandWxId(ID_ADD_GROUP));
    // Each apply command is paired with the core's preference mask it applies.
    const struct {
        UINT uCommand;
        UINT uMask;
    } a_prefs[] = {
        {ID_APPLY_ALL_PREFS, GroupViewCore::e_pref_all},
        {ID_APPLY_LIMITS_PREFS, GroupViewCore::e_pref_limits},
        {ID_APPLY_ALLOC_PREFS, GroupViewCore::e_pref_allocations},
        {ID_APPLY_ROSTER_PREFS, GroupViewCore::e_pref_rostering},
        {ID_APPLY_ROTATION_PREFS, GroupViewCore::e_pref_rotation},
    };
    for (const auto& pref : a_prefs) {
        // The mask is copied into each lambda, so every command keeps its own bits after the loop
        // ends.
        const UINT u_mask = pref.uMask;
        Bind(wxEVT_MENU, [this, u_mask](wxCommandEvent&) { pCore->ApplyPreferences(u_mask); },
             CommandWxId(pref.uCommand));
        // The apply commands are enabled only while some group is selected.
        Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(HasSelection() != FALSE); },
             CommandWxId(pref.uCommand));
    }
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { pCore->SendMail(); }, CommandWxId(ID_SEND_MAIL));
    // The mail commands are enabled by the core, which collects the recipients on each check.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(pCore->CanSendMail() != FALSE); },
         CommandWxId(ID_SEND_MAIL));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { pCore->SendMemberMail(); }, CommandWxId(ID_SEND_MEMBER_MAIL));
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(pCore->CanSendMemberMail() != FALSE); },
         CommandWxId(ID_SEND_MEMBER_MAIL));
}

std::unique_ptr<wxMenu> GroupView::MakeContextMenu()
{
    auto p_menu = std::make_unique<wxMenu>();
    for (const ContextMenuItem& item : aContextMenu) {
        if (item.uCommand == 0)
            p_menu->AppendSeparator();
        else
            p_menu->Append(CommandWxId(item.uCommand), item.pLabel);
    }
    // Without a selection every command item is disabled; the separator is left as it is.
    if (!HasSelection()) {
        for (wxMenuItem* p_item : p_menu->GetMenuItems())
            if (!p_item->IsSeparator())
                p_item->Enable(false);
    }
    return p_menu;
}

// ---------------------------------------------------------- registration

bool RegisterGroupView()
{
    // The factory makes a new GroupView each time a pane of this kind is created.
    return RegisterLabelPane(kGroupView, []() -> ItemLVLabels* { return new GroupView; });
}
