// Text crossing between the model (code page 1252 bytes) and wx (Unicode).
#pragma once

#include <optional>
#include <string>
#include <wx/string.h>

class wxComboBox;
class wxTextCtrl;
class wxWindow;

wxString ToWx(const std::string& s_cp1252);

// The model's form of s, or nothing when s holds a character code page 1252
// cannot hold; s_bad then names it.
std::optional<std::string> FromWx(const wxString& s, std::string* s_bad = nullptr);

// The box refuses a character an event file cannot keep as it is typed,
// pasted (Ctrl+V, the menu, a middle click) or dropped: the toolkit is
// stopped before the character enters the box, so its text never holds
// it. The box is given back the text it had before the user's action
// (what a paste or a key would have replaced is put back), the caret
// where the refused text would have gone and nothing selected; then one
// message names the character and its code, after which the box has the
// keyboard again with its caret there, and what is typed next goes in
// there. Until the message is answered the box takes no other change: the
// rest of a burst of typing goes with the refused character. Text the
// program gives the box is refused alike. Once a box; later calls do
// nothing. The combo box is one whose text can be typed.
void WxRefuseUnkeepableText(wxTextCtrl& box);
void WxRefuseUnkeepableText(wxComboBox& box);

// Whether a refusal of the guarded box is under way: from the refused
// change until its message is answered. A cell editor that ends its edit
// when it loses the keyboard keeps the edit while the message has it.
bool WxIsRefusingText(const wxWindow& box);
