/*
 * Edits a label stock: its name, stock type, orientation, eight lengths, and the counts of labels
 * across and down. Controls are built and placed in code. OnInit copies Stock into Working and
 * shows it, and each edit, focus loss, radio or spin event reads the controls back into Working
 * through ReadControls, enabling OK only when every field reads and the name is non-empty. Length
 * spin buttons hold no value: each tick steps the length by an amount from Accel, timed by fClock,
 * and ShowValues rewrites the fields. OnOK copies Working into Stock only when everything reads.
 */
#include "zelkit/controls/ui/ZelLabelStockDlg.h"

#include "framework/ui/WxIds.h"
#include "framework/ui/WxNumberBox.h"
#include "framework/ui/WxText.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/time.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Dlg = ZelLabelStockDlg;

// A length field: its edit, its spin button, and the dimension it shows.
struct LengthField {
    int iEdit;
    int iSpin;
    const char* pLabel;
    // fGet and fSet read and write one dimension of a ZelLabelDim. This lets ReadControls,
    // ShowValues and OnLengthSpin treat every length with the same loop.
    LONG (*fGet)(const ZelLabelDim&);
    void (*fSet)(ZelLabelDim&, LONG);
};

// The order sets the layout. The constructor puts the first four entries, page height and width
// and the two margins, in the left column and the remaining four in the right.
const LengthField aLengths[] = {
    {Dlg::IDC_PAGE_HEIGHT, Dlg::IDC_PAGE_HEIGHT_SPIN, "Page &height:",
     [](const ZelLabelDim& d) { return d.GetPaperDim().cy; },
     [](ZelLabelDim& d, LONG l) { d.SetPaperDim(CSize(d.GetPaperDim().cx, l)); }},
    {Dlg::IDC_PAGE_WIDTH, Dlg::IDC_PAGE_WIDTH_SPIN, "Page &width:",
     [](const ZelLabelDim& d) { return d.GetPaperDim().cx; },
     [](ZelLabelDim& d, LONG l) { d.SetPaperDim(CSize(l, d.GetPaperDim().cy)); }},
    {Dlg::IDC_TOP_MARGIN, Dlg::IDC_TOP_MARGIN_SPIN, "Top &margin:",
     [](const ZelLabelDim& d) { return d.GetTopMargin(); }, [](ZelLabelDim& d, LONG l) { d.SetTopMargin(l); }},
    {Dlg::IDC_LEFT_MARGIN, Dlg::IDC_LEFT_MARGIN_SPIN, "L&eft margin:",
     [](const ZelLabelDim& d) { return d.GetLeftMargin(); }, [](ZelLabelDim& d, LONG l) { d.SetLeftMargin(l); }},
    {Dlg::IDC_LABEL_HEIGHT, Dlg::IDC_LABEL_HEIGHT_SPIN, "Label hei&ght:",
     [](const ZelLabelDim& d) { return d.GetHeight(); }, [](ZelLabelDim& d, LONG l) { d.SetHeight(l); }},
    {Dlg::IDC_LABEL_WIDTH, Dlg::IDC_LABEL_WIDTH_SPIN, "Label w&idth:",
     [](const ZelLabelDim& d) { return d.GetWidth(); }, [](ZelLabelDim& d, LONG l) { d.SetWidth(l); }},
    {Dlg::IDC_BETWEEN_ROWS, Dlg::IDC_BETWEEN_ROWS_SPIN, "Space &between rows:",
     [](const ZelLabelDim& d) {
         LONG l_rows = 0, l_columns = 0;
         d.GetBetween(l_rows, l_columns);
         return l_rows;
     },
     [](ZelLabelDim& d, LONG l) {
         // Spacing is stored as a row and column pair, so each setter reads the pair first and
         // replaces only its own half.
         LONG l_rows = 0, l_columns = 0;
         d.GetBetween(l_rows, l_columns);
         d.SetBetween(l, l_columns);
     }},
    {Dlg::IDC_BETWEEN_COLUMNS, Dlg::IDC_BETWEEN_COLUMNS_SPIN, "Space between col&umns:",
     [](const ZelLabelDim& d) {
         LONG l_rows = 0, l_columns = 0;
         d.GetBetween(l_rows, l_columns);
         return l_columns;
     },
     [](ZelLabelDim& d, LONG l) {
         LONG l_rows = 0, l_columns = 0;
         d.GetBetween(l_rows, l_columns);
         d.SetBetween(l_rows, l);
     }},
};

// The spin buttons of the lengths never move themselves: they rest in the
// middle of their range so that both directions always give a tick.
constexpr int iSpinRest = Dlg::nMaxSpin / 2;

// Supplies fClock, the time that Accel.Next receives for each spin tick. The value is cut to 32
// bits.
DWORD SteadyMillis() { return static_cast<DWORD>(wxGetLocalTimeMillis().GetValue()); }

// A whole number within the labels' range, blanks around it allowed.
bool ReadCount(const std::string& s_text, int& i_value)
{
    // Only digits may appear between the leading and trailing blanks, so a sign, an inner space or
    // an empty field fails. The value is checked against nMaxLabels after each digit, which keeps
    // it from overflowing, and against nMinLabels at the end. On failure i_value is left
    // untouched.
    const std::size_t i_first = s_text.find_first_not_of(" \t");
    if (i_first == std::string::npos)
        return false;
    const std::size_t i_last = s_text.find_last_not_of(" \t");
    int i = 0;
    for (std::size_t u = i_first; u <= i_last; ++u) {
        if (s_text[u] < '0' || s_text[u] > '9')
            return false;
        i = i * 10 + (s_text[u] - '0');
        if (i > Dlg::nMaxLabels)
            return false;
    }
    if (i < Dlg::nMinLabels)
        return false;
    i_value = i;
    return true;
}

} // namespace

// The place helper turns dialog units into pixels for fixed controls. add_field lays out one row
// of label, edit and spin button and records the rightmost spin edge in i_spin_right, which then
// sets the second column, the buttons and the dialog width.
ZelLabelStockDlg::ZelLabelStockDlg(wxWindow* p_parent)
    : wxDialog(p_parent, WxId(IDD), "Label stock"), fClock(&SteadyMillis)
{
    // Laid out in dialog units; a spin button sits right of its edit at
    // its own width.
    const auto place = [this](wxWindow& w, int i_x, int i_y, int i_cx, int i_cy) {
        w.SetSize(wxRect(ConvertDialogToPixels(wxPoint(i_x, i_y)), ConvertDialogToPixels(wxSize(i_cx, i_cy))));
    };
    // A field at a pixel column (i_x) and a row in dialog units; the
    // spin button's right edge in pixels.
    int i_spin_right = 0;
    // The label sits 2 dialog units below the edit's top, and the spin button is centred
    // vertically on the edit at its best size. Leaving the edit validates and reshows all values.
    const auto add_field = [&](int i_edit, int i_spin, const char* p_label, int i_x, int i_y) {
        const wxPoint pt = ConvertDialogToPixels(wxPoint(0, i_y));
        auto* p_label_ctrl = new wxStaticText(this, wxID_ANY, p_label);
        p_label_ctrl->SetSize(wxRect(wxPoint(i_x, pt.y + ConvertDialogToPixels(wxPoint(0, 2)).y),
                                     ConvertDialogToPixels(wxSize(88, 8))));
        auto* p_edit = new wxTextCtrl(this, WxId(i_edit));
        p_edit->SetMaxLength(nMaxField);
        p_edit->SetSize(wxRect(wxPoint(i_x + ConvertDialogToPixels(wxPoint(90, 0)).x, pt.y),
                               ConvertDialogToPixels(wxSize(44, 13))));
        auto* p_spin = new wxSpinButton(this, WxId(i_spin), wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        const wxRect rc_edit = p_edit->GetRect();
        const wxSize sz_spin = p_spin->GetBestSize();
        p_spin->SetSize(rc_edit.GetRight() + 2, rc_edit.y + (rc_edit.height - sz_spin.y) / 2, sz_spin.x, sz_spin.y);
        i_spin_right = std::max(i_spin_right, p_spin->GetRect().GetRight());
        p_edit->Bind(wxEVT_KILL_FOCUS, &ZelLabelStockDlg::OnLeaveField, this);
        return p_spin;
    };

    auto* p_name_label = new wxStaticText(this, wxID_ANY, "&Name:");
    place(*p_name_label, 7, 9, 40, 8);
    auto* p_name = new wxTextCtrl(this, WxId(IDC_NAME));
    p_name->SetMaxLength(nMaxName);
    WxRefuseUnkeepableText(*p_name);
    place(*p_name, 50, 7, 150, 13);
    p_name->Bind(wxEVT_KILL_FOCUS, &ZelLabelStockDlg::OnLeaveField, this);
    // The name is validated on every keystroke, so OK follows it immediately.
    Bind(wxEVT_TEXT, &ZelLabelStockDlg::OnNameChange, this, WxId(IDC_NAME));

    auto* p_type = new wxStaticBox(this, wxID_ANY, "Stock type");
    place(*p_type, 7, 26, 110, 50);
    auto* p_page = new wxRadioButton(this, WxId(IDC_PAGE), "&Page", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    place(*p_page, 15, 38, 90, 10);
    auto* p_roll = new wxRadioButton(this, WxId(IDC_ROLL), "&Roll");
    place(*p_roll, 15, 50, 90, 10);
    auto* p_fanfold = new wxRadioButton(this, WxId(IDC_FANFOLD), "&Fan fold");
    place(*p_fanfold, 15, 62, 90, 10);

    auto* p_orient = new wxStaticBox(this, wxID_ANY, "Orientation");
    place(*p_orient, 125, 26, 110, 50);
    auto* p_portrait =
        new wxRadioButton(this, WxId(IDC_PORTRAIT), "Por&trait", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    place(*p_portrait, 133, 38, 90, 10);
    auto* p_landscape = new wxRadioButton(this, WxId(IDC_LANDSCAPE), "&Landscape");
    place(*p_landscape, 133, 50, 90, 10);
    for (int i_id : {IDC_PAGE, IDC_ROLL, IDC_FANFOLD, IDC_PORTRAIT, IDC_LANDSCAPE})
        Bind(wxEVT_RADIOBUTTON, &ZelLabelStockDlg::OnRadio, this, WxId(i_id));

    // Two columns: the page on the left, the labels on the right, each
    // with its count last.
    struct Row {
        int iEdit, iSpin;
        const char* pLabel;
        const LengthField* pLength;
    };
    std::vector<Row> a_columns[2];
    for (const LengthField& f : aLengths)
        a_columns[a_columns[0].size() < 4 ? 0 : 1].push_back({f.iEdit, f.iSpin, f.pLabel, &f});
    a_columns[0].push_back({IDC_ACROSS, IDC_ACROSS_SPIN, "Labels &across:", nullptr});
    a_columns[1].push_back({IDC_DOWN, IDC_DOWN_SPIN, "Labels &down:", nullptr});
    int i_x = ConvertDialogToPixels(wxPoint(7, 0)).x;
    for (const std::vector<Row>& a_rows : a_columns) {
        // Rows are 18 dialog units apart starting at 86, so each column's five rows sit at 86,
        // 104, 122, 140 and 158.
        int i_y = 86;
        for (const Row& row : a_rows) {
            wxSpinButton* p_spin = add_field(row.iEdit, row.iSpin, row.pLabel, i_x, i_y);
            // A length is a decimal number with an optional unit ("12.5 mm",
            // "1 in"); a count is whole.
            WxTakeNumbersOnly(*Edit(row.iEdit), row.pLength ? ". cehimnsCEHIMNS" : "");
            if (row.pLength) {
                // Length spins span 0 to nMaxSpin and start in the middle. OnLengthSpin vetoes
                // every change, so they stay there.
                p_spin->SetRange(0, nMaxSpin);
                p_spin->SetValue(iSpinRest);
                Bind(wxEVT_SPIN_UP, &ZelLabelStockDlg::OnLengthSpin, this, WxId(row.iSpin));
                Bind(wxEVT_SPIN_DOWN, &ZelLabelStockDlg::OnLengthSpin, this, WxId(row.iSpin));
                // Releasing the mouse on a length spin ends the current run of steps in Accel.
                p_spin->Bind(wxEVT_LEFT_UP, &ZelLabelStockDlg::OnSpinRelease, this);
            } else {
                // Count spins hold the real count within the allowed label range, and OnCountSpin
                // copies their position into the edit.
                p_spin->SetRange(nMinLabels, nMaxLabels);
                Bind(wxEVT_SPIN, &ZelLabelStockDlg::OnCountSpin, this, WxId(row.iSpin));
            }
            i_y += 18;
        }
        // The next column starts 14 dialog units right of the widest spin edge so far.
        i_x = i_spin_right + ConvertDialogToPixels(wxPoint(14, 0)).x;
    }

    // OK and Cancel at the top right, over the spin buttons' edge.
    const wxSize sz_button = ConvertDialogToPixels(wxSize(50, 14));
    // Both buttons end where the rightmost spin button ends.
    const int i_buttons = i_spin_right - sz_button.x;
    auto* p_ok = new wxButton(this, wxID_OK, "OK");
    p_ok->SetSize(wxRect(wxPoint(i_buttons, ConvertDialogToPixels(wxPoint(0, 7)).y), sz_button));
    p_ok->SetDefault();
    auto* p_cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    p_cancel->SetSize(wxRect(wxPoint(i_buttons, ConvertDialogToPixels(wxPoint(0, 25)).y), sz_button));
    Bind(wxEVT_BUTTON, &ZelLabelStockDlg::OnOK, this, wxID_OK);

    // Wide enough for the spin buttons of the right column, whatever
    // their width.
    int i_right = 0;
    for (wxWindow* p_child : GetChildren())
        i_right = std::max(i_right, p_child->GetRect().GetRight() + ConvertDialogToPixels(wxPoint(7, 0)).x);
    // The width leaves 7 dialog units past the rightmost child; the height is fixed at 180 dialog
    // units.
    SetClientSize(i_right, ConvertDialogToPixels(wxSize(0, 180)).y);
    // Values are shown on wxEVT_INIT_DIALOG, so Stock has to be set before the dialog is shown.
    Bind(wxEVT_INIT_DIALOG, &ZelLabelStockDlg::OnInit, this);
    CentreOnParent();
}

// Returns null when the id names no window or one that is not a wxTextCtrl.
wxTextCtrl* ZelLabelStockDlg::Edit(int i_id) const { return dynamic_cast<wxTextCtrl*>(FindWindow(WxId(i_id))); }

void ZelLabelStockDlg::OnInit(wxInitDialogEvent&)
{
    Working = Stock;
    ShowValues();
    // Reading the controls straight back means OK starts enabled only for a stock that reads and
    // has a name.
    ValidateStock();
    Edit(IDC_NAME)->SetFocus();
}

// Copies every control into Working even when some fail. It returns false if any text could not be
// converted by FromWx or a count did not read.
bool ZelLabelStockDlg::ReadControls()
{
    bool b_read = true;
    const std::optional<std::string> s_name = FromWx(Edit(IDC_NAME)->GetValue());
    if (s_name)
        Working.SetName(*s_name);
    else
        b_read = false;

    ZelLabelDim& dim = Working.GetDim();
    const auto checked = [this](int i_id) { return dynamic_cast<wxRadioButton*>(FindWindow(WxId(i_id)))->GetValue(); };
    if (checked(IDC_PAGE))
        dim.SetType(ZelLabelDim::stPage);
    else if (checked(IDC_ROLL))
        dim.SetType(ZelLabelDim::stRoll);
    else if (checked(IDC_FANFOLD))
        dim.SetType(ZelLabelDim::stFanFold);
    // Orientation 1 is portrait and 0 is landscape, matching ShowValues.
    dim.SetOrientation(checked(IDC_PORTRAIT) ? 1 : 0);

    for (const LengthField& f : aLengths) {
        const std::optional<std::string> s_text = FromWx(Edit(f.iEdit)->GetValue());
        if (s_text)
            f.fSet(dim, dim.Parse(*s_text));
        else
            b_read = false;
    }

    // Starting from the stored counts means a count that fails to read is written back unchanged.
    int i_down = 0, i_across = 0;
    dim.GetNLabels(i_down, i_across);
    const std::optional<std::string> s_across = FromWx(Edit(IDC_ACROSS)->GetValue());
    const std::optional<std::string> s_down = FromWx(Edit(IDC_DOWN)->GetValue());
    // b_read comes last in each && so both counts are read even after an earlier failure.
    b_read = (s_across && ReadCount(*s_across, i_across)) && b_read;
    b_read = (s_down && ReadCount(*s_down, i_down)) && b_read;
    dim.SetNLabels(i_down, i_across);
    return b_read;
}

void ZelLabelStockDlg::ShowValues()
{
    // ChangeValue raises no wxEVT_TEXT, so refreshing the name does not re-enter OnNameChange.
    Edit(IDC_NAME)->ChangeValue(ToWx(Working.GetName()));
    const ZelLabelDim& dim = Working.GetDim();
    const auto check = [this](int i_id) { dynamic_cast<wxRadioButton*>(FindWindow(WxId(i_id)))->SetValue(true); };
    switch (dim.GetType()) {
    case ZelLabelDim::stRoll: check(IDC_ROLL); break;
    case ZelLabelDim::stFanFold: check(IDC_FANFOLD); break;
    // Any type other than roll or fan fold is shown as Page.
    default: check(IDC_PAGE); break;
    }
    check(dim.GetOrientation() == 1 ? IDC_PORTRAIT : IDC_LANDSCAPE);
    for (const LengthField& f : aLengths)
        Edit(f.iEdit)->ChangeValue(ToWx(dim.FormatDimension(f.fGet(dim))));
    int i_down = 0, i_across = 0;
    dim.GetNLabels(i_down, i_across);
    for (const auto& [i_edit, i_spin, i_value] :
         {std::tuple{IDC_ACROSS, IDC_ACROSS_SPIN, i_across}, std::tuple{IDC_DOWN, IDC_DOWN_SPIN, i_down}}) {
        Edit(i_edit)->ChangeValue(wxString::Format("%d", i_value));
        // The spin position is clamped into its range, since a stored count may lie outside it.
        dynamic_cast<wxSpinButton*>(FindWindow(WxId(i_spin)))
            ->SetValue(std::clamp(i_value, int(nMinLabels), int(nMaxLabels)));
    }
}

void ZelLabelStockDlg::ValidateStock()
{
    const bool b_read = ReadControls();
    FindWindow(wxID_OK)->Enable(b_read && !Working.GetName().empty());
}

void ZelLabelStockDlg::OnLeaveField(wxFocusEvent& event)
{
    // Skip lets the edit finish its own focus handling.
    event.Skip();
    // The focus also leaves as the dialog goes.
    if (IsBeingDeleted())
        return;
    // Validating before showing turns whatever was typed into Working's values, which are then
    // redisplayed.
    ValidateStock();
    ShowValues();
}

void ZelLabelStockDlg::OnNameChange(wxCommandEvent&) { ValidateStock(); }

void ZelLabelStockDlg::OnRadio(wxCommandEvent&) { ValidateStock(); }

void ZelLabelStockDlg::OnLengthSpin(wxSpinEvent& event)
{
    // The spin button stays where it is; the value moves instead.
    event.Veto();
    const auto* p_field = std::find_if(std::begin(aLengths), std::end(aLengths),
                                       [&](const LengthField& f) { return WxId(f.iSpin) == event.GetId(); });
    // The spin id is matched against the length table; an id that is not in the table is ignored.
    if (p_field == std::end(aLengths))
        return;
    // What was typed and not yet left counts.
    ValidateStock();
    // The step size is whatever Accel.Next returns for the current time.
    const LONG l_step = Accel.Next(fClock());
    ZelLabelDim& dim = Working.GetDim();
    // Computed in 64 bits and clamped to 0 through LONG_MAX, so a step down stops at 0 and a large
    // step cannot wrap. A length of 3 stepped down by 5 becomes 0.
    const std::int64_t l_new =
        std::int64_t(p_field->fGet(dim)) + (event.GetEventType() == wxEVT_SPIN_UP ? l_step : -std::int64_t(l_step));
    p_field->fSet(dim, static_cast<LONG>(std::clamp<std::int64_t>(l_new, 0, LONG_MAX)));
    ShowValues();
}

void ZelLabelStockDlg::OnCountSpin(wxSpinEvent& event)
{
    // Unlike the length spins, count spins do move. Their position is written into the edit and
    // then read back by ValidateStock.
    const int i_edit = event.GetId() == WxId(IDC_ACROSS_SPIN) ? IDC_ACROSS : IDC_DOWN;
    Edit(i_edit)->ChangeValue(wxString::Format("%d", event.GetPosition()));
    ValidateStock();
}

void ZelLabelStockDlg::OnSpinRelease(wxMouseEvent& event)
{
    // Skip keeps the spin button's own handling of the release.
    event.Skip();
    Accel.Release();
}

void ZelLabelStockDlg::OnOK(wxCommandEvent&)
{
    // The controls are read again here, and the dialog stays open if anything fails or the name is
    // empty.
    if (!ReadControls() || Working.GetName().empty())
        return;
    Stock = Working;
    // Works both modal and modeless; a modeless dialog is hidden with its return code set.
    if (IsModal()) {
        EndModal(wxID_OK);
    } else {
        SetReturnCode(wxID_OK);
        Hide();
    }
}
