// Every resizable sheet and wizard with the desktop's text 1.5 times larger,
// in the program under a window manager: every label of every page shows
// its whole text, as the sheet opens and once it is made larger (a text
// that widens with its page breaks its lines again). What is checked is
// what the toolkit draws: each label's own laid-out lines against the room
// the label was given.
#include "sheets/tests/ProgramSheets.h"
#include "testsupport/ui/ShownTexts.h"

#include <string>
#include <wx/button.h>

namespace {

using namespace programsheets;

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

class SheetTextsWxTest : public ProgramSheetsTest {};

std::string PageName(Sheet e_sheet, int i_page, ZelSizingPropPage& page)
{
    return std::string(SheetName(e_sheet)) + ", page " + std::to_string(i_page) + " \"" + page.GetCaption().utf8_string()
           + "\"";
}

} // namespace

TEST_P(SheetTextsWxTest, EveryLabelShowsItsWholeText)
{
    const Sheet e_sheet = GetParam();
    int n_texts = 0;
    RunSheet(e_sheet, [&](ZelSizingPropSheet& sheet) {
        WalkPages(sheet, [&](int i_page, ZelSizingPropPage& page) {
            n_texts += ExpectEveryTextWhole(page, PageName(e_sheet, i_page, page) + ", as it opens");
        });
        sheet.SetSize(sheet.GetSize() + sheet.FromDIP(wxSize(300, 100)));
        Pump();
        WalkPages(
            sheet,
            [&](int i_page, ZelSizingPropPage& page) {
                ExpectEveryTextWhole(page, PageName(e_sheet, i_page, page) + ", made larger");
            },
            true);
        PressInLoop(sheet, wxID_CANCEL);
    });
    EXPECT_GT(n_texts, 0);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetTextsWxTest, ::testing::ValuesIn(aEverySheet), SheetParamName);
