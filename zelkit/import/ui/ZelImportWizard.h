// The import wizard's window: a resizable property sheet in wizard mode
// over the wizard's rules (ZelImportWizardCore), with two pages. The first
// step (ZelImportStep1) shows a preview of the text and whether it is
// delimited or fixed width; for fixed width the preview shows where the
// columns start, and the user adds, moves and removes the breaks between
// them with the mouse or, once Tab has brought the keyboard to the
// preview, with the keys its instruction names. The column page (ZelImportColMap, "Text Import
// Wizard - Columns and Fields") has one row per column of the text (cut at
// those breaks, or split at the delimiter), whose field cell opens a list
// box of the fields on a double click; Back returns to the first step.
//
// Loading this library installs the window as the importer's wizard port
// (ZelGetImportWizardPort), so imports show it, and the library's progress
// dialog as the import's progress port (ZelGetImportProgressPort): titled
// "Importing", the record under way as its status line, the bar in
// thousandths of the source, and a Cancel; the program's other windows take
// no input while it shows.
#pragma once

#include "zelkit/import/ZelImport.h"
#include "zelkit/import/ui/ZelEditListCtrl.h"
#include "zelkit/dialogs/ui/ZelSizing.h"

#include <wx/vlbox.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class wxRadioButton;
class wxScrollBar;
class wxStaticText;
class ZelNotifyEvent;

class ZelImportWizard : public ZelSizingPropSheet {
public:
    ZelImportWizard(ZelImportWizardCore& core, UINT u_captionId, wxWindow* p_parent = nullptr, UINT u_selectPage = 0);
    ZelImportWizard(ZelImportWizardCore& core, const std::string& s_caption, wxWindow* p_parent = nullptr,
                    UINT u_selectPage = 0);

    ZelImportWizardCore& GetCore() { return Core; }

private:
    ZelImportWizardCore& Core;
};

// A wizard page; its preview list (when it has one) shows records of the
// text with their numbers, scrolled by the page's own scroll bars.
class ZelImportStep : public ZelSizingPropPage {
public:
    ZelImportStep(wxWindow* p_book, const wxString& s_caption, wxWindowID i_id = wxID_ANY);

    ZelImportWizard& GetWizard() const;
    // As in any wizard, the title bar shows the active page's caption.
    bool OnSetActive() override;
    // The page's preview list, null when it has none.
    virtual wxVListBox* GetPreviewList() { return nullptr; }

protected:
    // The wizard's buttons for this page: Back whenever a page stands
    // before it, Next and Finish as given.
    void SetStepButtons(bool b_next, bool b_finish);
    // Fills the preview from the first visible record and sets the bars.
    void FillPreview();
    // The bars' ranges for the records and the text the preview holds.
    void UpdatePreviewBars();
    void OnPreviewScroll(wxScrollEvent& event);
    // The preview's first record (b_vertical) or first character moved by
    // the step, within the bar's range.
    void ScrollPreview(bool b_vertical, int i_step);

    int iFirstLine = 0;
    int iHorzOffset = 0;
    wxScrollBar* pVScroll = nullptr;
    wxScrollBar* pHScroll = nullptr;
};

// The preview list: owner-drawn records in a fixed-pitch font, a number
// column at the left, the text from the page's horizontal offset. With
// column breaks given it draws them as lines between the characters, and
// a click in the text adds a break there, a break dragged moves, and a
// break double-clicked goes (a break dragged to the start goes too); each
// edit is handed to the page.
//
// While it has the keyboard it draws the caret between two characters, a
// bar in the text's colour, and the break at the caret thicker, in the
// breaks' colour round that bar. Its keys go to the page as the rules'
// break keys (ZelImportWizardCore::BreakKey): Left and Right (with Ctrl by
// words, with Shift the break at the caret), Home, End, [ and ], Insert or
// Space, Delete. Up, Down and the page keys scroll the records, and without
// breaks Left, Right, Home and End scroll the text sideways. Tab, Enter,
// Escape and the access keys go on to the wizard.
class ZelImportPreview : public wxVListBox {
public:
    // caret: a click on a break that left it where it was.
    enum class Edit { add, move, remove, caret };
    // The edit, the break's position (in characters) and, for a move,
    // where it went.
    using EditHandler = std::function<void(Edit, UINT, UINT)>;
    using KeyHandler = std::function<void(ZelImportWizardCore::BreakKey)>;
    // Records (b_vertical) or characters to scroll by, negative back; a
    // step past the end scrolls to the end.
    using ScrollHandler = std::function<void(bool b_vertical, int i_step)>;
    static constexpr int iScrollToEnd = 1 << 20;

    ZelImportPreview(wxWindow* p_parent, wxWindowID i_id);
    ~ZelImportPreview() override;
    void SetLines(std::vector<std::pair<long, std::string>> v_lines);
    void SetOffset(int i_offset);
    // The width of a column: every character is drawn in a cell this wide,
    // whatever font the desktop gives (its monospace font need not be
    // fixed, as under some languages it is not).
    int GetCharWidth() const override;
    int GetLineHeight() const;
    // The widest text in characters.
    int GetWidestLine() const;
    // The text of line n as drawn (code page 1252; tabs at their stops).
    const std::string& GetLineText(std::size_t n) const { return vLines.at(n).second; }
    // The breaks shown and edited (column starts other than 0); none shown
    // and no edits when b_edit is false.
    void SetBreaks(const std::vector<UINT>& v_breaks, bool b_edit);
    const std::vector<UINT>& GetBreaks() const { return vBreaks; }
    bool IsEditingBreaks() const { return bEditBreaks; }
    void SetEditHandler(EditHandler f_edit) { fEdit = std::move(f_edit); }
    void SetKeyHandler(KeyHandler f_key) { fKey = std::move(f_key); }
    void SetScrollHandler(ScrollHandler f_scroll) { fScroll = std::move(f_scroll); }
    // The caret, drawn while the preview has the keyboard and shows breaks.
    void SetCaret(UINT u_pos);
    UINT GetCaret() const { return uCaret; }
    // The lines' texts as drawn, for the rules' keys.
    std::vector<std::string> GetLineTexts() const;
    // How many characters of a line the preview shows across.
    int GetVisibleColumns() const;
    // The break key an arrow, Home, End, Insert, Space or Delete stands for
    // (with Ctrl and Shift as pressed), or a character [ or ]; false for
    // any other key.
    static bool KeyToBreakKey(int i_keyCode, bool b_ctrl, bool b_shift, ZelImportWizardCore::BreakKey& e_key);
    static bool CharToBreakKey(wxChar c_char, ZelImportWizardCore::BreakKey& e_key);
    // Where, in the window, the line between character u_pos - 1 and
    // character u_pos stands; and the character boundary nearest to x.
    int BreakX(UINT u_pos) const;
    int PositionAt(int i_x) const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rc, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rc, size_t n) const override;

private:
    // The font's width of each character of the code page, and of a run of
    // 64 of its widest ASCII letter, measured once for each font.
    struct CharWidths {
        wxString sFont;
        std::array<int, 256> aWidths{};
        int iRunOf64 = 0;
    };
    const CharWidths& MeasureChars() const;
    // The cells the characters are drawn in: as wide as the widest of the
    // font's printable ASCII characters and of the characters the lines
    // hold, and whether each of those is that wide, also in a run (then a
    // line is drawn whole, as the font lays it out).
    struct Cells {
        int iWidth = 1;
        bool bFixed = true;
    };
    Cells MeasureCells() const;
    // The left edge of the text, right of the number column.
    int TextLeft() const;
    // The break within reach of x, -1 for none.
    int BreakNear(int i_x) const;
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    void EndDrag();

    std::vector<std::pair<long, std::string>> vLines;
    int iOffset = 0;
    std::vector<UINT> vBreaks;
    bool bEditBreaks = false;
    EditHandler fEdit;
    KeyHandler fKey;
    ScrollHandler fScroll;
    UINT uCaret = 0;
    // The break being dragged and where it would go, -1 when none.
    int iDragFrom = -1;
    int iDragTo = -1;
    mutable CharWidths FontChars;
};

class ZelImportColMap : public ZelImportStep {
public:
    enum : UINT { IDD = 26016, IDC_LIST = 56048 };

    ZelImportColMap(wxWindow* p_book, const std::string& s_fieldHeading);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool TransferDataFromWindow() override;
    ZelEditListCtrl& GetList() { return *pList; }
    // The rows again from the text as the first step now cuts it.
    void FillRows();
    // The line above the list that tells how a column gets its field.
    wxString GetInstruction() const;

private:
    struct ListColumn {
        std::string sHeading;
        int iFormat;
        bool bEditable;
        ZelEditListRules::EditType eType;
        int iReserved;
    };
    void SetWizardButtons();
    void OnListNotify(ZelNotifyEvent& event);

    wxStaticText* pInstruction;
    ZelEditListCtrl* pList;
    std::string sFieldHeading;
    std::vector<ListColumn> vColumns;
    int iSampleCol = -1;
    int iTypeCol = -1;
    int iFieldCol = -1;
};

class ZelImportStep1 : public ZelImportStep {
public:
    enum : UINT {
        IDD = 26003,
        IDC_RESULT = 26035,
        IDC_DELIMITED = 26036,
        IDC_FIXED = 26037,
        IDC_FILENAME = 26038,
        IDC_VSCROLL = 26039,
        IDC_HSCROLL = 26040,
        IDC_PREVIEW = 26041,
    };

    explicit ZelImportStep1(wxWindow* p_book);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool TransferDataFromWindow() override;
    wxVListBox* GetPreviewList() override { return pPreview; }
    ZelImportPreview& GetPreview() { return *pPreview; }
    // 0 delimited, 1 fixed width.
    int GetLayoutChoice() const;
    // The line under the layout's choice that tells, for fixed width, how
    // the mouse and the keys edit the column breaks.
    static wxString BreakHelp();

private:
    void OnLayoutChosen(wxCommandEvent& event);
    void OnBreakEdited(ZelImportPreview::Edit e_edit, UINT u_pos, UINT u_to);
    void OnBreakKey(ZelImportWizardCore::BreakKey e_key);
    // The preview scrolled sideways as far as needed to show the caret.
    void KeepCaretInView();
    // The breaks and the line that tells how to edit them, for the layout
    // chosen.
    void ShowBreaks();

    wxRadioButton* pDelimited;
    wxRadioButton* pFixed;
    wxStaticText* pResult;
    wxStaticText* pBreakHelp;
    wxStaticText* pPreviewLabel;
    wxStaticText* pFileName;
    ZelImportPreview* pPreview;
};
