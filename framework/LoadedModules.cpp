/*
 * Reports which shared objects the process has loaded and their versions, by walking the loader's
 * list of objects with dl_iterate_phdr. FindLoadedObject finds an object's real path,
 * GetLoadedObjectVersion reads a version from that file name, and GetDefinedSymbolVersion reads
 * the highest version definition with a given prefix from the object's dynamic section. All
 * versions are packed by MakeModuleVersion into one 64-bit number, with 0 for none found, so they
 * compare as integers.
 */
#include "framework/LoadedModules.h"

#include <gnu/libc-version.h>
#include <link.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

std::uint64_t MakeModuleVersion(WORD u_major, WORD u_minor, WORD u_build, WORD u_revision)
{
    // Each part takes 16 bits, major highest; 2.35 gives (2<<48)|(35<<32).
    return (std::uint64_t{u_major} << 48) | (std::uint64_t{u_minor} << 32) | (std::uint64_t{u_build} << 16)
        | u_revision;
}

// Reads up to four dot-separated decimal parts; missing parts are 0 and text after the last part
// is ignored, so "1.2rc" gives 1.2.0.0. No leading digit, or a part above 65535, gives 0, the same
// as no version.
std::uint64_t ParseModuleVersion(const std::string& s_text)
{
    WORD a_parts[4] = {};
    std::size_t n_pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (n_pos >= s_text.size() || s_text[n_pos] < '0' || s_text[n_pos] > '9') {
            if (i == 0)
                return 0;
            break;
        }
        std::uint32_t u_part = 0;
        while (n_pos < s_text.size() && s_text[n_pos] >= '0' && s_text[n_pos] <= '9') {
            u_part = u_part * 10 + static_cast<std::uint32_t>(s_text[n_pos] - '0');
            if (u_part > 0xFFFF)
                return 0;
            ++n_pos;
        }
        a_parts[i] = static_cast<WORD>(u_part);
        if (n_pos >= s_text.size() || s_text[n_pos] != '.')
            break;
        ++n_pos;
    }
    return MakeModuleVersion(a_parts[0], a_parts[1], a_parts[2], a_parts[3]);
}

namespace {

struct ObjectSearch {
    std::string sPrefix; // "libname.so"
    std::string sFound;
};

// The object's own file name, without its folder.
const char* BaseName(const char* p_path)
{
    const char* p_slash = std::strrchr(p_path, '/');
    return p_slash ? p_slash + 1 : p_path;
}

bool HasPrefix(const std::string& s_name, const std::string& s_prefix)
{
    if (s_name.compare(0, s_prefix.size(), s_prefix) != 0)
        return false;
    // The name must be the prefix exactly or continue with a dot, so "libfoo.so.1" matches
    // "libfoo.so" while "libfoo.sox" does not.
    return s_name.size() == s_prefix.size() || s_name[s_prefix.size()] == '.';
}

int VisitObject(dl_phdr_info* p_info, std::size_t, void* p_data)
{
    auto* p_search = static_cast<ObjectSearch*>(p_data);
    // The main program's entry has an empty name and is passed over.
    if (!p_info->dlpi_name || !*p_info->dlpi_name)
        return 0;
    if (!HasPrefix(BaseName(p_info->dlpi_name), p_search->sPrefix))
        return 0;
    // realpath follows symbolic links to the file itself; returning 1 stops the walk at the first
    // match.
    std::unique_ptr<char, decltype(&std::free)> p_real(realpath(p_info->dlpi_name, nullptr), &std::free);
    p_search->sFound = p_real ? p_real.get() : p_info->dlpi_name;
    return 1;
}

struct VersionSearch {
    std::string sObject; // "libname.so"
    std::string sPrefix;
    std::uint64_t uVersion = 0;
};

// A pointer from the dynamic section: the loader has made most of them
// absolute, but leaves some (the version definitions among them) as
// offsets from the object's base.
template <class T>
const T* DynamicPointer(const dl_phdr_info& info, ElfW(Addr) u_value)
{
    // A value below the load base can only be an offset, so the base is added; larger values are
    // used as they stand.
    return reinterpret_cast<const T*>(u_value < info.dlpi_addr ? info.dlpi_addr + u_value : u_value);
}

int VisitVersions(dl_phdr_info* p_info, std::size_t, void* p_data)
{
    auto* p_search = static_cast<VersionSearch*>(p_data);
    // The first matching object ends the walk by returning 1, whether or not it defines versions.
    if (!p_info->dlpi_name || !HasPrefix(BaseName(p_info->dlpi_name), p_search->sObject))
        return 0;
    const ElfW(Phdr)* p_dynamic = nullptr;
    for (ElfW(Half) i = 0; i < p_info->dlpi_phnum; ++i)
        if (p_info->dlpi_phdr[i].p_type == PT_DYNAMIC)
            p_dynamic = &p_info->dlpi_phdr[i];
    if (p_dynamic == nullptr)
        return 1;
    const char* p_strings = nullptr;
    const ElfW(Verdef)* p_verdef = nullptr;
    ElfW(Xword) n_verdefs = 0;
    // The dynamic section ends at its DT_NULL entry; the string table, the version definitions and
    // their count are all needed before the definitions can be read.
    for (auto* p_dyn = reinterpret_cast<const ElfW(Dyn)*>(p_info->dlpi_addr + p_dynamic->p_vaddr);
         p_dyn->d_tag != DT_NULL; ++p_dyn) {
        if (p_dyn->d_tag == DT_STRTAB)
            p_strings = DynamicPointer<char>(*p_info, p_dyn->d_un.d_ptr);
        else if (p_dyn->d_tag == DT_VERDEF)
            p_verdef = DynamicPointer<ElfW(Verdef)>(*p_info, p_dyn->d_un.d_ptr);
        else if (p_dyn->d_tag == DT_VERDEFNUM)
            n_verdefs = p_dyn->d_un.d_val;
    }
    if (p_strings == nullptr || p_verdef == nullptr)
        return 1;
    const std::string& s_prefix = p_search->sPrefix;
    for (ElfW(Xword) i = 0; i < n_verdefs; ++i) {
        // Only the first auxiliary entry is read, which names the definition itself.
        if (p_verdef->vd_cnt > 0) {
            const auto* p_aux =
                reinterpret_cast<const ElfW(Verdaux)*>(reinterpret_cast<const char*>(p_verdef) + p_verdef->vd_aux);
            const char* p_name = p_strings + p_aux->vda_name;
            if (std::strncmp(p_name, s_prefix.c_str(), s_prefix.size()) == 0)
                p_search->uVersion = std::max(p_search->uVersion, ParseModuleVersion(p_name + s_prefix.size()));
        }
        // A vd_next of 0 marks the last definition, which also ends the walk should the count run
        // longer.
        if (p_verdef->vd_next == 0)
            break;
        p_verdef = reinterpret_cast<const ElfW(Verdef)*>(reinterpret_cast<const char*>(p_verdef) + p_verdef->vd_next);
    }
    return 1;
}

} // namespace

std::uint64_t GetDefinedSymbolVersion(const std::string& s_stem, const std::string& s_prefix)
{
    if (s_stem.empty() || s_prefix.empty())
        return 0;
    VersionSearch search{"lib" + s_stem + ".so", s_prefix};
    dl_iterate_phdr(&VisitVersions, &search);
    return search.uVersion;
}

std::string FindLoadedObject(const std::string& s_stem)
{
    if (s_stem.empty())
        return {};
    ObjectSearch search{"lib" + s_stem + ".so", {}};
    dl_iterate_phdr(&VisitObject, &search);
    return search.sFound;
}

std::uint64_t GetLoadedObjectVersion(const std::string& s_stem)
{
    const std::string s_path = FindLoadedObject(s_stem);
    if (s_path.empty())
        return 0;
    const std::string s_name = BaseName(s_path.c_str());
    const std::size_t n_so = s_name.find(".so.");
    return n_so == std::string::npos ? 0 : ParseModuleVersion(s_name.substr(n_so + 4));
}

// The C library reports its version as text such as "2.35", which parses to 2.35.0.0.
std::uint64_t GetCLibraryVersion() { return ParseModuleVersion(gnu_get_libc_version()); }
