// The in-place editing list: a check-box list whose edit columns open a
// small editor over a cell, an edit box (wxTextCtrl) or a list box
// (wxListBox), both with the control id 8. A double click on a cell or
// Enter on the focused row opens it; Enter, Escape, a double click in the
// list box, a scroll, a new edit or the focus leaving ends it.
//
// By keys, as the desktop's editable lists: the focused row has a current
// cell, framed while the list has the focus (at first the first edit
// column); Left and Right move it to the edit cell beside it as the
// columns show (past the last, they scroll the list as in any list), and
// Enter or F2 opens it. A list that has the keyboard and rows always has a
// current row: one that takes the keyboard without one (its rows filled
// afresh as its page was shown again), or whose rows come while it has the
// keyboard, makes its first selected row current, or else its first row,
// selected as a click would select it, so that its keys (Enter, F2, the
// page's Move keys) act on a row; the frame is then on the first edit
// column. In an open editor Tab ends the edit as Enter does
// and opens the next edit cell of the row, Shift+Tab the one before; past
// the last (or the first) the focus goes on from the list as Tab takes it.
// A value refused by a rule keeps the keys in the list. The value
// is taken by the rules of ZelEditListRules: trimmed, refused when used in
// another row of a unique column (56012) or empty where that is not
// allowed (56013), else written through SetItemText (so the parent also
// hears LVN_SETDISPINFO for the cell).
//
// The parent is asked (ZLN_EDITTYPE, a ZelEditTypeInfo, answered at once)
// which editor a cell of an editAsk column takes, is told when the editor
// opens (LVN_BEGINLABELEDIT, a ZelEditBeginInfo: fill a list box here) and
// when the edit ended (LVN_ENDLABELEDIT, a ZelEditEndInfo).
//
// An end caused by a change of focus is carried out after the focus
// handlers have run, never inside the editor's own handler. The list is an
// in-place edit of the sheet that holds it (IZelInPlaceEdit): the sheet's
// buttons end its open edit before they act.
//
// An edit box takes only text an event file can keep (code page 1252): a
// change that brings in another character, typed, pasted or dropped, is
// undone at once, and once the change is over the user is told which
// character it was. The edit goes on with the text as it was; while the
// message is up the edit stays open, and nothing more is taken into the
// box, so that one refusal gives one message.
#pragma once

#include "zelkit/dialogs/ui/ZelSizing.h"
#include "zelkit/import/ZelEditList.h"
#include "zelkit/import/ui/ZelCheckListCtrl.h"

class wxListBox;
class wxTextCtrl;

class ZelEditListCtrl : public ZelCheckListCtrl, public IZelInPlaceEdit {
public:
    using EditType = ZelEditListRules::EditType;
    static constexpr int iEditCtrlID = ZelEditListRules::iEditCtrlID;

    ZelEditListCtrl() = default;
    ZelEditListCtrl(wxWindow* p_parent, wxWindowID i_id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, DWORD u_listStyle = 0, long l_style = wxBORDER_THEME);
    bool Create(wxWindow* p_parent, wxWindowID i_id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, DWORD u_listStyle = 0, long l_style = wxBORDER_THEME);
    ~ZelEditListCtrl() override;

    void AddEditColumn(int i_col, EditType e_type, int b_unique = 0, int b_allowEmpty = 0)
    {
        Rules.AddEditColumn(i_col, e_type, b_unique, b_allowEmpty);
    }
    // Column -1: the first edit column added.
    void BeginEdit(int i_row, int i_col);
    // TRUE when no edit was open, the value was taken or the edit was
    // cancelled; FALSE when a rule refused the value.
    BOOL EndEdit();
    // Ends the open edit as Escape in its editor does: nothing is taken,
    // and the parent hears of a cancelled end.
    void CancelEdit();
    // Closes the editor without taking its value or telling anyone.
    void AbortEdit();
    BOOL IsEditing() const { return pEditor != nullptr && iEditRow >= 0 && iEditCol >= 0; }
    int Find(int i_col, const std::string& s_text, int i_skip) const;
    // The open editor (a wxTextCtrl or a wxListBox), null when none.
    wxWindow* GetEditor() const { return pEditor; }
    int GetEditRow() const { return iEditRow; }
    int GetEditColumn() const { return iEditCol; }
    // The column of the focused row's current cell, the one Enter opens;
    // -1 without edit columns.
    int GetCurrentColumn() const { return Rules.CurrentColumn(iCurrentCol); }

    bool IsInPlaceEditOpen() const override { return IsEditing() != FALSE; }
    bool CommitInPlaceEdit() override { return EndEdit() != FALSE; }
    void DropInPlaceEdit() override { CancelEdit(); }

protected:
    // After the editor is closed, before any error is shown.
    virtual void OnEndEdit(int /*i_row*/, int /*b_cancelled*/) {}
    // The row as the check list draws it, the current cell framed.
    void DrawRow(wxDC& dc, int i_row, const wxRect& rc_row) override;
    void OnModelChanged(UINT u_change, int i_row) override;

private:
    void BindEditEvents();
    void GetEditType(int i_row, int i_col, EditType& e_type, DWORD& u_style);
    void ResizeListBox(wxListBox& box, bool b_upward);
    void DeleteEditControl();
    // Ends the open edit once the events at hand are done.
    void EndEditLater();
    void OnEditorKey(wxKeyEvent& event);
    void OnEditorKillFocus(wxFocusEvent& event);
    // Whether the edit box is telling of a character it refused: its
    // message has the keyboard for a while, and the edit goes on under it.
    bool IsTellingRefusal() const;
    void OnListBoxDblClick(wxCommandEvent& event);
    void OnListDblClick(wxMouseEvent& event);
    void OnListKey(wxKeyEvent& event);
    // Whether the row's cell in the edit column opens an editor.
    bool CellOpens(int i_row, int i_col);
    // The current cell moved to the edit cell beside it (i_step 1 right, -1
    // left) in the focused row and scrolled into view; false when there is
    // none that way.
    bool MoveCurrentCell(int i_step);
    // The column's left edge from the list's left, in the order shown.
    int ColumnLeft(int i_col) const;
    // The list scrolled sideways so that the column shows whole, as far as
    // it fits.
    void ShowColumn(int i_col);
    // Tab in an open editor: the edit ended as Enter ends it, then the next
    // edit cell of the row opened (i_step 1) or the one before (-1), or the
    // focus on from the list past the last.
    void TabToCell(int i_step);
    void OnListFocus(wxFocusEvent& event);
    // A current row for the list with the keyboard, once the events at hand
    // (a page filling the list as it is shown) are done.
    void KeepCurrentRowLater();
    void KeepCurrentRow();
    void OnListScroll(wxScrollWinEvent& event);
    void OnListWheel(wxMouseEvent& event);

    ZelEditListRules Rules;
    int iEditRow = -1;
    int iEditCol = -1;
    // The column of the current cell as the keys or an edit last chose it;
    // -1 until then (the first edit column).
    int iCurrentCol = -1;
    // The last edit ended with a rule's or the character check's refusal.
    bool bLastEndRefused = false;
    wxWindow* pEditor = nullptr;
    std::string sStartText;
    bool bCancelled = false;
    // Counts the edits opened, so that a late end finds its own edit.
    unsigned uEditSerial = 0;
    bool bCurrentRowPending = false;
};
