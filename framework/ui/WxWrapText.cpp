#include "framework/ui/WxWrapText.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <vector>
#include <wx/display.h>
#include <wx/toplevel.h>

namespace {

// The label's text laid out as the toolkit lays it out (its font, its
// words, its way of breaking lines) at the width: lines and pixel height.
// The label's own layout is the one it draws, so a copy measures exactly
// what the user will see.
struct TextMeasure {
    int nLines = 1;
    int iWidth = 0;
    int iHeight = 0;
};

TextMeasure Measure(const wxStaticText& text, int i_width)
{
    TextMeasure measure;
    GtkWidget* p_widget = text.GetHandle();
    if (p_widget == nullptr || !GTK_IS_LABEL(p_widget)) {
        const wxSize size = text.GetTextExtent(text.GetLabelText());
        measure.iWidth = size.x;
        measure.iHeight = size.y;
        return measure;
    }
    GtkLabel* p_label = GTK_LABEL(p_widget);
    PangoLayout* p_layout = pango_layout_copy(gtk_label_get_layout(p_label));
    pango_layout_set_width(p_layout, i_width > 0 ? i_width * PANGO_SCALE : -1);
    pango_layout_set_wrap(p_layout, gtk_label_get_line_wrap_mode(p_label));
    pango_layout_set_ellipsize(p_layout, PANGO_ELLIPSIZE_NONE);
    pango_layout_get_pixel_size(p_layout, &measure.iWidth, &measure.iHeight);
    measure.nLines = pango_layout_get_line_count(p_layout);
    g_object_unref(p_layout);
    // What the label's style puts around its text.
    GtkStyleContext* p_style = gtk_widget_get_style_context(p_widget);
    GtkBorder padding{};
    GtkBorder border{};
    gtk_style_context_get_padding(p_style, gtk_style_context_get_state(p_style), &padding);
    gtk_style_context_get_border(p_style, gtk_style_context_get_state(p_style), &border);
    measure.iWidth += padding.left + padding.right + border.left + border.right;
    measure.iHeight += padding.top + padding.bottom + border.top + border.bottom;
    return measure;
}

} // namespace

WxWrapText::WxWrapText(wxWindow* p_parent, wxWindowID i_id, const wxString& s_text, int i_wrapWidth,
                       const wxPoint& pos, const wxSize& size, long l_style)
    : wxStaticText(p_parent, i_id, s_text, pos, size, l_style), iWrapWidth(i_wrapWidth)
{
    // The toolkit's label breaks its lines at the width it is given; it
    // must never be told to keep one line.
    if (GtkWidget* p_widget = GetHandle(); p_widget != nullptr && GTK_IS_LABEL(p_widget)) {
        gtk_label_set_line_wrap(GTK_LABEL(p_widget), TRUE);
        gtk_label_set_line_wrap_mode(GTK_LABEL(p_widget), PANGO_WRAP_WORD_CHAR);
    }
    // The base made its size from its own best size, a single line.
    InvalidateBestSize();
    if (size == wxDefaultSize)
        SetSize(GetBestSize());
    Bind(wxEVT_SIZE, &WxWrapText::OnSize, this);
}

int WxWrapText::HeightForWidth(int i_width) const { return Measure(*this, i_width).iHeight; }

int WxWrapText::LinesForWidth(int i_width) const { return Measure(*this, i_width).nLines; }

wxSize WxWrapText::DoGetBestSize() const
{
    const int i_oneLine = Measure(*this, -1).iWidth;
    const int i_made = iWrapWidth > 0 ? std::min(iWrapWidth, i_oneLine) : i_oneLine;
    const int i_width = iLaidOutWidth > 0 ? iLaidOutWidth : i_made;
    return wxSize(i_made, HeightForWidth(i_width));
}

void WxWrapText::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const int i_width = event.GetSize().x;
    if (i_width <= 0 || i_width == iLaidOutWidth)
        return;
    const int i_before = iLaidOutWidth > 0 ? HeightForWidth(iLaidOutWidth) : -1;
    iLaidOutWidth = i_width;
    if (HeightForWidth(i_width) == i_before)
        return;
    // Fewer or more lines: a layout that sizes the text gives it the height
    // they take, once this size has settled.
    InvalidateBestSize();
    wxWindow* p_top = wxGetTopLevelParent(this);
    if (p_top != nullptr && p_top->GetSizer() != nullptr) {
        p_top->CallAfter([p_top] {
            p_top->InvalidateBestSize();
            p_top->Layout();
        });
    }
}

namespace {

// How much narrower than placed the window's controls may end up: a window
// placed for more room than its screen's work area has opens at the room
// there is (its frame taken off), its controls placed for that by their
// anchors, so a text that widens with the window loses as much width.
int WidthLostToTheScreen(wxWindow& window)
{
    const int i_display = wxDisplay::GetFromWindow(window.GetParent() != nullptr ? window.GetParent() : &window);
    const wxRect rc_work = wxDisplay(i_display != wxNOT_FOUND ? static_cast<unsigned>(i_display) : 0u).GetClientArea();
    // The frame the window manager puts round it, where it is not known yet.
    const int i_frame = std::max(window.GetSize().x - window.GetClientSize().x, 2 * window.FromDIP(8));
    return std::max(0, window.GetClientSize().x + i_frame - rc_work.width);
}

} // namespace

void WxMakeRoomForTexts(wxWindow& window)
{
    const int i_lost = window.IsTopLevel() ? WidthLostToTheScreen(window) : 0;
    std::vector<WxWrapText*> v_texts;
    for (wxWindow* p_child : window.GetChildren()) {
        if (auto* p_text = dynamic_cast<WxWrapText*>(p_child))
            v_texts.push_back(p_text);
    }
    std::stable_sort(v_texts.begin(), v_texts.end(),
                     [](const WxWrapText* a, const WxWrapText* b) { return a->GetPosition().y < b->GetPosition().y; });
    for (WxWrapText* p_text : v_texts) {
        const wxRect rc = p_text->GetRect();
        const int i_grow = p_text->HeightForWidth(std::max(rc.width - i_lost, rc.width / 2)) - rc.height;
        if (i_grow <= 0)
            continue;
        const int i_bottom = rc.GetBottom() + 1;
        for (wxWindow* p_child : window.GetChildren()) {
            if (p_child != p_text && !p_child->IsTopLevel() && p_child->GetPosition().y >= i_bottom)
                p_child->Move(p_child->GetPosition() + wxPoint(0, i_grow));
        }
        p_text->SetSize(rc.width, rc.height + i_grow);
        const wxSize client = window.GetClientSize();
        window.SetClientSize(client.x, client.y + i_grow);
    }
}
