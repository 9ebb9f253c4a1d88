// Every resizable sheet and wizard of the program, opened as the user opens
// it, in the program run in-process over a small event whose group,
// participant and venue carry every kind of field, for display tests of how
// the sheets size and lay out their pages: the group, venue, participant,
// preferences and scheduling rules sheets, Define event and the import
// wizard. A test runs one sheet with steps of its own from the sheet's loop
// and walks its pages as the user would (each tab, or Next through a
// wizard).
#pragma once

#include "app/InstallSheets.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "model/EventDoc.h"
#include "model/SchedRule.h"
#include "shell/frame/CommandIds.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/FrameRules.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/PaneView.h"
#include "shell/frame/RotavexApp.h"
#include "shell/lists/GroupView.h"
#include "shell/lists/ParticipantView.h"
#include "shell/lists/VenueView.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/EveryField.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/ProgramRunEnd.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/SheetTestDriving.h"
#include "testsupport/ui/WindowStacking.h"
#include "zelkit/dialogs/ui/ZelSizing.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/uiaction.h>

namespace programsheets {

enum class Sheet { eGroup, eVenue, eParticipant, ePreferences, eRules, eDefineEvent, eImport };

inline const char* SheetName(Sheet e_sheet)
{
    switch (e_sheet) {
    case Sheet::eGroup: return "group";
    case Sheet::eVenue: return "venue";
    case Sheet::eParticipant: return "participant";
    case Sheet::ePreferences: return "preferences";
    case Sheet::eRules: return "scheduling rules";
    case Sheet::eDefineEvent: return "Define event";
    case Sheet::eImport: return "import";
    }
    return "?";
}

inline const Sheet aEverySheet[] = {Sheet::eGroup,       Sheet::eVenue,       Sheet::eParticipant, Sheet::ePreferences,
                                    Sheet::eRules,       Sheet::eDefineEvent, Sheet::eImport};

// For test names.
inline std::string SheetParamName(const ::testing::TestParamInfo<Sheet>& info)
{
    std::string s_name;
    for (char c : std::string(SheetName(info.param)))
        if (std::isalnum(static_cast<unsigned char>(c)))
            s_name += c;
    return s_name;
}

// Each step waits this long at most for what it set going: only a stuck
// run reaches it, however busy the machine.
constexpr int kWaitMs = 20000;

class ProgramSheetsTest : public ::testing::TestWithParam<Sheet> {
protected:
    void SetUp() override
    {
        fsFolder = MakeTestFolder("rvx-programsheets");
        {
            testevent::EventBuilder event;
            event.Name("Summer school")
                .Days({"Sat", "Sun"})
                .Slots(-1, {"09:00-10:00", "10:00-11:00"})
                .TwentyFourHour()
                .Style("Folk")
                .Style("Jazz")
                .Facility("Piano")
                .Venue("Hall", {"Jazz"}, {"Piano"})
                .Venue("Annex")
                .Participant("Ann Lee")
                .Participant("Bob Ray")
                .Group("Choir")
                .Group("Band")
                .Member("Choir", "Ann Lee")
                .Member("Band", "Bob Ray")
                .Timetable()
                .Place(0, "Hall", "09:00", "Choir", false)
                .Place(1, "Annex", "09:00", "Band", true)
                .VenueRule("Annex", SchedRule::e_selected_styles, {"Sat 09:00-10:00"},
                           [&event](VenueRule& rule) { rule.GetStyles().Add(event.StyleKey("Jazz")); })
                .DayRule(0, SchedRule::e_limit_participants, {"Hall 10:00-11:00"},
                         [](DayRule& rule) { rule.GetLimit() = SchedLim(SchedLim::e_range, 0, 0, 5); });
            EventDoc& doc = event.Doc();
            const LONG l_role = doc.AddParticipantRole("Leader");
            testevent::GiveEveryField(event.GetGroup("Choir"), testevent::KeysInReverseNameOrder(doc.GetStyles()),
                                      testevent::KeysInReverseNameOrder(doc.GetFacilities()));
            testevent::GiveEveryField(event.GetParticipant("Ann Lee"), l_role);
            ASSERT_TRUE(doc.OnSaveDocument((fsFolder / "school.eve").string()));
        }
        std::ofstream(fsFolder / "people.csv", std::ios::binary) << "Name,Email,Town\r\n"
                                                                    "Cal Dunn,cal@example.org,Oslo\r\n"
                                                                    "Dee Frost,dee@example.org,Bergen\r\n";
        ConfigureProgramSettings(fsFolder);
        ASSERT_TRUE(RegisterVenueView());
        ASSERT_TRUE(RegisterGroupView());
        ASSERT_TRUE(RegisterParticipantView());
        ASSERT_TRUE(TheApp()->StartUp((fsFolder / "school.eve").string()));
        Pump();
    }
    void TearDown() override { EndProgramRun({kVenueView, kGroupView, kParticipantView}, fsFolder); }

    CMainFrame& Frame() { return *TheApp()->GetMainFrame(); }
    EventDoc& Doc() { return TheApp()->GetDocument()->GetEvent(); }

    // Opens the sheet as the user does (the item with every field, for the
    // item sheets), runs f_steps from its loop and waits until it has ended.
    void RunSheet(Sheet e_sheet, const std::function<void(ZelSizingPropSheet&)>& f_steps)
    {
        bool b_ran = false;
        WhenShownPainted<ZelSizingPropSheet>([&](ZelSizingPropSheet& sheet) {
            b_ran = true;
            f_steps(sheet);
        });
        Open(e_sheet);
        ASSERT_TRUE(WaitUntil([&] { return b_ran && FindModal<ZelSizingPropSheet>() == nullptr; }, kWaitMs))
            << "the " << SheetName(e_sheet) << " sheet ends";
        Pump();
    }

    // Shows each page in turn as the user would: every tab from the first,
    // or Next through a wizard as far as it goes (backwards: Back to its
    // first page); f_page on each page once it shows.
    static void WalkPages(ZelSizingPropSheet& sheet, const std::function<void(int, ZelSizingPropPage&)>& f_page,
                          bool b_backwards = false)
    {
        if (!sheet.IsWizard()) {
            const int n_pages = sheet.GetPageCount();
            for (int n = 0; n < n_pages; ++n) {
                const int i = b_backwards ? n_pages - 1 - n : n;
                ZelSizingPropPage* p_page = sheet.GetPage(i);
                ASSERT_NE(p_page, nullptr);
                if (sheet.GetActivePage() != p_page) {
                    ASSERT_TRUE(ShowPage(*sheet.GetBookCtrl(), p_page)) << "page " << i << " kept the user";
                }
                Pump();
                ASSERT_NO_FATAL_FAILURE(f_page(i, *p_page));
            }
            return;
        }
        const int i_button = b_backwards ? ZelSizingPropSheet::ID_WIZBACK : ZelSizingPropSheet::ID_WIZNEXT;
        for (int n = 0; n < 10; ++n) {
            ZelSizingPropPage* p_page = sheet.GetActivePage();
            ASSERT_NE(p_page, nullptr);
            const int i_page = sheet.GetBookCtrl()->FindPage(p_page);
            ASSERT_NO_FATAL_FAILURE(f_page(i_page, *p_page));
            wxWindow* p_button = sheet.FindWindow(i_button);
            if (p_button == nullptr || !p_button->IsEnabled())
                return;
            PressInLoop(sheet, i_button);
            Pump();
            ASSERT_NE(sheet.GetActivePage(), p_page) << "the wizard's button shows another page";
        }
    }

    // The sheet becomes the window the keyboard works in, as for a user
    // who opened it. Without a window manager the keys go to the window
    // under the pointer.
    static void MakeActive(wxTopLevelWindow& sheet)
    {
        Pump();
        wxUIActionSimulator sim;
        sim.MouseMove(sheet.GetScreenRect().GetTopLeft() + wxPoint(sheet.GetSize().x / 2, 4));
        sheet.Raise();
        ASSERT_TRUE(WaitUntil([&] { return sheet.IsActive(); }, kWaitMs)) << "the sheet takes the keyboard";
    }

    ScriptedMessageBox Boxes;
    ScriptedFileDialogs Files;
    std::filesystem::path fsFolder;

private:
    static void SelectOnly(ItemListView& view, LONG l_key)
    {
        const int i_row = view.GetList().FindItemData(l_key);
        ASSERT_GE(i_row, 0) << "no row for key " << l_key;
        view.Click(-1, FALSE, FALSE);
        view.Click(i_row, FALSE, TRUE);
        Pump();
    }

    void Open(Sheet e_sheet)
    {
        switch (e_sheet) {
        case Sheet::eGroup: {
            auto* p_view = dynamic_cast<GroupView*>(Frame().GetPaneView(1, 0));
            ASSERT_NE(p_view, nullptr);
            SelectOnly(*p_view, Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetKey());
            p_view->ChangeSelected();
            break;
        }
        case Sheet::eVenue: {
            auto* p_view = dynamic_cast<VenueView*>(Frame().GetPaneView(0, 0));
            ASSERT_NE(p_view, nullptr);
            SelectOnly(*p_view, Doc().GetVenues()[Doc().GetVenues().FindByName("Hall")].GetKey());
            p_view->ChangeSelected();
            break;
        }
        case Sheet::eParticipant: {
            auto* p_view = dynamic_cast<ParticipantView*>(Frame().GetPaneView(0, 1));
            ASSERT_NE(p_view, nullptr);
            const int i_ann = Doc().GetParticipants().FindByName("Ann Maria Lee");
            ASSERT_GE(i_ann, 0);
            SelectOnly(*p_view, Doc().GetParticipants().GetAt(i_ann).GetKey());
            p_view->ChangeSelected();
            break;
        }
        case Sheet::ePreferences: Frame().RunCommand(EventDoc::ID_PREFERENCES); break;
        case Sheet::eRules: Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); break;
        case Sheet::eDefineEvent: Frame().RunCommand(EventDoc::ID_DEFINE_EVENT); break;
        case Sheet::eImport: {
            const std::string s_file = (fsFolder / "people.csv").string();
            Files.AnswerWith([s_file](FileDialogRequest& request) {
                request.Click(IDC_IMPORT_PARTICIPANTS);
                request.sPath = s_file;
                return TRUE;
            });
            Frame().RunCommand(ID_IMPORT_FILE);
            break;
        }
        }
    }
};

} // namespace programsheets
