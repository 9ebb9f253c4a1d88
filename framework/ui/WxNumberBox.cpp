#include "framework/ui/WxNumberBox.h"
#include "framework/ui/WxTextGuard.h"

#include <string>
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
// toolkit takes it, as wx's own number-only filter does: a refused key
// takes nothing away (a selection it would have replaced stays in the
// text). It checks nothing when the dialog closes: the pages read the
// number themselves and say what is wrong in their own words.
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
        // The caret where the character would have gone, nothing selected,
        // as after any refusal.
        if (auto* p_box = dynamic_cast<wxTextCtrl*>(GetWindow())) {
            long l_from = 0;
            long l_to = 0;
            p_box->GetSelection(&l_from, &l_to);
            if (l_to != l_from)
                p_box->SetInsertionPoint(l_from);
        }
    }

    NumberChars Chars;
};

// Every text that comes into the box, heard before it goes in.
void TakeOnly(wxTextCtrl& box, const NumberChars& chars)
{
    wxtextguard::Rules rules;
    rules.fTakes = [chars](wxUniChar c) { return chars.Takes(c); };
    wxtextguard::Guard(box, box, rules);
}

} // namespace

void WxTakeNumbersOnly(wxTextCtrl& box, const char* p_alsoTaken)
{
    const NumberChars chars(p_alsoTaken);
    box.SetValidator(NumberBoxFilter(chars));
    TakeOnly(box, chars);
}

void WxRefuseNonDigitPastes(wxTextCtrl& box) { TakeOnly(box, NumberChars("")); }
