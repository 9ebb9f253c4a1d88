// Every resizable sheet and wizard of the program, opened as the user opens
// it, in the program run in-process over a small event whose group,
// participant and venue carry every kind of field, for display tests of how
// the sheets size and lay out their pages: the group, venue, participant,
// preferences and scheduling rules sheets, Define event and the import
// wizard. A test runs one sheet with steps of its own from the sheet's loop
// and walks its pages as the user would (each tab, or Next through a
// wizard).
#pragma once

#include "sheets/tests/ProgramRun.h"

#include "app/InstallSheets.h"
#include "shell/frame/CommandIds.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "zelkit/dialogs/ui/ZelSizing.h"

#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <string>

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

using programrun::kWaitMs;

class ProgramSheetsTest : public programrun::ProgramRunTest, public ::testing::WithParamInterface<Sheet> {
protected:
    // The item lists, and the timetable where a test needs it too.
    explicit ProgramSheetsTest(programrun::Panes e_panes = programrun::Panes::eLists)
        : ProgramRunTest("rvx-programsheets", e_panes)
    {
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(programrun::SaveSchoolEvent(fsFolder / "school.eve", false));
        SavePeopleFile();
        ASSERT_NO_FATAL_FAILURE(StartProgram("school.eve", programrun::Windows::eAsOpened));
    }

    // Opens the sheet as the user does (the item with every field, for the
    // item sheets), runs f_steps from its loop and waits until it has ended.
    void RunSheet(Sheet e_sheet, const std::function<void(ZelSizingPropSheet&)>& f_steps)
    {
        ProgramRunTest::RunSheet<ZelSizingPropSheet>([&] { Open(e_sheet); }, f_steps,
                                                     std::string("the ") + SheetName(e_sheet) + " sheet");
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

private:
    void Open(Sheet e_sheet)
    {
        switch (e_sheet) {
        case Sheet::eGroup: {
            GroupView* p_view = Groups();
            ASSERT_NE(p_view, nullptr);
            SelectOnly(*p_view, Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetKey());
            p_view->ChangeSelected();
            break;
        }
        case Sheet::eVenue: {
            VenueView* p_view = Venues();
            ASSERT_NE(p_view, nullptr);
            SelectOnly(*p_view, Doc().GetVenues()[Doc().GetVenues().FindByName("Hall")].GetKey());
            p_view->ChangeSelected();
            break;
        }
        case Sheet::eParticipant: {
            ParticipantView* p_view = Participants();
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
        case Sheet::eImport:
            ChooseToImport(fsFolder / "people.csv");
            Frame().RunCommand(ID_IMPORT_FILE);
            break;
        }
    }
};

} // namespace programsheets
