#include "framework/ui/WxNumberBox.h"

#include <string>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/validate.h>

namespace {

// What a number box takes: the digits, and the characters given.
class NumberChars {
public:
    explicit NumberChars(const char* p_also) : sAlso(p_also != nullptr ? p_also : "") {}
    bool Takes(wxUniChar c) const
    {
        if (c >= '0' && c <= '9')
            return true;
        return c.IsAscii() && sAlso.find(static_cast<char>(c.GetValue())) != std::string::npos;
    }

private:
    std::string sAlso;
};

// A validator, so that the box hears of each typed character before the
// toolkit inserts it, as wx's own number-only filter does. It checks
// nothing when the dialog closes: the pages read the number themselves and
// say what is wrong in their own words.
class NumberBoxFilter : public wxValidator {
public:
    explicit NumberBoxFilter(const NumberChars& chars) : Chars(chars) { Bind(wxEVT_CHAR, &NumberBoxFilter::OnChar, this); }

    wxObject* Clone() const override { return new NumberBoxFilter(Chars); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }

private:
    void OnChar(wxKeyEvent& event)
    {
        event.Skip();
        const int i_code = event.GetUnicodeKey();
        // Keys that are no character (arrows, Back space, Ctrl+letter) are
        // the box's own.
        if (i_code == WXK_NONE || i_code < WXK_SPACE || i_code == WXK_DELETE)
            return;
        if (Chars.Takes(wxUniChar(static_cast<wxUint32>(i_code))))
            return;
        wxBell();
        event.Skip(false);
    }

    NumberChars Chars;
};

// A paste is taken whole or not at all, as the toolkit's number-only box
// takes it.
void RefusePastes(wxTextCtrl& box, const NumberChars& chars)
{
    box.Bind(wxEVT_TEXT_PASTE, [chars](wxClipboardTextEvent& event) {
        event.Skip();
        wxString s_text;
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data))
                s_text = data.GetText();
            wxTheClipboard->Close();
        }
        for (const wxUniChar c : s_text) {
            if (!chars.Takes(c)) {
                wxBell();
                event.Skip(false);
                return;
            }
        }
    });
}

} // namespace

void WxTakeNumbersOnly(wxTextCtrl& box, const char* p_alsoTaken)
{
    const NumberChars chars(p_alsoTaken);
    box.SetValidator(NumberBoxFilter(chars));
    RefusePastes(box, chars);
}

void WxRefuseNonDigitPastes(wxTextCtrl& box) { RefusePastes(box, NumberChars("")); }
