// Text crossing between the model (code page 1252 bytes) and wx (Unicode).
#pragma once

#include <optional>
#include <string>
#include <wx/string.h>

class wxTextCtrl;

wxString ToWx(const std::string& s_cp1252);

// The model's form of s, or nothing when s holds a character code page 1252
// cannot hold; s_bad then names it.
std::optional<std::string> FromWx(const wxString& s, std::string* s_bad = nullptr);

// The box refuses a character an event file cannot keep as it is typed,
// pasted or dropped, as a cell's edit box does: the box goes back to the
// text it had before that change (a paste over a selection gives the
// selection back), the change is not passed on, and once the change's own
// notice is over one message names the character and its code, after
// which the box has the keyboard again. Text the box is given that way by
// the program is refused alike. Once a box; later calls do nothing.
void WxRefuseUnkeepableText(wxTextCtrl& box);
