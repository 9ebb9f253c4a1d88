/*
 * Converts text between the program's code-page 1252 strings and wx's strings by way of UTF-8, and
 * sets text and combo boxes to refuse unkeepable text through the text guard.
 */
#include "framework/ui/WxText.h"
#include "framework/Encoding.h"
#include "framework/ui/WxTextGuard.h"

#include <wx/combobox.h>
#include <wx/textctrl.h>

wxString ToWx(const std::string& s_cp1252) { return wxString::FromUTF8(Cp1252ToUtf8(s_cp1252)); }

std::optional<std::string> FromWx(const wxString& s, std::string* s_bad)
{
    // The buffer is held while it is copied, and its length is passed so that an embedded NUL does
    // not cut the text short.
    const wxScopedCharBuffer buf = s.utf8_str();
    return Utf8ToCp1252(std::string(buf.data(), buf.length()), s_bad);
}

namespace {

wxtextguard::Rules KeepableOnly()
{
    wxtextguard::Rules rules;
    rules.bKeepableOnly = true;
    return rules;
}

} // namespace

void WxRefuseUnkeepableText(wxTextCtrl& box) { wxtextguard::Guard(box, box, KeepableOnly()); }

void WxRefuseUnkeepableText(wxComboBox& box) { wxtextguard::Guard(box, box, KeepableOnly()); }

bool WxIsRefusingText(const wxWindow& box) { return wxtextguard::IsRefusing(box); }
