// The program over a settings file it can read but not write (read-only, in
// a folder it can write), as the program runs it: the event named on the
// command line opens, and the recent files cannot be kept with it, which
// the settings message tells, naming the file; Options > Open last file
// then unchecks for the run without the message again. The file is left as
// it was.
#include "framework/FileIO.h"
#include "framework/MessageBox.h"
#include "framework/Settings.h"
#include "model/EventDoc.h"
#include "shell/frame/AppSettings.h"
#include "shell/frame/CommandIds.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/RotavexApp.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/WxLoopDriving.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment);

std::string ReadAll(const std::string& s_path)
{
    std::ifstream in(s_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(UnwritableSettings, TheFirstFailedWriteIsToldNamingTheFileAndNoneAfterIt)
{
    const fs::path fs_folder = MakeTestFolder("rvx-unwritable-settings");
    testevent::EventBuilder event;
    event.Name("Spring fair").Days({"Sat"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Group("Choir");
    const std::string s_event = (fs_folder / "fair.eve").string();
    ASSERT_TRUE(event.Doc().OnSaveDocument(s_event));

    ConfigureProgramSettings(fs_folder);
    const std::string s_settings = CSettingsStore::Get().GetUserFile();
    fs::create_directories(fs::path(s_settings).parent_path());
    WriteFileAtomically(s_settings, std::string("[Software\\Vantor Software\\Rotavex]\n\"Converted\"=sz:\"Y\"\n"
                                                "\"OpenLast\"=dword:1\n"));
    fs::permissions(s_settings, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string s_before = ReadAll(s_settings);
    CSettingsStore::Get().Configure(s_settings, CSettingsStore::Get().GetMachineFile());
    AppSettings::ForgetSettingsNotWrittenTold();

    ScriptedMessageBox boxes;
    ASSERT_TRUE(TheApp()->StartUp(s_event));
    Pump();
    EXPECT_EQ(TheApp()->GetDocument()->GetEvent().GetPathName(), s_event) << "the event opens all the same";
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "the recent files could not be kept";
    EXPECT_EQ(boxes.Boxes()[0].sText,
              "Error code 10017.\nError writing to the settings file \"" + s_settings
                  + "\".  Rotavex could not record the conversion of your settings to the settings file.  Your "
                    "recently used file list will not be updated.");

    CMainFrame& frame = *TheApp()->GetMainFrame();
    bool b_checked = false;
    ASSERT_TRUE(frame.IsCommandEnabled(ID_OPEN_LAST, &b_checked));
    EXPECT_TRUE(b_checked);
    ASSERT_TRUE(frame.RunCommand(ID_OPEN_LAST));
    Pump();
    frame.IsCommandEnabled(ID_OPEN_LAST, &b_checked);
    EXPECT_FALSE(b_checked) << "off for the run";
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "told once a run";
    EXPECT_TRUE(ReadAll(s_settings) == s_before) << "the file is as it was";

    TheApp()->ShutDown();
    CSettingsStore::Get().Configure("", "");
    fs::remove_all(fs_folder);
}

} // namespace
