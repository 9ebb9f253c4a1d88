// What of a label's text the display shows, for display tests of texts that
// must be read whole at any text size (GDK_DPI_SCALE): the toolkit's own
// layout of each label, the lines as it draws them, against the room the
// label was given. Links GTK 3 (PkgConfig::GTK3).
#pragma once

#include <chrono>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <string>
#include <thread>
#include <wx/app.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/window.h>

// The label as the toolkit shows it: its text's lines laid out at the
// width it was given, and the room it was given.
struct ShownLabel {
    std::string sText;
    int nLines = 0;
    // The bytes of the text the first line holds.
    int nFirstLine = 0;
    int iTextWidth = 0;
    int iTextHeight = 0;
    int iWidth = 0;
    int iHeight = 0;
};

inline ShownLabel Shown(wxStaticText& text)
{
    ShownLabel shown;
    GtkWidget* p_widget = text.GetHandle();
    GtkLabel* p_label = GTK_LABEL(p_widget);
    shown.sText = gtk_label_get_text(p_label);
    PangoLayout* p_layout = gtk_label_get_layout(p_label);
    pango_layout_get_pixel_size(p_layout, &shown.iTextWidth, &shown.iTextHeight);
    shown.nLines = pango_layout_get_line_count(p_layout);
    shown.nFirstLine = pango_layout_get_line_readonly(p_layout, 0)->length;
    GtkAllocation allocation;
    gtk_widget_get_allocation(p_widget, &allocation);
    shown.iWidth = allocation.width;
    shown.iHeight = allocation.height;
    return shown;
}

// Lets the toolkit give each label of the window the size wx gave it: the
// toolkit lays its widgets out on its next frame, after wx has set sizes.
inline void SettleTexts(wxWindow& window)
{
    const auto t_end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        bool b_settled = true;
        for (wxWindow* p_child : window.GetChildren()) {
            auto* p_text = dynamic_cast<wxStaticText*>(p_child);
            if (p_text == nullptr || !p_text->IsShownOnScreen())
                continue;
            GtkAllocation allocation;
            gtk_widget_get_allocation(p_text->GetHandle(), &allocation);
            b_settled = b_settled && allocation.width == p_text->GetSize().x && allocation.height == p_text->GetSize().y;
        }
        if (b_settled || std::chrono::steady_clock::now() > t_end)
            return;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Every label of the window (a dialog, or a page of a sheet) that is shown
// holds its whole text: no line below its lower edge or past its right
// edge, no text cut short, and none reaches over another control of the
// window (a group box holds its labels) or out of the window (a page that
// scrolls: out of the whole of it). Returns the number of labels seen.
inline int ExpectEveryTextWhole(wxWindow& dlg, const std::string& s_where)
{
    SCOPED_TRACE(s_where);
    SettleTexts(dlg);
    auto* p_scrolled = dynamic_cast<wxScrollHelper*>(&dlg);
    const wxRect rc_client(wxPoint(0, 0), p_scrolled != nullptr ? dlg.GetVirtualSize() : dlg.GetClientSize());
    const auto f_unscrolled = [p_scrolled](const wxRect& rc) {
        return p_scrolled != nullptr ? wxRect(p_scrolled->CalcUnscrolledPosition(rc.GetPosition()), rc.GetSize()) : rc;
    };
    int n_texts = 0;
    for (wxWindow* p_child : dlg.GetChildren()) {
        auto* p_text = dynamic_cast<wxStaticText*>(p_child);
        if (p_text == nullptr || !p_text->IsShown() || p_text->GetLabel().empty())
            continue;
        ++n_texts;
        const ShownLabel shown = Shown(*p_text);
        SCOPED_TRACE(shown.sText);
        EXPECT_EQ(wxString::FromUTF8(shown.sText), p_text->GetLabelText()) << "the whole text is the label's";
        EXPECT_LE(shown.iTextHeight, shown.iHeight) << shown.nLines << " lines in a label of " << shown.iHeight
                                                    << " pixels";
        EXPECT_LE(shown.iTextWidth, shown.iWidth);
        EXPECT_TRUE(rc_client.Contains(f_unscrolled(p_text->GetRect()))) << "the label is inside its window";
        // The part of the label its lines take reaches over no other
        // control.
        const wxRect rc_lines(p_text->GetPosition(), wxSize(shown.iTextWidth, shown.iTextHeight));
        for (wxWindow* p_other : dlg.GetChildren()) {
            if (p_other == p_text || !p_other->IsShown() || dynamic_cast<wxStaticText*>(p_other) != nullptr
                || dynamic_cast<wxStaticBox*>(p_other) != nullptr)
                continue;
            EXPECT_FALSE(rc_lines.Intersects(p_other->GetRect()))
                << "the text runs over " << p_other->GetClassInfo()->GetClassName() << " '"
                << p_other->GetLabel() << "'";
        }
    }
    return n_texts;
}
