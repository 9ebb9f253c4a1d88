/*
 * Tests CSettingsStore, the single store reached through Get(), which Configure points at a
 * writable user file and a read-only machine file and loads again. Each test gets its own folder
 * named by the process id. The fixture writes a machine file with one section per key and typed
 * "name"=type:value lines, among them two malformed lines. Afterwards it resets the store to empty
 * paths and removes the folder. The tests check that values come back unchanged after a reload,
 * that keys and names match regardless of case, that the machine hive refuses writes, and that a
 * user file that cannot be written gives error codes, not exceptions.
 */
#include "framework/FileIO.h"
#include "framework/Settings.h"

#include <chrono>
#include <filesystem>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds a REG_SZ value as the store returns it: the string's bytes and then one zero, so "ab"
// becomes {'a','b',0}.
CSettingsStore::Value Sz(const std::string& s)
{
    CSettingsStore::Value v{REG_SZ, {s.begin(), s.end()}};
    v.vData.push_back(0);
    return v;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pDir = fs::temp_directory_path() / ("rvx-settings-" + std::to_string(getpid()));
        fs::create_directories(pDir);
        // These folders do not exist yet, and the first test's CreateKey still succeeds, so the
        // first write has to create them.
        sUser = (pDir / "cfg" / "rotavex" / "settings").string();
        sMachine = (pDir / "install.ini").string();
        // Besides the good Path line, the file holds a line with no "=" and a dword too big for 32
        // bits. The second test expects both to be skipped while Path still loads.
        WriteFileAtomically(sMachine, std::string("[Software\\Vantor Software\\Rotavex]\n"
                                                  "\"Path\"=sz:\"/opt/rotavex\"\n"
                                                  "garbage line\n"
                                                  "\"Bad\"=dword:99999999999\n"));
        CSettingsStore::Get().Configure(sUser, sMachine);
    }
    void TearDown() override
    {
        // Empty paths detach the shared store from this folder before it is deleted.
        CSettingsStore::Get().Configure("", "");
        fs::remove_all(pDir);
    }
    fs::path pDir;
    std::string sUser, sMachine;
};

TEST_F(SettingsTest, UserValuesPersistAcrossLoads)
{
    auto& store = CSettingsStore::Get();
    const std::string s_key = "Software\\Vantor Software\\Rotavex\\Settings";
    // A key that is missing is reported as not found; OpenKey does not create it.
    EXPECT_EQ(store.OpenKey(SettingsHive::CurrentUser, s_key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(store.CreateKey(SettingsHive::CurrentUser, s_key), ERROR_SUCCESS);
    // Quotes, backslashes, a newline, a closing bracket, a control byte and a byte above 0x7F must
    // all survive the file's quoting unchanged.
    const std::string s_odd = "a \"quoted\"\\ value\nwith ] and \x01 and \xE9";
    ASSERT_EQ(store.SetValue(SettingsHive::CurrentUser, s_key, "Name", Sz(s_odd)), ERROR_SUCCESS);
    // REG_MULTI_SZ data is a list of zero-ended strings closed by one more zero: "a", "b", and
    // then the final zero.
    CSettingsStore::Value multi{REG_MULTI_SZ, {'a', 0, 'b', 0, 0}};
    ASSERT_EQ(store.SetValue(SettingsHive::CurrentUser, s_key, "WebSites", multi), ERROR_SUCCESS);
    CSettingsStore::Value bin{REG_BINARY, {0, 1, 0xFF}};
    ASSERT_EQ(store.SetValue(SettingsHive::CurrentUser, s_key, "Blob", bin), ERROR_SUCCESS);
    // The 0x80 in the last byte checks that a value with the top bit set is neither cut short nor
    // changed.
    CSettingsStore::Value num{REG_DWORD, {1, 0, 0, 0x80}};
    ASSERT_EQ(store.SetValue(SettingsHive::CurrentUser, s_key, "OpenLast", num), ERROR_SUCCESS);

    // Reconfiguring with the same paths reads both files again, so the queries below see only what
    // was saved.
    store.Configure(sUser, sMachine); // as a new run would
    CSettingsStore::Value v;
    ASSERT_EQ(store.QueryValue(SettingsHive::CurrentUser, s_key, "name", v), ERROR_SUCCESS);
    EXPECT_EQ(v.uType, static_cast<std::uint32_t>(REG_SZ));
    EXPECT_EQ(v.vData, Sz(s_odd).vData);
    // Key paths also ignore case, and a trailing backslash is accepted.
    ASSERT_EQ(store.QueryValue(SettingsHive::CurrentUser, "software\\vantor software\\ROTAVEX\\settings\\",
                               "WEBSITES", v), ERROR_SUCCESS);
    EXPECT_EQ(v.vData, multi.vData);
    ASSERT_EQ(store.QueryValue(SettingsHive::CurrentUser, s_key, "Blob", v), ERROR_SUCCESS);
    EXPECT_EQ(v.uType, static_cast<std::uint32_t>(REG_BINARY));
    EXPECT_EQ(v.vData, bin.vData);
    ASSERT_EQ(store.QueryValue(SettingsHive::CurrentUser, s_key, "OpenLast", v), ERROR_SUCCESS);
    EXPECT_EQ(v.vData, num.vData);
    EXPECT_EQ(store.ValueNames(SettingsHive::CurrentUser, s_key).size(), 4u);

    EXPECT_EQ(store.DeleteValue(SettingsHive::CurrentUser, s_key, "Name"), ERROR_SUCCESS);
    EXPECT_EQ(store.QueryValue(SettingsHive::CurrentUser, s_key, "Name", v), ERROR_FILE_NOT_FOUND);
    // Deleting a value that is already gone reports not found, not success.
    EXPECT_EQ(store.DeleteValue(SettingsHive::CurrentUser, s_key, "Name"), ERROR_FILE_NOT_FOUND);
}

TEST_F(SettingsTest, MachineValuesAreReadOnlyAndBadLinesSkipped)
{
    auto& store = CSettingsStore::Get();
    const std::string s_key = "Software\\Vantor Software\\Rotavex";
    CSettingsStore::Value v;
    ASSERT_EQ(store.QueryValue(SettingsHive::LocalMachine, s_key, "Path", v), ERROR_SUCCESS);
    // The stored string ends in its zero byte, so the last byte is dropped before comparing.
    EXPECT_EQ(std::string(v.vData.begin(), v.vData.end() - 1), "/opt/rotavex");
    EXPECT_EQ(store.QueryValue(SettingsHive::LocalMachine, s_key, "Bad", v), ERROR_FILE_NOT_FOUND);
    // A parent key counts as present when only its subkey has a section in the file.
    EXPECT_EQ(store.OpenKey(SettingsHive::LocalMachine, "Software\\Vantor Software"), ERROR_SUCCESS);
    EXPECT_EQ(store.SetValue(SettingsHive::LocalMachine, s_key, "Path", Sz("x")), ERROR_ACCESS_DENIED);
    EXPECT_EQ(store.CreateKey(SettingsHive::LocalMachine, "Software\\Other"), ERROR_ACCESS_DENIED);
}

TEST_F(SettingsTest, UnwritableUserFileIsReportedNotThrown)
{
    auto& store = CSettingsStore::Get();
    // /proc takes no new files, so the first write fails and must come back as ERROR_WRITE_FAULT.
    store.Configure("/proc/rvx-cannot-write-here/settings", sMachine);
    EXPECT_EQ(store.CreateKey(SettingsHive::CurrentUser, "Software\\X"), ERROR_WRITE_FAULT);
}

// A settings file that is no file (a pipe no one writes to, a folder) is
// not read: the store loads at once with an empty hive, and its first
// write is refused without replacing what is there. A pipe that something
// feeds is not read either.
TEST_F(SettingsTest, APipeOrAFolderAsTheSettingsFileIsNeitherReadNorReplaced)
{
    const fs::path fs_pipe = pDir / "pipe-settings";
    ASSERT_EQ(mkfifo(fs_pipe.c_str(), 0600), 0);
    const fs::path fs_folder = pDir / "folder-settings";
    fs::create_directories(fs_folder);
    for (const fs::path& fs_file : {fs_pipe, fs_folder}) {
        SCOPED_TRACE(fs_file.filename().string());
        auto& store = CSettingsStore::Get();
        // The load runs apart, so that a load that waits fails the test
        // instead of holding it.
        auto loaded = std::async(std::launch::async, [&] { store.Configure(fs_file.string(), sMachine); });
        if (loaded.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the waiting open go, then fail.
            const int i_fd = open(fs_pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (i_fd >= 0)
                close(i_fd);
            loaded.wait();
            FAIL() << "the load waited on the settings file";
        }
        // Nothing was read from the odd file, so the user hive is empty while the machine file
        // still loads.
        EXPECT_EQ(store.OpenKey(SettingsHive::CurrentUser, "Software"), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(store.OpenKey(SettingsHive::LocalMachine, "Software\\Vantor Software\\Rotavex"), ERROR_SUCCESS);
        // The write is refused rather than putting a file in place of the pipe or folder.
        EXPECT_EQ(store.CreateKey(SettingsHive::CurrentUser, "Software\\X"), ERROR_WRITE_FAULT);
        struct stat st {};
        // lstat rather than stat, so a link left in the file's place would show up as a link, not
        // as its target.
        ASSERT_EQ(lstat(fs_file.c_str(), &st), 0);
        EXPECT_TRUE(fs_file == fs_pipe ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode)) << "left as it was";
    }
}

} // namespace
