/*
 * Builds the settings key from the company and product names in the string table and reads and
 * writes, through the registry wrapper, the per-user flags, the conversion record and the
 * installation's paths. Two file-scope flags carry state across calls: one says whether the
 * start-up dialog is still wanted, and every start-up message clears it; the other keeps the
 * "settings not written" message to once a run. The required-module check compares each library's
 * packed version with the required one and stops at the first that falls short.
 */
#include "shell/frame/AppSettings.h"

#include "framework/Encoding.h"
#include "framework/Resources.h"
#include "framework/Settings.h"
#include "model/General.h"
#include "zelkit/values/ZelRegistry.h"

#include <cstdio>

namespace AppSettings {

namespace {

// Starts TRUE. StartupMessage, StartupMessageId and CommandLineNamesFile(TRUE) clear it, and
// SetStartupDialogFlag can set it either way.
BOOL bStartupDialog = TRUE;
// Message 10017 was shown this run.
bool bSettingsNotWrittenTold = false;

// The installation's settings file stands where the product's machine key
// stood, and the message names what the user will find on this system.
const char* const kNoProductKey = "Cannot find the product's installation settings - reinstall the product.";

// A name from the string table; a missing one shows the message and is
// empty.
std::string NameString(UINT u_id, const char* p_missing)
{
    std::string s_name;
    if (!LoadResourceString(u_id, s_name)) {
        ShowMessageBox(p_missing, MB_OK | MB_ICONEXCLAMATION);
        s_name.clear();
    }
    return s_name;
}

BOOL GetUserFlag(const char* p_name)
{
    // A key that cannot be opened and a missing value both read FALSE; any nonzero DWORD reads
    // TRUE.
    ZelRegistry key(HKEY_CURRENT_USER, GetRegistryPath(), KEY_READ, true);
    DWORD u_value = 0;
    if (!key.IsOpen() || !key.GetValue(p_name, u_value))
        return FALSE;
    return u_value != 0 ? TRUE : FALSE;
}

void SetUserFlag(const char* p_name, BOOL b_value)
{
    ZelRegistry key(HKEY_CURRENT_USER, GetRegistryPath(), KEY_WRITE, true);
    if (key.IsOpen())
        key.SetValue(p_name, static_cast<DWORD>(b_value ? 1 : 0));
}

} // namespace

// ---- names ----

std::string GetCompanyName()
{
    return NameString(IDS_COMPANY_NAME, "Cannot find string resource for company name.");
}

std::string GetProductName()
{
    return NameString(IDS_PRODUCT_NAME, "Cannot find string resource for product name.");
}

std::string GetRegistryKeyName()
{
    const std::string s_company = GetCompanyName();
    if (s_company.empty())
        return {};
    const std::string s_product = GetProductName();
    if (s_product.empty())
        return {};
    return s_company + "\\" + s_product;
}

std::string GetRegistryPath()
{
    return "Software\\" + GetRegistryKeyName();
}

std::string GetDocString(DocStringIndex e_index)
{
    std::string s_all;
    LoadResourceString(IDR_MAINFRAME, s_all);
    std::size_t u_start = 0;
    // Skips e_index newline-separated parts. For "A\nB\nC" and index 2, u_start becomes 2 and then
    // 4, and the substr gives "C". An index past the last part returns empty.
    for (int i = 0; i < e_index; ++i) {
        u_start = s_all.find('\n', u_start);
        if (u_start == std::string::npos)
            return {};
        ++u_start;
    }
    // When there is no later newline, find returns npos, so the length is huge and substr stops at
    // the string's end.
    return s_all.substr(u_start, s_all.find('\n', u_start) - u_start);
}

// ---- per-user options ----

BOOL GetOpenLast() { return GetUserFlag("OpenLast"); }
void SetOpenLast(BOOL b_value) { SetUserFlag("OpenLast", b_value); }
BOOL GetPrependSMTP() { return GetUserFlag("PrependSMTP"); }
void SetPrependSMTP(BOOL b_value) { SetUserFlag("PrependSMTP", b_value); }

// ---- the settings' conversion ----

BOOL IsConverted()
{
    ZelRegistry key(HKEY_CURRENT_USER, GetRegistryPath(), KEY_READ, false);
    std::string s_value;
    // Only a value whose first character is 'Y' counts. A missing key, a missing value or an empty
    // string all read as not converted.
    return key.IsOpen() && key.GetValue("Converted", s_value, false) && !s_value.empty() && s_value[0] == 'Y';
}

BOOL RecordConversion()
{
    ZelRegistry key(HKEY_CURRENT_USER, GetRegistryPath(), KEY_READ | KEY_WRITE, true);
    if (key.IsOpen() && key.SetValue("Converted", "Y"))
        return TRUE;
    // The user is told where the settings are, so that the file (or the
    // folder) can be put right; the start-up then goes on as it would have
    // without the message, with the start-up dialog or the last file.
    TellSettingsNotWritten();
    return FALSE;
}

// ---- settings that cannot be written ----

void TellUnwritableSettings()
{
    // The handler ignores the path it is given and names the store's own per-user file.
    CSettingsStore::Get().SetWriteFailureHandler([](const std::string&) { TellSettingsNotWritten(); });
}

void TellSettingsNotWritten()
{
    // Once shown, the message stays silent until ForgetSettingsNotWrittenTold resets the flag.
    if (bSettingsNotWrittenTold)
        return;
    bSettingsNotWrittenTold = true;
    ShowMessageId(IDS_SETTINGS_NOT_CONVERTED, Utf8ToCp1252Shown(CSettingsStore::Get().GetUserFile()),
                  MB_OK | MB_ICONEXCLAMATION);
}

void ForgetSettingsNotWrittenTold() { bSettingsNotWrittenTold = false; }

// ---- start-up messages and the start-up-dialog flag ----

BOOL GetStartupDialogFlag() { return bStartupDialog; }
void SetStartupDialogFlag(BOOL b_flag) { bStartupDialog = b_flag; }

int StartupMessage(const std::string& s_text)
{
    // The flag is cleared before the box shows, whatever the user then does.
    bStartupDialog = FALSE;
    return ShowMessageBox(s_text, MB_OK | MB_ICONEXCLAMATION);
}

int StartupMessageId(UINT u_id, const std::string& s_arg1, const std::string& s_arg2)
{
    bStartupDialog = FALSE;
    return ShowMessageId2(u_id, s_arg1, s_arg2, MB_OK | MB_ICONEXCLAMATION);
}

void CommandLineNamesFile(BOOL b_file)
{
    if (b_file)
        bStartupDialog = FALSE;
}

// ---- the installation's paths ----

BOOL ReadInstallPaths(InstallPaths& paths)
{
    ZelRegistry key(HKEY_LOCAL_MACHINE, GetRegistryPath(), KEY_READ, false);
    if (!key.IsOpen()) {
        StartupMessage(kNoProductKey);
        return FALSE;
    }
    // The key, the licence and the path are read in this order, and the first one missing ends the
    // start-up with its own message.
    if (!key.GetValue("License", paths.License, true)) {
        StartupMessage("Cannot find License Agreement file - reinstall the product.");
        return FALSE;
    }
    if (!key.GetValue("Path", paths.Path, true)) {
        StartupMessage("Cannot find installation path - reinstall the product.");
        return FALSE;
    }

    paths.UserGuide.clear();
    std::string s_guideName;
    if (!LoadResourceString(IDS_USER_GUIDE_NAME, s_guideName)) {
        StartupMessage("Cannot find string resource for user guide product name.");
    } else {
        // The guide's key is built from the company name and the guide's name. If it cannot be
        // opened, the product's key is tried instead; should that fail too, the missing-product
        // message shows again, but the paths still succeed.
        ZelRegistry guide(HKEY_LOCAL_MACHINE, "Software\\" + GetCompanyName() + "\\" + s_guideName + "\\", KEY_READ,
                          false);
        if (guide.IsOpen()) {
            if (!guide.GetValue("UserGuide", paths.UserGuide, true))
                paths.UserGuide.clear();
        } else {
            ZelRegistry product(HKEY_LOCAL_MACHINE, GetRegistryPath(), KEY_READ, false);
            if (!product.IsOpen())
                StartupMessage(kNoProductKey);
            else if (!product.GetValue("UserGuide", paths.UserGuide, true))
                paths.UserGuide.clear();
        }
    }

    // The release notes are optional; a missing value leaves them empty and does not fail.
    if (!key.GetValue("RelNotes", paths.RelNotes, true))
        paths.RelNotes.clear();
    return TRUE;
}

// ---- libraries ----

std::string FormatModuleVersion(std::uint64_t u_version)
{
    char a_text[64];
    std::snprintf(a_text, sizeof a_text, "%u.%u.%u.%u", static_cast<unsigned>((u_version >> 48) & 0xFFFF),
                  static_cast<unsigned>((u_version >> 32) & 0xFFFF), static_cast<unsigned>((u_version >> 16) & 0xFFFF),
                  static_cast<unsigned>(u_version & 0xFFFF));
    return a_text;
}

BOOL CheckRequiredModules(const std::vector<RequiredModule>& a_rows,
                          const std::function<std::uint64_t(const std::string&)>& f_version)
{
    for (const RequiredModule& row : a_rows) {
        const std::uint64_t u_installed = f_version(row.sName);
        // The rows are checked in order, and the first one below its requirement stops the check,
        // so later rows go unchecked. A library reported as 0 is below any nonzero requirement.
        if (u_installed < row.uVersion) {
            StartupMessageId(row.uMessageId, row.sName, FormatModuleVersion(u_installed));
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace AppSettings
