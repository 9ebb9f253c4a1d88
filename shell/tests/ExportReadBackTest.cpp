// The program reads its own text export back: a participant list exported
// as the export command writes it (a backslash before each quote inside a
// value, the file in UTF-8 with its byte-order mark) is imported through
// the participant pane's import into an event of its own, every exported
// column that names an importable field mapped to it, and gives the same
// participants: their export is the same text again. The participants
// carry every stored field, with quotes and backslashes in their values.
#include "model/DocumentPorts.h"
#include "model/EventDoc.h"
#include "model/ShellPorts.h"
#include "output/TextExport.h"
#include "shell/lists/ItemListImport.h"
#include "shell/lists/ParticipantViewCore.h"
#include "shell/tests/ImportRows.h"
#include "testsupport/EveryField.h"
#include "zelkit/import/ZelImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The export's headings and the import's fields they are mapped to; every
// other column is left out (limits and schedules are not imported).
const std::map<std::string, std::string> kFieldOfHeading = {
    {"Name", "Name"},        {"Address1", "Address1"},       {"Address2", "Address2"}, {"Address3", "Address3"},
    {"PostalCode", "Postal/Zip Code"}, {"Phone", "Phone 1"}, {"Phone2", "Phone 2"},     {"Fax", "Fax"},
    {"Email", "Email"},      {"Usual Role", "Role"},         {"Rostering", "Rostering"}, {"Notes", "Notes"},
};

// The wizard as the user works it: each column mapped by its heading, then
// Finish.
class HeadingWizard : public IZelImportWizardPort {
public:
    HeadingWizard() { pPrevious = ZelSetImportWizardPort(this); }
    ~HeadingWizard() override { ZelSetImportWizardPort(pPrevious); }

    int Run(ZelImportWizardCore& wizard, const std::string&, const std::string&) override
    {
        const std::vector<ZelImportWizardCore::ColumnRow> v_rows = wizard.PrepareColumns();
        for (std::size_t i = 0; i < v_rows.size(); ++i) {
            const auto it = kFieldOfHeading.find(v_rows[i].sCaption);
            if (it != kFieldOfHeading.end()) {
                wizard.ChooseField(static_cast<int>(i), it->second);
                ++nMapped;
            }
        }
        return 12325;
    }

    int nMapped = 0;

private:
    IZelImportWizardPort* pPrevious;
};

class ErrorRows : public IILVImportErrorsPort {
public:
    ErrorRows() { pPrevious = SetILVImportErrorsPort(this); }
    ~ErrorRows() override { SetILVImportErrorsPort(pPrevious); }
    void Show(const ILVImportErrors& errors, const std::string&) override
    {
        for (int i = 0; i < errors.GetRowCount(); ++i)
            vRows.push_back(errors.GetRows()[i][0] + "|" + errors.GetRows()[i][1]);
    }
    std::vector<std::string> vRows;

private:
    IILVImportErrorsPort* pPrevious;
};

std::string ExportParticipants(const EventDoc& doc)
{
    std::ostringstream os;
    TextExport::ExportKind(os, doc, TextExport::IDC_PARTICIPANTS, FALSE, {});
    return os.str();
}

} // namespace

TEST(ExportReadBack, AnExportedParticipantListImportsAsTheSameParticipants)
{
    ScriptedMessageBox boxes;
    ScriptedViews views;
    EventDoc source;
    const LONG l_role = source.AddParticipantRole("Leader");
    // Every stored field, then quotes and backslashes where the export
    // keeps them: in the name, an address line, a phone; an address line
    // that ends in a backslash, as a folder's path does, before the next
    // value's quotes; and one that is a spreadsheet's path.
    struct Shape {
        const char* pFirst;
        const char* pMiddle;
        const char* pLast;
        const char* pLine2;
        const char* pLine3;
        const char* pPhone2;
    };
    const Shape a_shapes[] = {
        {"Anna", "\"Annie\"", "Berg", "Flat \"B\"", "\\\\server\\music\\", "555 \"0201\""},
        {"Ben", "", "O\"Hara", "C:\\Music\\2024", "Shire", "555 0301"},
        {"Cy", "", "Dunn", "\"", "a\\\\", "\\"},
    };
    for (const Shape& shape : a_shapes) {
        Participant part;
        testevent::GiveEveryField(part, l_role);
        part.SetName(shape.pFirst, shape.pMiddle, shape.pLast);
        part.GetAddress().SetAddrLine2(shape.pLine2);
        part.GetAddress().SetAddrLine3(shape.pLine3);
        part.SetPhone2(shape.pPhone2);
        ASSERT_GE(source.GetParticipants().Add(part), 0) << shape.pLast;
    }
    const std::string s_exported = ExportParticipants(source);
    ASSERT_NE(s_exported.find("\"Anna \\\"Annie\\\" Berg\""), std::string::npos) << "the export's own form";

    const std::string s_file =
        (std::filesystem::temp_directory_path() / ("rvx-readback-" + std::to_string(::getpid()) + ".csv")).string();
    std::ofstream(s_file, std::ios::binary) << TextExport::FileBytes(s_exported);
    EventDoc target;
    ErrorRows errors;
    {
        HeadingWizard wizard;
        ImportRows<ParticipantViewCore> participants(target, "Participant");
        participants.InitialUpdate();
        ItemListImport(participants).ImportFile("file", "file", s_file);
        EXPECT_EQ(wizard.nMapped, static_cast<int>(kFieldOfHeading.size()));
    }
    std::filesystem::remove(s_file);
    EXPECT_EQ(errors.vRows, std::vector<std::string>());
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].sText;

    ASSERT_EQ(target.GetParticipants().GetNumParticipants(), 3);
    const int i_anna = target.GetParticipants().FindByName("Anna \"Annie\" Berg");
    ASSERT_GE(i_anna, 0);
    const Participant& anna = target.GetParticipants()[i_anna];
    EXPECT_EQ(anna.GetAddress().GetLine2(), "Flat \"B\"");
    EXPECT_EQ(anna.GetAddress().GetLine3(), "\\\\server\\music\\");
    EXPECT_EQ(anna.GetPhone2(), "555 \"0201\"");
    EXPECT_EQ(anna.GetUsualRoleName(&target), "Leader");
    EXPECT_EQ(anna.GetEmail(), "ann@example.org");
    EXPECT_EQ(anna.GetNotes(), "Vegetarian.");
    // Every participant and every exported field alike.
    EXPECT_EQ(ExportParticipants(target), s_exported);
}
