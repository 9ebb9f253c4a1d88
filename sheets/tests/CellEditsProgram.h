// The program run in-process over a small event whose sheets have a cell
// editor on every kind of page (rules, styles and facilities, members,
// custom days, the import's column map), for display tests under a window
// manager that drive those editors and the sheets' buttons with real key
// presses and clicks through the X server, and that see the program's
// message boxes as the toolkit shows them.
//
// The event: two days of two slots, three styles, two facilities, three
// venues (Hall with Jazz and Piano), two participants, two groups (Choir,
// with every stored field, and Band), a timetable with one locked and one
// unlocked placement, one venue rule (Annex: selected styles, Jazz) and one
// day rule (Sat: limit participants, at most 5).
#pragma once

#include "framework/Encoding.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/ui/WxIds.h"
#include "framework/ui/WxMessageBox.h"
#include "model/DocumentPorts.h"
#include "model/EventDoc.h"
#include "model/SchedRule.h"
#include "shell/frame/EventDocument.h"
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
#include "testsupport/ui/SheetTestDriving.h"
#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/XInput.h"
#include "zelkit/import/ui/ZelEditListCtrl.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace celledits {

// Each step waits for what it set going this long at most: only a stuck
// run reaches it, however busy the machine.
constexpr int kWaitMs = 20000;

// A key pressed and let go through the X server, to whichever window has
// the keyboard; with Alt for an access key.
inline void PressKey(int i_key, int i_modifiers = wxMOD_NONE)
{
    wxUIActionSimulator sim;
    sim.Char(i_key, i_modifiers);
}

// A click with the mouse on the middle of the window, through the X server.
inline void ClickOn(wxWindow& window)
{
    wxUIActionSimulator sim;
    const wxRect rc = window.GetScreenRect();
    sim.MouseMove(rc.GetPosition() + wxPoint(rc.width / 2, rc.height / 2));
    sim.MouseClick();
}

// The window is the one the keys go to.
inline void MakeActive(wxTopLevelWindow& window)
{
    Pump();
    wxUIActionSimulator sim;
    sim.MouseMove(window.GetScreenRect().GetTopLeft() + wxPoint(window.GetSize().x / 2, 4));
    window.Raise();
    ASSERT_TRUE(WaitUntil([&] { return window.IsActive(); }, kWaitMs)) << "the window takes the keyboard";
}

// Opens the cell's editor as a double click does and waits for it to hold
// the focus.
inline void OpenEditor(ZelEditListCtrl& list, int i_row, int i_col)
{
    list.SetFocus();
    list.BeginEdit(i_row, i_col);
    ASSERT_TRUE(list.IsEditing()) << "row " << i_row << " column " << i_col << " opens an editor";
    const auto f_focused = [&] { return list.GetEditor() != nullptr && wxWindow::FindFocus() == list.GetEditor(); };
    ASSERT_TRUE(WaitUntil(f_focused, kWaitMs))
        << "the editor of row " << i_row << " column " << i_col << " takes the focus";
}

// Moves the open list box's selection to the entry with the arrow keys.
inline void PickWithKeys(ZelEditListCtrl& list, const std::string& s_entry)
{
    auto* p_box = wxDynamicCast(list.GetEditor(), wxListBox);
    ASSERT_NE(p_box, nullptr) << "a list box is open";
    const int i_to = p_box->FindString(wxString::FromUTF8(s_entry), true);
    ASSERT_NE(i_to, wxNOT_FOUND) << s_entry;
    for (int n = 0; n < 20 && p_box->GetSelection() != i_to; ++n) {
        const int i_from = p_box->GetSelection();
        PressKey(i_from != wxNOT_FOUND && i_from > i_to ? WXK_UP : WXK_DOWN);
        ASSERT_TRUE(WaitUntil([&] { return list.GetEditor() == p_box && p_box->GetSelection() != i_from; }, kWaitMs))
            << "the arrow key moves the selection towards " << s_entry
            << (list.GetEditor() == p_box ? "" : ": the list box closed");
    }
    ASSERT_EQ(p_box->GetSelection(), i_to);
}

// Types over the open edit box's text with real keys.
inline void TypeWithKeys(ZelEditListCtrl& list, const std::string& s_text)
{
    auto* p_edit = wxDynamicCast(list.GetEditor(), wxTextCtrl);
    ASSERT_NE(p_edit, nullptr) << "an edit box is open";
    p_edit->SelectAll();
    wxUIActionSimulator sim;
    sim.Text(s_text.c_str());
    const auto f_typed = [&] { return list.GetEditor() == p_edit && p_edit->GetValue().utf8_string() == s_text; };
    ASSERT_TRUE(WaitUntil(f_typed, kWaitMs)) << "typed " << s_text;
}

// Opens the cell's editor and puts the new value in as the user does: an
// entry picked with the arrows in a list box, text typed in an edit box.
inline void EnterValue(ZelEditListCtrl& list, int i_row, int i_col, const std::string& s_value)
{
    ASSERT_NO_FATAL_FAILURE(OpenEditor(list, i_row, i_col));
    if (wxDynamicCast(list.GetEditor(), wxListBox) != nullptr)
        ASSERT_NO_FATAL_FAILURE(PickWithKeys(list, s_value));
    else
        ASSERT_NO_FATAL_FAILURE(TypeWithKeys(list, s_value));
}

// The program's message boxes as the toolkit shows them, each text kept as
// the box shows it (UTF-8).
class ShownBoxes : public IMessageBoxPort {
public:
    ShownBoxes() : pPrevious(SetMessageBoxPort(this)) {}
    ~ShownBoxes() override { SetMessageBoxPort(pPrevious); }
    ShownBoxes(const ShownBoxes&) = delete;
    ShownBoxes& operator=(const ShownBoxes&) = delete;

    int Show(const std::string& s_text, const std::string& s_caption, std::uint32_t u_style) override
    {
        vTexts.push_back(Cp1252ToUtf8(s_text));
        return Real.Show(s_text, s_caption, u_style);
    }
    int ShowUtf8(const std::string& s_utf8, const std::string& s_caption, std::uint32_t u_style) override
    {
        vTexts.push_back(s_utf8);
        return Real.ShowUtf8(s_utf8, s_caption, u_style);
    }

    std::vector<std::string> vTexts;

private:
    WxMessageBoxPort Real;
    IMessageBoxPort* pPrevious;
};

// Answers each message box that comes up with a real Enter, once the window
// manager has given it the keyboard.
// For a look, ROTAVEX_SHOW_SECONDS holds each box that long first.
class EnterOnEachBox {
public:
    EnterOnEachBox()
    {
        const char* p_show = std::getenv("ROTAVEX_SHOW_SECONDS");
        const auto t_hold = std::chrono::seconds(p_show != nullptr ? std::atoi(p_show) : 0);
        Timer.Bind(wxEVT_TIMER, [this, t_hold](wxTimerEvent&) {
            void* p_box = ShownMessageBox();
            if (p_box == nullptr) {
                bPressed = false;
                bSeen = false;
            } else if (!bPressed && IsActiveToolkitWindow(p_box)) {
                if (!bSeen) {
                    bSeen = true;
                    tSeen = std::chrono::steady_clock::now();
                }
                if (std::chrono::steady_clock::now() - tSeen >= t_hold) {
                    bPressed = true;
                    xinput::TapReturn();
                }
            }
        });
        Timer.Start(50);
    }

private:
    wxTimer Timer;
    bool bPressed = false;
    bool bSeen = false;
    std::chrono::steady_clock::time_point tSeen;
};

class CellEditsProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fsFolder = MakeTestFolder("rvx-celledits");
        {
            testevent::EventBuilder event;
            event.Name("Summer school")
                .Days({"Sat", "Sun"})
                .Slots(-1, {"09:00-10:00", "10:00-11:00"})
                .TwentyFourHour()
                .Style("Folk")
                .Style("Jazz")
                .Style("Rock")
                .Facility("Piano")
                .Facility("Stage")
                .Venue("Hall", {"Jazz"}, {"Piano"})
                .Venue("Annex")
                .Venue("Studio")
                .Participant("Ann Lee")
                .Participant("Bob Ray")
                .Group("Choir")
                .Group("Band")
                .Member("Choir", "Ann Lee")
                .Member("Choir", "Bob Ray")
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
        ConfigureProgramSettings(fsFolder);
        ASSERT_TRUE(RegisterVenueView());
        ASSERT_TRUE(RegisterGroupView());
        ASSERT_TRUE(RegisterParticipantView());
        ASSERT_TRUE(TheApp()->StartUp((fsFolder / "school.eve").string()));
        TheApp()->GetMainFrame()->SetSize(1200, 800);
        // The program's window has the keyboard before a sheet opens over
        // it, as for a user, who starts from it.
        ASSERT_NO_FATAL_FAILURE(MakeActive(Frame()));
        ASSERT_FALSE(Doc().IsModified());
        NoteTheEvent();
    }
    void TearDown() override { EndProgramRun({kVenueView, kGroupView, kParticipantView}, fsFolder); }

    CMainFrame& Frame() { return *TheApp()->GetMainFrame(); }
    EventDoc& Doc() { return TheApp()->GetDocument()->GetEvent(); }
    VenueView* Venues() { return dynamic_cast<VenueView*>(Frame().GetPaneView(0, 0)); }
    GroupView* Groups() { return dynamic_cast<GroupView*>(Frame().GetPaneView(1, 0)); }
    LONG StyleKey(const char* p_name) { return Doc().GetStyles()[Doc().GetStyles().FindByName(p_name)].GetKey(); }
    LONG VenueKey(const char* p_name) { return Doc().GetVenues()[Doc().GetVenues().FindByName(p_name)].GetKey(); }
    // The event as it stands, saved, and whether it is modified: what a
    // step that changes nothing must leave.
    void NoteTheEvent()
    {
        vBefore = Doc().WriteEventFile();
        bModifiedBefore = Doc().IsModified();
    }
    // The event is as noted, timetable and all.
    void ExpectEventUnchanged()
    {
        EXPECT_EQ(Doc().IsModified(), bModifiedBefore);
        EXPECT_TRUE(Doc().WriteEventFile() == vBefore) << "the saved event is unchanged";
    }
    // Selects the item's row alone, as a click would.
    static void SelectOnly(ItemListView& view, LONG l_key)
    {
        const int i_row = view.GetList().FindItemData(l_key);
        ASSERT_GE(i_row, 0) << "no row for key " << l_key;
        view.Click(-1, FALSE, FALSE);
        view.Click(i_row, FALSE, TRUE);
        Pump();
    }
    // Runs the sheet or wizard of type S that f_open opens, with f_steps in
    // its loop, and waits until it has ended.
    template <class S>
    void RunSheet(const std::function<void()>& f_open, const std::function<void(S&)>& f_steps)
    {
        bool b_ran = false;
        WhenShownPainted<S>([&](S& sheet) {
            b_ran = true;
            ASSERT_NO_FATAL_FAILURE(MakeActive(sheet));
            f_steps(sheet);
        });
        f_open();
        ASSERT_TRUE(WaitUntil([&] { return b_ran && FindModal<S>() == nullptr; }, kWaitMs)) << "the sheet ends";
        Pump();
    }

    ScriptedMessageBox Boxes;
    // The saved event does not hold the time it was saved at.
    ScriptedClock Clock{CHighTime(2026, 12, 12, 9, 0, 0)};
    ScriptedFileDialogs Files;
    std::filesystem::path fsFolder;
    std::vector<std::uint8_t> vBefore;
    bool bModifiedBefore = false;
};

} // namespace celledits
