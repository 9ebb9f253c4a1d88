/*
 * Keeps two hives in memory. Each maps a lower-cased key path to a map from lower-cased value name
 * to typed bytes, with further maps holding the spelling kept for each path and name. Lookups
 * therefore ignore ASCII case while the file keeps the case written. Configure loads both hives
 * from text through FromText. Each change to the user hive takes the mutex, edits the maps, then
 * goes through SaveAndRelease, which rewrites the whole file with ToText and calls the failure
 * handler only once the lock is dropped. The machine hive is only read: writes to it answer
 * ERROR_ACCESS_DENIED, except CreateKey on a key it already holds, which succeeds.
 */
#include "framework/Settings.h"
#include "framework/Exceptions.h"
#include "framework/FileIO.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

// Only ASCII letters are folded. Bytes 0x80 and above pass unchanged, so letters outside ASCII
// that differ in case stay distinct.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Trims separators so "A\B\" and "\A\B" name one key.
std::string CleanPath(const std::string& s_key)
{
    // Forward slashes become backslashes, and a separator is dropped when it would open the path
    // or follow another; trailing ones go after the loop. Example: "/A//B/" becomes "A\B".
    std::string s;
    for (char c : s_key) {
        if (c == '/')
            c = '\\';
        if (c == '\\' && (s.empty() || s.back() == '\\'))
            continue;
        s += c;
    }
    while (!s.empty() && s.back() == '\\')
        s.pop_back();
    return s;
}

const char* a_hex = "0123456789abcdef";

// Control bytes other than the named ones become \x with two lower-case hex digits, so a NUL is
// written \x00. Bytes 0x80 and above pass unchanged.
std::string Escape(const std::string& s)
{
    std::string s_out;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': s_out += "\\\\"; break;
        case '"': s_out += "\\\""; break;
        case '\n': s_out += "\\n"; break;
        case '\r': s_out += "\\r"; break;
        case '\t': s_out += "\\t"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                s_out += "\\x";
                s_out += a_hex[u >> 4];
                s_out += a_hex[u & 15];
            } else {
                s_out += c;
            }
        }
    }
    return s_out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reverses Escape and also accepts \0, which ValueText writes for multi-string separators. A lone
// trailing backslash, an unknown escape, or a \x without two hex digits fails the whole text, and
// FromText then drops the line.
bool Unescape(const std::string& s, std::string& s_out)
{
    s_out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            s_out += s[i];
            continue;
        }
        if (++i >= s.size())
            return false;
        switch (s[i]) {
        case '\\': s_out += '\\'; break;
        case '"': s_out += '"'; break;
        case 'n': s_out += '\n'; break;
        case 'r': s_out += '\r'; break;
        case 't': s_out += '\t'; break;
        case '0': s_out += '\0'; break;
        case 'x': {
            if (i + 2 >= s.size())
                return false;
            const int h = HexDigit(s[i + 1]), l = HexDigit(s[i + 2]);
            if (h < 0 || l < 0)
                return false;
            s_out += static_cast<char>(h * 16 + l);
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

// String types drop one trailing NUL, which ParseValue adds back. A DWORD is four little-endian
// bytes: 01 02 00 00 gives dword:513. A DWORD of any other length, and any other type, falls
// through to hex(type): with two lower-case digits a byte.
std::string ValueText(const CSettingsStore::Value& v)
{
    const std::string s_data(v.vData.begin(), v.vData.end());
    auto strip = [](std::string s) {
        if (!s.empty() && s.back() == '\0')
            s.pop_back();
        return s;
    };
    switch (v.uType) {
    case REG_SZ: return "sz:\"" + Escape(strip(s_data)) + "\"";
    case REG_EXPAND_SZ: return "expand:\"" + Escape(strip(s_data)) + "\"";
    case REG_DWORD:
        if (v.vData.size() == 4) {
            const std::uint32_t u = v.vData[0] | (v.vData[1] << 8) | (v.vData[2] << 16) |
                                    (static_cast<std::uint32_t>(v.vData[3]) << 24);
            return "dword:" + std::to_string(u);
        }
        break;
    case REG_MULTI_SZ: {
        // Elements, each closed by "\0", as the value holds them.
        std::string s_out = "multi:\"";
        // Each NUL, including the closing ones, is written as \0 while other bytes go through
        // Escape. The text therefore keeps every NUL, and ParseValue adds none for REG_MULTI_SZ.
        for (const char c : s_data)
            s_out += c == '\0' ? std::string("\\0") : Escape(std::string(1, c));
        return s_out + "\"";
    }
    default: break;
    }
    std::string s_out = "hex(" + std::to_string(v.uType) + "):";
    for (const std::uint8_t u : v.vData) {
        s_out += a_hex[u >> 4];
        s_out += a_hex[u & 15];
    }
    return s_out;
}

// Key paths keep their backslashes as they are; only what would break the
// "[key]" line is written as %XX.
std::string KeyText(const std::string& s)
{
    std::string s_out;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        // Example: the key "A]B" is written "A%5dB", and KeyFromText turns it back.
        if (u < 0x20 || c == ']' || c == '%' || u == 0x7F) {
            s_out += '%';
            s_out += a_hex[u >> 4];
            s_out += a_hex[u & 15];
        } else {
            s_out += c;
        }
    }
    return s_out;
}

// A % without two hex digits after it fails the section header. FromText then ignores every value
// line until the next readable header.
bool KeyFromText(const std::string& s, std::string& s_out)
{
    s_out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            s_out += s[i];
            continue;
        }
        if (i + 2 >= s.size())
            return false;
        const int h = HexDigit(s[i + 1]), l = HexDigit(s[i + 2]);
        if (h < 0 || l < 0)
            return false;
        s_out += static_cast<char>(h * 16 + l);
        i += 2;
    }
    return true;
}

bool ParseQuoted(const std::string& s, std::string& s_out)
{
    // Needs at least the two quotes, and the text between them must unescape cleanly.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"')
        return false;
    return Unescape(s.substr(1, s.size() - 2), s_out);
}

bool ParseValue(const std::string& s, CSettingsStore::Value& v)
{
    std::string s_text;
    // The type and bytes are set only once the quoted text parses. String types get one closing
    // NUL, matching what ValueText stripped.
    auto with_nul = [&](std::uint32_t u_type, const std::string& s_body) {
        if (!ParseQuoted(s_body, s_text))
            return false;
        v.uType = u_type;
        v.vData.assign(s_text.begin(), s_text.end());
        if (u_type != REG_MULTI_SZ)
            v.vData.push_back(0);
        return true;
    };
    if (s.rfind("sz:", 0) == 0)
        return with_nul(REG_SZ, s.substr(3));
    if (s.rfind("expand:", 0) == 0)
        return with_nul(REG_EXPAND_SZ, s.substr(7));
    if (s.rfind("multi:", 0) == 0)
        return with_nul(REG_MULTI_SZ, s.substr(6));
    if (s.rfind("dword:", 0) == 0) {
        const std::string s_num = s.substr(6);
        // At most ten decimal digits keeps strtoull in range, and the check below rejects
        // 4294967296 through 9999999999.
        if (s_num.empty() || s_num.size() > 10 || s_num.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const unsigned long long u = std::strtoull(s_num.c_str(), nullptr, 10);
        if (u > 0xFFFFFFFFull)
            return false;
        v.uType = REG_DWORD;
        // Stored little-endian, as ValueText reads it: 513 becomes 01 02 00 00.
        v.vData = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                   static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
        return true;
    }
    if (s.rfind("hex(", 0) == 0) {
        const auto u_close = s.find("):");
        if (u_close == std::string::npos)
            return false;
        const std::string s_type = s.substr(4, u_close - 4);
        if (s_type.empty() || s_type.size() > 10 || s_type.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const std::string s_hex = s.substr(u_close + 2);
        // An odd count of hex digits or any non-hex digit fails the line. An empty hex part gives
        // a value with no bytes.
        if (s_hex.size() % 2)
            return false;
        v.uType = static_cast<std::uint32_t>(std::strtoul(s_type.c_str(), nullptr, 10));
        v.vData.clear();
        for (std::size_t i = 0; i < s_hex.size(); i += 2) {
            const int h = HexDigit(s_hex[i]), l = HexDigit(s_hex[i + 1]);
            if (h < 0 || l < 0)
                return false;
            v.vData.push_back(static_cast<std::uint8_t>(h * 16 + l));
        }
        return true;
    }
    return false;
}

} // namespace

CSettingsStore& CSettingsStore::Get()
{
    // One store for the process, built on the first call.
    static CSettingsStore store;
    return store;
}

std::string CSettingsStore::DefaultUserFile(const std::string& s_folder)
{
    std::string s_base;
    // XDG_CONFIG_HOME counts only when it is an absolute path. Otherwise HOME plus "/.config" is
    // used, and /tmp when HOME is unset or empty. Example: HOME=/home/u with folder "app" gives
    // /home/u/.config/app/settings.
    if (const char* p = std::getenv("XDG_CONFIG_HOME"); p && *p == '/')
        s_base = p;
    else if (const char* h = std::getenv("HOME"); h && *h)
        s_base = std::string(h) + "/.config";
    else
        s_base = "/tmp";
    return s_base + "/" + s_folder + "/settings";
}

std::string CSettingsStore::ToText(const std::map<std::string, std::map<std::string, Value>>& m_hive)
{
    // The header line starts with ';', which FromText skips as a comment. Keys and names come out
    // in the maps' byte order, so the same hive always gives the same text.
    std::string s_out = "; settings: one [key] a section, one \"name\"=type:value a line\n";
    for (const auto& [s_key, m_values] : m_hive) {
        s_out += "\n[" + KeyText(s_key) + "]\n";
        for (const auto& [s_name, v] : m_values)
            s_out += "\"" + Escape(s_name) + "\"=" + ValueText(v) + "\n";
    }
    return s_out;
}

std::map<std::string, std::map<std::string, CSettingsStore::Value>> CSettingsStore::FromText(const std::string& s_text)
{
    std::map<std::string, std::map<std::string, Value>> m_hive;
    std::map<std::string, Value>* p_key = nullptr;
    std::size_t u_start = 0;
    // Using <= lets text without a final newline still yield its last line. A final newline yields
    // one more empty line, which is skipped.
    while (u_start <= s_text.size()) {
        auto u_end = s_text.find('\n', u_start);
        if (u_end == std::string::npos)
            u_end = s_text.size();
        std::string s_line = s_text.substr(u_start, u_end - u_start);
        u_start = u_end + 1;
        if (!s_line.empty() && s_line.back() == '\r')
            s_line.pop_back();
        if (s_line.empty() || s_line[0] == ';' || s_line[0] == '#')
            continue;
        // A section header switches the current key. A header that fails KeyFromText clears it, so
        // its value lines are dropped rather than filed under the previous key. Paths are cleaned
        // here; LoadHive folds their case.
        if (s_line.front() == '[' && s_line.back() == ']') {
            std::string s_key;
            if (KeyFromText(s_line.substr(1, s_line.size() - 2), s_key)) {
                s_key = CleanPath(s_key);
                p_key = &m_hive[s_key];
            } else {
                p_key = nullptr;
            }
            continue;
        }
        if (!p_key || s_line.front() != '"')
            continue;
        // The name's closing quote is the first one not escaped.
        std::size_t i = 1;
        // Skipping the byte after each backslash keeps an escaped quote inside the name. Example:
        // for "a\"b"=dword:1 the loop stops at index 5, so the name is a"b and the value text
        // starts at index 7.
        for (; i < s_line.size(); ++i) {
            if (s_line[i] == '\\')
                ++i;
            else if (s_line[i] == '"')
                break;
        }
        if (i + 1 >= s_line.size() || s_line[i + 1] != '=')
            continue;
        std::string s_name;
        Value v;
        // A later line with the same name in the same section replaces the earlier one.
        if (ParseQuoted(s_line.substr(0, i + 1), s_name) && ParseValue(s_line.substr(i + 2), v))
            (*p_key)[s_name] = std::move(v);
    }
    return m_hive;
}

void CSettingsStore::LoadHive(Hive& hive, const std::string& s_file)
{
    // The hive is emptied first, so a reload keeps no old keys and a failed read leaves it empty.
    hive = Hive{};
    if (s_file.empty())
        return;
    std::vector<std::uint8_t> v_bytes;
    try {
        // Only a regular file is read: a pipe would hold the start-up until
        // something wrote to it, and a device or a folder holds no
        // settings. The hive is then empty, and its first write is refused
        // as a write over anything but a file is.
        v_bytes = ReadDocumentFile(s_file, UINT64_MAX, 0, [](const std::uint8_t*, std::size_t) { return true; });
    } catch (const CFileException&) {
        return; // no file yet (or no file to read): an empty hive
    }
    for (auto& [s_key, m_values] : FromText(std::string(v_bytes.begin(), v_bytes.end()))) {
        // Keys that differ only in case merge into one, and the spelling kept is that of the last
        // one in the map's order. Names fold the same way, with their spelling filed under path, a
        // NUL, then the name.
        const std::string s_lkey = Lower(s_key);
        hive.mKeySpelling[s_lkey] = s_key;
        Key& key = hive.mKeys[s_lkey];
        for (auto& [s_name, v] : m_values) {
            hive.mNameSpelling[s_lkey + '\0' + Lower(s_name)] = s_name;
            key[Lower(s_name)] = std::move(v);
        }
        // Parent keys exist whenever a child does.
        for (auto u = s_key.rfind('\\'); u != std::string::npos && u > 0; u = s_key.rfind('\\', u - 1)) {
            const std::string s_parent = s_key.substr(0, u);
            hive.mKeys.try_emplace(Lower(s_parent));
            hive.mKeySpelling.try_emplace(Lower(s_parent), s_parent);
        }
    }
}

void CSettingsStore::Configure(const std::string& s_userFile, const std::string& s_machineFile)
{
    // Both paths and both hives change under the lock, so no reader sees a hive from one
    // configuration and a file name from another.
    std::lock_guard<std::mutex> lock(mMutex);
    sUserFile = s_userFile;
    sMachineFile = s_machineFile;
    LoadHive(hUser, sUserFile);
    LoadHive(hMachine, sMachineFile);
}

long CSettingsStore::SaveUser()
{
    // With no user file the hive lives in memory only, and every change reports success.
    if (sUserFile.empty())
        return ERROR_SUCCESS;
    std::map<std::string, std::map<std::string, Value>> m_text;
    // Rebuilds the file's map using the kept spellings. A name with no spelling entry is written
    // lower-cased.
    for (const auto& [s_lkey, key] : hUser.mKeys) {
        auto& m_values = m_text[hUser.mKeySpelling[s_lkey]];
        for (const auto& [s_lname, v] : key) {
            const auto it = hUser.mNameSpelling.find(s_lkey + '\0' + s_lname);
            m_values[it == hUser.mNameSpelling.end() ? s_lname : it->second] = v;
        }
    }
    // Create the configuration folder (and its parents) on first save.
    for (auto u = sUserFile.find('/', 1); u != std::string::npos; u = sUserFile.find('/', u + 1))
        mkdir(sUserFile.substr(0, u).c_str(), 0700);
    try {
        WriteFileAtomically(sUserFile, ToText(m_text));
    } catch (const CFileException&) {
        return ERROR_WRITE_FAULT;
    }
    return ERROR_SUCCESS;
}

void CSettingsStore::SetWriteFailureHandler(std::function<void(const std::string& s_file)> f_failed)
{
    std::lock_guard<std::mutex> lock(mMutex);
    fWriteFailed = std::move(f_failed);
}

long CSettingsStore::SaveAndRelease(std::unique_lock<std::mutex>& lock)
{
    // The result, the file name and the handler are copied while locked. The handler runs after
    // unlock, so it can call back into the store without deadlocking on the non-recursive mutex.
    const long l_result = SaveUser();
    const std::string s_file = sUserFile;
    const std::function<void(const std::string&)> f_failed = fWriteFailed;
    lock.unlock();
    if (l_result == ERROR_WRITE_FAULT && f_failed)
        f_failed(s_file);
    return l_result;
}

long CSettingsStore::CreateKey(SettingsHive e_hive, const std::string& s_key)
{
    std::unique_lock<std::mutex> lock(mMutex);
    const std::string s_path = CleanPath(s_key);
    Hive& hive = HiveOf(e_hive);
    // An existing key answers success in either hive, before the machine hive's refusal is
    // reached.
    if (hive.mKeys.count(Lower(s_path)))
        return ERROR_SUCCESS;
    if (e_hive == SettingsHive::LocalMachine)
        return ERROR_ACCESS_DENIED;
    std::string s_sofar;
    std::size_t u_start = 0;
    // Adds each prefix that ends at a backslash, then the full path. try_emplace leaves keys and
    // spellings already there untouched. Example: "Soft\App" adds "soft" and "soft\app".
    while (u_start <= s_path.size()) {
        auto u_end = s_path.find('\\', u_start);
        if (u_end == std::string::npos)
            u_end = s_path.size();
        s_sofar = s_path.substr(0, u_end);
        hive.mKeys.try_emplace(Lower(s_sofar));
        hive.mKeySpelling.try_emplace(Lower(s_sofar), s_sofar);
        u_start = u_end + 1;
    }
    // Saved even though the key holds no values, so it stays in the file as an empty section.
    return SaveAndRelease(lock);
}

long CSettingsStore::OpenKey(SettingsHive e_hive, const std::string& s_key) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return HiveOf(e_hive).mKeys.count(Lower(CleanPath(s_key))) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

long CSettingsStore::DeleteKey(SettingsHive e_hive, const std::string& s_key)
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (e_hive == SettingsHive::LocalMachine)
        return ERROR_ACCESS_DENIED;
    const std::string s_lkey = Lower(CleanPath(s_key));
    if (!hUser.mKeys.count(s_lkey))
        return ERROR_FILE_NOT_FOUND;
    // Like the registry, a key with subkeys is not deleted.
    const auto it = hUser.mKeys.upper_bound(s_lkey);
    if (it != hUser.mKeys.end() && it->first.rfind(s_lkey + '\\', 0) == 0)
        return ERROR_ACCESS_DENIED;
    hUser.mKeys.erase(s_lkey);
    hUser.mKeySpelling.erase(s_lkey);
    return SaveAndRelease(lock);
}

long CSettingsStore::QueryValue(SettingsHive e_hive, const std::string& s_key, const std::string& s_name,
                                Value& out) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const Hive& hive = HiveOf(e_hive);
    const auto it_key = hive.mKeys.find(Lower(CleanPath(s_key)));
    if (it_key == hive.mKeys.end())
        return ERROR_FILE_NOT_FOUND;
    // A missing key and a missing name both answer ERROR_FILE_NOT_FOUND. out is written only on
    // success.
    const auto it = it_key->second.find(Lower(s_name));
    if (it == it_key->second.end())
        return ERROR_FILE_NOT_FOUND;
    out = it->second;
    return ERROR_SUCCESS;
}

long CSettingsStore::SetValue(SettingsHive e_hive, const std::string& s_key, const std::string& s_name,
                              const Value& value)
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (e_hive == SettingsHive::LocalMachine)
        return ERROR_ACCESS_DENIED;
    const std::string s_lkey = Lower(CleanPath(s_key));
    const auto it_key = hUser.mKeys.find(s_lkey);
    if (it_key == hUser.mKeys.end())
        return ERROR_FILE_NOT_FOUND;
    // The key must exist already, since SetValue creates none. A new spelling of an existing name
    // replaces the kept one, so the file shows the latest.
    it_key->second[Lower(s_name)] = value;
    hUser.mNameSpelling[s_lkey + '\0' + Lower(s_name)] = s_name;
    return SaveAndRelease(lock);
}

long CSettingsStore::DeleteValue(SettingsHive e_hive, const std::string& s_key, const std::string& s_name)
{
    std::unique_lock<std::mutex> lock(mMutex);
    if (e_hive == SettingsHive::LocalMachine)
        return ERROR_ACCESS_DENIED;
    const std::string s_lkey = Lower(CleanPath(s_key));
    const auto it_key = hUser.mKeys.find(s_lkey);
    // erase returns the count removed, so a name absent from the key answers ERROR_FILE_NOT_FOUND
    // and nothing is saved.
    if (it_key == hUser.mKeys.end() || !it_key->second.erase(Lower(s_name)))
        return ERROR_FILE_NOT_FOUND;
    hUser.mNameSpelling.erase(s_lkey + '\0' + Lower(s_name));
    return SaveAndRelease(lock);
}

std::vector<std::string> CSettingsStore::ValueNames(SettingsHive e_hive, const std::string& s_key) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> v_names;
    const Hive& hive = HiveOf(e_hive);
    const std::string s_lkey = Lower(CleanPath(s_key));
    const auto it_key = hive.mKeys.find(s_lkey);
    if (it_key == hive.mKeys.end())
        return v_names;
    // Names come in lower-cased sorted order, each shown in its kept spelling where one exists.
    for (const auto& [s_lname, v] : it_key->second) {
        const auto it = hive.mNameSpelling.find(s_lkey + '\0' + s_lname);
        v_names.push_back(it == hive.mNameSpelling.end() ? s_lname : it->second);
    }
    return v_names;
}
