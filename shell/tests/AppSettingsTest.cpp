// The application's settings and start-up rules without a window: the
// check of the required libraries, the per-user options, the record of the
// settings' conversion, the message about settings that cannot be written,
// the installation's paths and the start-up-dialog flag.
#include "framework/FileIO.h"
#include "framework/MessageBox.h"
#include "framework/Settings.h"
#include "shell/frame/AppSettings.h"
#include "shell/frame/FileFolders.h"
#include "zelkit/values/ZelRegistry.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <linux/fs.h>
#include <map>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A user file and a machine file of their own for each test.
class SettingsFixture : public ::testing::Test {
protected:
    // Each test gets its own folder, named by the process id and the test's name. It is wiped
    // first in case an earlier run left it behind. The start-up dialog flag and the record of
    // having told about unwritable settings are reset here because AppSettings keeps them in
    // static state that carries over from one test to the next.
    void SetUp() override
    {
        fsFolder = fs::temp_directory_path() / ("rvx-settings-" + std::to_string(getpid()) + "-"
                                                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(fsFolder);
        fs::create_directories(fsFolder);
        AppSettings::SetStartupDialogFlag(TRUE);
        AppSettings::ForgetSettingsNotWrittenTold();
    }
    void TearDown() override
    {
        // The write-failure handler is dropped and the store is pointed at no files before the
        // folder goes, so no later test writes into this folder or is told of its failures. The
        // immutable flag is cleared first because remove_all cannot delete an immutable file.
        // SetImmutable just returns false where the file is absent.
        CSettingsStore::Get().SetWriteFailureHandler(nullptr);
        CSettingsStore::Get().Configure("", "");
        SetImmutable(UserFile(), false);
        fs::remove_all(fsFolder);
    }

    // Sets or clears the file's immutable flag; false where the file system
    // or the user's rights do not allow it.
    static bool SetImmutable(const std::string& s_path, bool b_immutable)
    {
        // A read-only descriptor is enough for both flag ioctls. A missing file, or a folder in
        // the file's place that cannot be opened this way, gives false.
        const int i_fd = open(s_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (i_fd < 0)
            return false;
        int i_flags = 0;
        bool b_done = ioctl(i_fd, FS_IOC_GETFLAGS, &i_flags) == 0;
        if (b_done) {
            // Only the immutable bit is changed; the other attribute bits read back are written as
            // they were. Setting the bit usually needs privilege, so SETFLAGS failing gives false
            // rather than an error.
            i_flags = b_immutable ? (i_flags | FS_IMMUTABLE_FL) : (i_flags & ~FS_IMMUTABLE_FL);
            b_done = ioctl(i_fd, FS_IOC_SETFLAGS, &i_flags) == 0;
        }
        close(i_fd);
        return b_done;
    }

    // The user file lies one folder below the test folder, so the store must make "user" on its
    // first write, and a test can stop that by putting a file there.
    std::string UserFile() const { return (fsFolder / "user" / "settings").string(); }
    // The machine file's text after the key's line.
    void Machine(const std::string& s_text)
    {
        const std::string s_file = (fsFolder / "install.ini").string();
        WriteFileAtomically(s_file, s_text);
        // Each call points the store at both files again, so the store rereads them. Machine("")
        // gives an empty machine file with the user file still absent.
        CSettingsStore::Get().Configure(UserFile(), s_file);
    }

    fs::path fsFolder;
};

// Renders a stored value as text: "<missing>" when the query fails, a DWORD as the decimal of its
// four little-endian bytes (01 00 00 00 gives "1"), and string data with its trailing NULs
// removed, so "Y\0" compares as "Y".
std::string Value(SettingsHive e_hive, const std::string& s_key, const std::string& s_name)
{
    CSettingsStore::Value value;
    if (CSettingsStore::Get().QueryValue(e_hive, s_key, s_name, value) != ERROR_SUCCESS)
        return "<missing>";
    if (value.uType == REG_DWORD)
        return std::to_string(value.vData[0] | value.vData[1] << 8 | value.vData[2] << 16 | value.vData[3] << 24);
    std::string s(value.vData.begin(), value.vData.end());
    while (!s.empty() && s.back() == '\0')
        s.pop_back();
    return s;
}

// The user-hive key the per-user options live under; NamesOfTheSettingsKey checks that
// GetRegistryPath returns exactly this.
const char* const kUserKey = "Software\\Vantor Software\\Rotavex";

TEST(AppSettings, NamesOfTheSettingsKey)
{
    EXPECT_EQ(AppSettings::GetCompanyName(), "Vantor Software");
    EXPECT_EQ(AppSettings::GetProductName(), "Rotavex");
    // The key name is the company and product names joined by a backslash; the registry path puts
    // "Software\\" in front of it.
    EXPECT_EQ(AppSettings::GetRegistryKeyName(), "Vantor Software\\Rotavex");
    EXPECT_EQ(AppSettings::GetRegistryPath(), kUserKey);
    EXPECT_EQ(AppSettings::GetDocString(AppSettings::e_window_title), "Rotavex");
    EXPECT_EQ(AppSettings::GetDocString(AppSettings::e_doc_name), "Event");
    EXPECT_EQ(AppSettings::GetDocString(AppSettings::e_filter_name), "Rotavex Event Files (*.eve)");
    EXPECT_EQ(AppSettings::GetDocString(AppSettings::e_filter_ext), ".EVE");
    EXPECT_EQ(AppSettings::GetDocString(AppSettings::e_file_type_name), "Rotavex Event");
}

TEST(AppSettings, TheFirstLibraryBelowItsVersionStopsTheStartWithItsMessage)
{
    const std::uint64_t u_7_1 = 0x0007'0001'0000'0000;
    // Each row holds the name, the lowest version accepted and the error code for its message. The
    // 10018 rows add the sentence about the system needing an update; the 10019 row does not.
    const std::vector<AppSettings::RequiredModule> a_rows = {
        {"GTK", 0x0003'0018'0000'0000, 10018},
        {"zelkit", u_7_1, 10019},
        {"libc", 0x0002'0024'0000'0000, 10018},
    };
    struct Case {
        const char* pName;
        std::map<std::string, std::uint64_t> mInstalled; // missing: not loaded
        BOOL bPasses;
        std::string sMessage;
    };
    const std::map<std::string, std::uint64_t> m_good = {
        {"GTK", 0x0003'0018'0026'0000}, {"zelkit", u_7_1}, {"libc", 0x0002'0024'0000'0000}};
    // with and without copy the passing set and change one library, so each case differs from
    // m_good in one place only.
    auto with = [&](const std::string& s_name, std::uint64_t u_version) {
        auto m = m_good;
        m[s_name] = u_version;
        return m;
    };
    auto without = [&](const std::string& s_name) {
        auto m = m_good;
        m.erase(s_name);
        return m;
    };
    // In the last case GTK is absent and libc is too old. The rows are checked in order, so GTK,
    // the first row, is the one named, and only one box is shown.
    const Case a_cases[] = {
        {"equal or higher everywhere", m_good, TRUE, ""},
        {"a higher own library", with("zelkit", 0x0008'0000'0000'0000), TRUE, ""},
        {"a lower least significant word", with("zelkit", 0x0007'0000'FFFF'FFFF), FALSE,
         "Error code 10019.\nYou require a later version of the library called 'zelkit'.  You currently have version "
         "7.0.65535.65535."},
        {"a lower system library", with("libc", 0x0002'0023'0000'0000), FALSE,
         "Error code 10018.\nYour Linux system requires an update.  You require a later version of the library "
         "called 'libc'.  You currently have version 2.35.0.0."},
        {"a library that is not loaded", without("GTK"), FALSE,
         "Error code 10018.\nYour Linux system requires an update.  You require a later version of the library "
         "called 'GTK'.  You currently have version 0.0.0.0."},
        // Only the first failure is told.
        {"two too old", {{"zelkit", u_7_1}, {"libc", 0x0002'0001'0000'0000}}, FALSE, "Error code 10018.\nYour Linux system requires an update.  You require "
                                                "a later version of the library called 'GTK'.  You currently have "
                                                "version 0.0.0.0."},
    };
    for (const Case& c : a_cases) {
        // A fresh collector in each pass, so the box counts belong to this case alone.
        ScriptedMessageBox boxes;
        AppSettings::SetStartupDialogFlag(TRUE);
        const auto& m_installed = c.mInstalled;
        // The lookup returns the case's installed version, or 0 for a library missing from the
        // map, which the message shows as 0.0.0.0.
        const BOOL b_passes = AppSettings::CheckRequiredModules(a_rows, [&](const std::string& s_name) {
            const auto it = m_installed.find(s_name);
            return it == m_installed.end() ? 0 : it->second;
        });
        EXPECT_EQ(b_passes, c.bPasses) << c.pName;
        if (c.bPasses) {
            EXPECT_TRUE(boxes.Boxes().empty()) << c.pName;
            EXPECT_TRUE(AppSettings::GetStartupDialogFlag()) << c.pName;
            continue;
        }
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.pName;
        // Compared as a prefix, because the text goes on after the version.
        EXPECT_EQ(boxes.Boxes()[0].sText.substr(0, c.sMessage.size()), c.sMessage) << c.pName;
        EXPECT_NE(boxes.Boxes()[0].sText.find("https://rotavex.example/"), std::string::npos) << c.pName;
        EXPECT_EQ(boxes.Boxes()[0].uStyle, MB_OK | MB_ICONEXCLAMATION) << c.pName;
        // A failed check clears the start-up dialog flag, as any start-up message does.
        EXPECT_FALSE(AppSettings::GetStartupDialogFlag()) << c.pName;
    }
}

TEST_F(SettingsFixture, OpenLastAndPrependSmtpReadZeroUntilWrittenAndAreKeptInTheUserFile)
{
    // An empty machine file, with the user file not yet made: both options start unwritten.
    Machine("");
    struct Flag {
        const char* pName;
        BOOL (*fGet)();
        void (*fSet)(BOOL);
    };
    const Flag a_flags[] = {{"OpenLast", AppSettings::GetOpenLast, AppSettings::SetOpenLast},
                            {"PrependSMTP", AppSettings::GetPrependSMTP, AppSettings::SetPrependSMTP}};
    for (const Flag& flag : a_flags) {
        EXPECT_FALSE(flag.fGet()) << flag.pName;
        // Reading made the key, and nothing else.
        EXPECT_EQ(CSettingsStore::Get().OpenKey(SettingsHive::CurrentUser, kUserKey), ERROR_SUCCESS);
        EXPECT_EQ(Value(SettingsHive::CurrentUser, kUserKey, flag.pName), "<missing>") << flag.pName;
        flag.fSet(TRUE);
        // The setter stores a DWORD of 1, which Value renders as "1".
        EXPECT_EQ(Value(SettingsHive::CurrentUser, kUserKey, flag.pName), "1") << flag.pName;
        EXPECT_TRUE(flag.fGet()) << flag.pName;
    }
    // Both outlive the program: a new start reads them from the file.
    CSettingsStore::Get().Configure(UserFile(), "");
    // After the store is configured again it reads the file anew, so TRUE here shows the values
    // were written to disk.
    EXPECT_TRUE(AppSettings::GetOpenLast());
    EXPECT_TRUE(AppSettings::GetPrependSMTP());
    // Clearing one option leaves the other as it was.
    AppSettings::SetOpenLast(FALSE);
    EXPECT_FALSE(AppSettings::GetOpenLast());
    EXPECT_TRUE(AppSettings::GetPrependSMTP());
}

TEST_F(SettingsFixture, TheFirstStartRecordsTheConversionOnce)
{
    Machine("");
    ScriptedMessageBox boxes;
    EXPECT_FALSE(AppSettings::IsConverted());
    // On success RecordConversion returns TRUE, stores Converted as the string "Y", shows no box
    // and leaves the start-up flag alone.
    EXPECT_TRUE(AppSettings::RecordConversion());
    EXPECT_TRUE(AppSettings::IsConverted());
    EXPECT_EQ(Value(SettingsHive::CurrentUser, kUserKey, "Converted"), "Y");
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(AppSettings::GetStartupDialogFlag());
    CSettingsStore::Get().Configure(UserFile(), "");
    // Still converted after a fresh read, so a later start would not record it again.
    EXPECT_TRUE(AppSettings::IsConverted());
}

TEST_F(SettingsFixture, AStoreThatCannotBeWrittenIsToldAndTheStartGoesOn)
{
    // A file where the configuration folder should be: nothing below it
    // can be made.
    WriteFileAtomically((fsFolder / "blocked").string(), std::string("x"));
    // The settings file's folder would have to be "blocked", which is already a regular file, so
    // neither the folder nor the file can be made.
    const std::string s_file = (fsFolder / "blocked" / "settings").string();
    CSettingsStore::Get().Configure(s_file, "");
    ScriptedMessageBox boxes;
    AppSettings::SetStartupDialogFlag(TRUE);
    // The failed record returns FALSE and shows message 10017, naming the file.
    EXPECT_FALSE(AppSettings::RecordConversion());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].sText,
              "Error code 10017.\nError writing to the settings file \"" + s_file
                  + "\".  Rotavex could not record the conversion of "
                    "your settings to the settings file.  Your recently used file list will not be updated.");
    EXPECT_EQ(boxes.Boxes()[0].uStyle, MB_OK | MB_ICONEXCLAMATION);
    // The start-up goes on as it would have: its dialog is still due.
    EXPECT_TRUE(AppSettings::GetStartupDialogFlag());
    // The options read 0 and their writes are dropped without a word.
    AppSettings::SetOpenLast(TRUE);
    // The count stays at one: this test never calls TellUnwritableSettings, so only
    // RecordConversion's own message appears.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// A settings file the program can read but not write, in a folder it can
// write: read-only, made immutable, or a folder standing in its place. With
// the program's watch on the store, the first write that fails, whatever
// makes it (an option, the recent files), shows message 10017 naming the
// file, and no other write of the run shows it again; the change holds for
// the run, and the file is left as it was. Each shape is a run of its own.
TEST_F(SettingsFixture, AWriteThatFailsIsToldOnceARunWhateverMakesIt)
{
    // The user file as the store writes it: a bracketed section naming the key, Converted as a
    // string "Y" and OpenLast as DWORD 1. Read-only and immutable runs therefore start converted
    // with OpenLast on.
    const std::string s_kept = std::string("[") + kUserKey + "]\n\"Converted\"=sz:\"Y\"\n\"OpenLast\"=dword:1\n";
    struct Shape {
        const char* pName;
        // Makes the shape; false where this machine cannot.
        std::function<bool()> fMake;
        // The file's option as the run starts.
        bool bOpenLast;
    };
    // The read-only and folder shapes are always made. The immutable one returns whatever
    // SetImmutable managed. With a folder in the file's place nothing can be read, so OpenLast
    // starts off.
    const Shape a_shapes[] = {
        {"read-only",
         [&] {
             WriteFileAtomically(UserFile(), s_kept);
             fs::permissions(UserFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return true;
         },
         true},
        {"immutable",
         [&] {
             WriteFileAtomically(UserFile(), s_kept);
             return SetImmutable(UserFile(), true);
         },
         true},
        {"a folder in its place", [&] { return fs::create_directories(UserFile()); }, false},
    };
    auto read_all = [](const std::string& s_path) {
        std::ifstream in(s_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    int n_made = 0;
    for (const Shape& shape : a_shapes) {
        SCOPED_TRACE(shape.pName);
        // The previous shape's immutable flag is cleared before remove_all, which could not delete
        // the file otherwise. The user folder then starts empty.
        SetImmutable(UserFile(), false);
        fs::remove_all(fsFolder / "user");
        fs::create_directories(fsFolder / "user");
        if (!shape.fMake()) {
            // Without the rights to set the flag (or on a file system
            // without it) the shape cannot be made here; the others stand.
            continue;
        }
        ++n_made;
        // Empty for the folder shape, which picks the folder check at the end instead of the byte
        // comparison.
        const std::string s_before = fs::is_regular_file(UserFile()) ? read_all(UserFile()) : std::string();
        // The order matters: configure so the store rereads this shape's file, forget the told
        // record so this pass counts as a new run, then turn the watch on.
        CSettingsStore::Get().Configure(UserFile(), "");
        AppSettings::ForgetSettingsNotWrittenTold();
        AppSettings::TellUnwritableSettings();
        ScriptedMessageBox boxes;
        EXPECT_EQ(AppSettings::GetOpenLast() != FALSE, shape.bOpenLast);

        // The option is flipped (on for the folder shape, off for the others), so the write is a
        // real change.
        AppSettings::SetOpenLast(shape.bOpenLast ? FALSE : TRUE);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << "the failed write is told";
        EXPECT_EQ(boxes.Boxes()[0].sText,
                  "Error code 10017.\nError writing to the settings file \"" + UserFile()
                      + "\".  Rotavex could not record the conversion of "
                        "your settings to the settings file.  Your recently used file list will not be updated.");
        EXPECT_EQ(boxes.Boxes()[0].uStyle, MB_OK | MB_ICONEXCLAMATION);
        // The value reads back flipped although the file is unchanged, so the store keeps the
        // change in memory.
        EXPECT_EQ(AppSettings::GetOpenLast() != FALSE, !shape.bOpenLast) << "the change holds for the run";

        // The recent files, as the program keeps them, fail too: once a run.
        {
            // The recent files are written through the key the program itself uses, inside a block
            // so the key is closed before the checks. Neither this failure nor PrependSMTP's adds
            // a box.
            ZelRegistry key(HKEY_CURRENT_USER, FileFolders::RecentFilesKey(), KEY_READ | KEY_WRITE, true);
            key.SetValue("File1", (fsFolder / "fair.eve").string());
        }
        AppSettings::SetPrependSMTP(TRUE);
        EXPECT_EQ(boxes.Boxes().size(), 1u) << "once a run";
        if (!s_before.empty())
            EXPECT_TRUE(read_all(UserFile()) == s_before) << "the file is as it was";
        else
            EXPECT_TRUE(fs::is_directory(UserFile())) << "the folder is left as it was";
    }
    // At least the read-only and folder shapes must have run; the immutable one may be skipped on
    // this machine.
    EXPECT_GE(n_made, 2);
}

// The record of the conversion at the first start fails as any other
// write: with the program's watch on the store, the message still comes
// once.
TEST_F(SettingsFixture, AFailedConversionRecordIsToldOnceWithTheWatchOn)
{
    WriteFileAtomically((fsFolder / "blocked").string(), std::string("x"));
    CSettingsStore::Get().Configure((fsFolder / "blocked" / "settings").string(), "");
    AppSettings::TellUnwritableSettings();
    ScriptedMessageBox boxes;
    // With the watch on, the failed record and the failing SetOpenLast after it give one box
    // between them.
    EXPECT_FALSE(AppSettings::RecordConversion());
    AppSettings::SetOpenLast(TRUE);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].sText.find("Error code 10017."), std::string::npos);
}

TEST_F(SettingsFixture, InstallationPathsAndTheirMessages)
{
    // The environment variable that the expand: values below refer to.
    setenv("RVX_TEST_DOCS", "/srv/docs", 1);
    const std::string s_product = "[Software\\Vantor Software\\Rotavex]\n";
    const std::string s_guideKey = "[Software\\Vantor Software\\Rotavex User Guide]\n";
    // sz values are taken as they are; expand values have %NAME% replaced from the environment, so
    // "%RVX_TEST_DOCS%/licence.txt" reads "/srv/docs/licence.txt".
    const std::string s_base = "\"Path\"=sz:\"/opt/rotavex\"\n\"License\"=expand:\"%RVX_TEST_DOCS%/licence.txt\"\n";
    struct Case {
        const char* pName;
        std::string sMachine;
        BOOL bResult;
        std::string sMessage; // empty: none
        AppSettings::InstallPaths expected;
    };
    // The user guide key's own UserGuide wins over the product key's. If that key exists without a
    // UserGuide value, the guide is empty and does not fall back to the product's "/old.pdf".
    const Case a_cases[] = {
        {"no key", "[Software\\Vantor Software\\Other]\n\"Path\"=sz:\"/x\"\n", FALSE,
         "Cannot find the product's installation settings - reinstall the product.", {}},
        {"no licence", s_product + "\"Path\"=sz:\"/opt/rotavex\"\n", FALSE,
         "Cannot find License Agreement file - reinstall the product.", {}},
        {"no path", s_product + "\"License\"=sz:\"/l.txt\"\n", FALSE,
         "Cannot find installation path - reinstall the product.", {}},
        {"the least", s_product + s_base, TRUE, "", {"/opt/rotavex", "/srv/docs/licence.txt", "", ""}},
        {"guide and notes under the product",
         s_product + s_base + "\"UserGuide\"=sz:\"/g.pdf\"\n\"RelNotes\"=expand:\"%RVX_TEST_DOCS%/notes.txt\"\n", TRUE,
         "", {"/opt/rotavex", "/srv/docs/licence.txt", "/g.pdf", "/srv/docs/notes.txt"}},
        {"the guide's own key first",
         s_product + s_base + "\"UserGuide\"=sz:\"/old.pdf\"\n" + s_guideKey + "\"UserGuide\"=sz:\"/new.pdf\"\n", TRUE,
         "", {"/opt/rotavex", "/srv/docs/licence.txt", "/new.pdf", ""}},
        {"the guide's key without a guide",
         s_product + s_base + "\"UserGuide\"=sz:\"/old.pdf\"\n" + s_guideKey + "\"Other\"=sz:\"x\"\n", TRUE, "",
         {"/opt/rotavex", "/srv/docs/licence.txt", "", ""}},
    };
    for (const Case& c : a_cases) {
        Machine(c.sMachine);
        ScriptedMessageBox boxes;
        AppSettings::SetStartupDialogFlag(TRUE);
        // Every field starts as "?", so the expected "" for UserGuide and RelNotes shows that
        // ReadInstallPaths clears the paths it does not find.
        AppSettings::InstallPaths paths{"?", "?", "?", "?"};
        EXPECT_EQ(AppSettings::ReadInstallPaths(paths), c.bResult) << c.pName;
        if (c.sMessage.empty()) {
            EXPECT_TRUE(boxes.Boxes().empty()) << c.pName;
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u) << c.pName;
            EXPECT_EQ(boxes.Boxes()[0].sText, c.sMessage) << c.pName;
            EXPECT_EQ(boxes.Boxes()[0].uStyle, MB_OK | MB_ICONEXCLAMATION) << c.pName;
            EXPECT_FALSE(AppSettings::GetStartupDialogFlag()) << c.pName;
        }
        // Paths are checked only on success; the cases say nothing of them after a failure.
        if (c.bResult) {
            EXPECT_EQ(paths.Path, c.expected.Path) << c.pName;
            EXPECT_EQ(paths.License, c.expected.License) << c.pName;
            EXPECT_EQ(paths.UserGuide, c.expected.UserGuide) << c.pName;
            EXPECT_EQ(paths.RelNotes, c.expected.RelNotes) << c.pName;
        }
    }
}

TEST(AppSettings, TheStartupDialogFlagFallsWithAFileOnTheCommandLineOrAnyStartupMessage)
{
    ScriptedMessageBox boxes;
    AppSettings::SetStartupDialogFlag(TRUE);
    // A command line without a file leaves the dialog due; one that names a file clears the flag.
    AppSettings::CommandLineNamesFile(FALSE);
    EXPECT_TRUE(AppSettings::GetStartupDialogFlag());
    AppSettings::CommandLineNamesFile(TRUE);
    EXPECT_FALSE(AppSettings::GetStartupDialogFlag());

    AppSettings::SetStartupDialogFlag(TRUE);
    // A plain start-up message and one built from an error code each clear the flag. The count of
    // two shows that each put up a box.
    AppSettings::StartupMessage("Something to say.");
    EXPECT_FALSE(AppSettings::GetStartupDialogFlag());
    AppSettings::SetStartupDialogFlag(TRUE);
    AppSettings::StartupMessageId(10017, "", "");
    EXPECT_FALSE(AppSettings::GetStartupDialogFlag());
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

} // namespace
