// What the tests of File > Import with the real wizard open with: the
// participant pane as the program's list view is one for the frame's
// import commands, the frame's finder of it, the error list recorded, an
// event whose group and participant carry every stored field, and the
// file to import written where the test's process alone uses it.
#pragma once

#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "model/EventDoc.h"
#include "model/ShellPorts.h"
#include "shell/frame/FrameImports.h"
#include "shell/frame/FramePorts.h"
#include "shell/lists/ParticipantViewCore.h"
#include "shell/tests/ImportRows.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/EveryField.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace importopening {

// The participant pane as the program's list view is one for the frame's
// import commands: its import runs the importer over the pane's list.
class ParticipantPane : public IFramePane {
public:
    explicit ParticipantPane(EventDoc& doc) : Rows(doc, "Participant") { Rows.InitialUpdate(); }
    BOOL AcceptsImports() override { return TRUE; }
    void ImportFromText(const std::string& s_key, const std::string& s_text) override
    {
        ItemListImport(Rows).ImportFromString(s_key, s_text);
    }
    void ImportFromFile(const std::string& s_key, const std::string& s_name, const std::string& s_path) override
    {
        ItemListImport(Rows).ImportFile(s_key, s_name, s_path);
    }

    ImportRows<ParticipantViewCore> Rows;
};

class Panes : public IPaneFinder {
public:
    explicit Panes(ParticipantPane& pane) : Pane(pane) {}
    IFramePane* FindPane(const std::string& s_className, BOOL) override
    {
        return s_className == kParticipantView ? &Pane : nullptr;
    }

private:
    ParticipantPane& Pane;
};

// The error list, recorded: its rows and the number added.
class ErrorRows : public IILVImportErrorsPort {
public:
    ErrorRows() { pPrevious = SetILVImportErrorsPort(this); }
    ~ErrorRows() override { SetILVImportErrorsPort(pPrevious); }
    ErrorRows(const ErrorRows&) = delete;
    ErrorRows& operator=(const ErrorRows&) = delete;
    void Show(const ILVImportErrors& errors, const std::string&) override
    {
        nAdded += errors.nAdded;
        for (int i = 0; i < errors.GetRowCount(); ++i)
            vRows.push_back(errors.GetRows()[i][0] + "|" + errors.GetRows()[i][1]);
    }
    int nAdded = 0;
    std::vector<std::string> vRows;

private:
    IILVImportErrorsPort* pPrevious;
};

// An event whose group and participant carry every stored field: Ann
// Maria Lee and a second member (Bob Fox unless named) in the Choir, two
// styles, two facilities and a participant role. Not modified.
struct EveryFieldEvent {
    explicit EveryFieldEvent(const char* p_secondMember = "Bob Fox")
    {
        event.Style("Jazz").Style("Folk").Facility("Piano").Facility("Stage");
        event.Participant("Ann Maria Lee").Participant(p_secondMember).Group("Choir");
        event.Member("Choir", "Ann Maria Lee").Member("Choir", p_secondMember);
        EventDoc& doc = event.Doc();
        const LONG l_role = doc.AddParticipantRole("Leader");
        testevent::GiveEveryField(doc.GetGroups().GetAt(0), testevent::KeysInReverseNameOrder(doc.GetStyles()),
                                  testevent::KeysInReverseNameOrder(doc.GetFacilities()));
        testevent::GiveEveryField(doc.GetParticipants().GetAt(0), l_role);
        doc.SetModifiedFlag(false);
    }
    testevent::EventBuilder event;
};

// The participant pane of an event with every field set (the second
// member named), over which the frame's import takes the file named: the
// views, the pane's finder and the message boxes scripted, the file dialog
// answering with the file.
struct ImportOver {
    explicit ImportOver(const std::string& s_path, const char* p_secondMember = "Bob Fox")
        : every(p_secondMember), pane(every.event.Doc()), panes(pane)
    {
        dialogs.AnswerPath(s_path);
    }
    EveryFieldEvent every;
    ScriptedViews views;
    ParticipantPane pane;
    Panes panes;
    ScriptedMessageBox boxes;
    ScriptedFileDialogs dialogs;
};

// The bytes written to a file of the test's process in the temporary
// folder; its path.
inline std::string WriteFile(const std::string& s_name, const std::string& s_bytes)
{
    const std::string s_path =
        (std::filesystem::temp_directory_path() / ("rvx-" + std::to_string(::getpid()) + "-" + s_name)).string();
    std::ofstream(s_path, std::ios::binary) << s_bytes;
    return s_path;
}

} // namespace importopening
