// A fixed text of several words in a dialog, shown whole at any text size:
// it breaks its lines at its own width, and breaks them again whenever its
// width changes (the dialog made wider or narrower), so that no word is lost
// past its edge.
//
// The toolkit draws the label wrapped at the width the label is given; what
// a layout must know is how tall that makes it. The text's best size is the
// width it was made for (or its one line, when that is narrower) by the
// height of its lines at its present width (at the width it was made for
// before it has one). In a sizer, added with wxEXPAND, the text follows its
// dialog's width and the dialog lays out again when that changes the number
// of lines. A window that places its controls itself (dialog units and
// anchors) calls WxMakeRoomForTexts once its controls are placed: each text
// is made as tall as its lines need, and what stands below it moves down.
#pragma once

#include <wx/stattext.h>

class WxWrapText : public wxStaticText {
public:
    // i_wrapWidth: the width in pixels the text is laid out for at first
    // in a sizer (0: its size as given). l_style: a static text's
    // (wxST_NO_AUTORESIZE keeps a placed text's size when its label is set).
    WxWrapText(wxWindow* p_parent, wxWindowID i_id, const wxString& s_text, int i_wrapWidth = 0,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long l_style = 0);

    // The height the text's lines take at the width, as the toolkit draws
    // them.
    int HeightForWidth(int i_width) const;
    // The number of lines the text takes at the width.
    int LinesForWidth(int i_width) const;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnSize(wxSizeEvent& event);

    int iWrapWidth;
    // The width whose lines the best size was last given for.
    int iLaidOutWidth = -1;
};

// Each WxWrapText among the window's children is made as tall as its lines
// need at the width it has (less what the window will lose to a screen
// narrower than it); the children that stand wholly below a text move down
// by as much as it grew, and the window's client area grows with them. For
// windows whose controls are placed, not sized: call it once the controls
// are in place, before the window takes its opening size.
void WxMakeRoomForTexts(wxWindow& window);
