// A window walked by the keyboard as a user without a mouse walks it, with
// real key presses through the X server (run the test under a window
// manager, rvx_add_test(... WX WM), with the window active: MakeActive):
//
// - KeyedControls and ExpectEachKeyOnce: the access keys a window shows
//   (its buttons, check boxes, radio buttons, labels and group boxes, of a
//   book only the page shown), each used once.
// - PressEachLabelKey: Alt and each label's or group box's key, from a
//   field holding text: the focus lands on the control the label names as
//   the user sees it (beside the label on its row or under it; in a group
//   box the first control, a radio group's checked button), lists, trees
//   and grids show a current row, and nothing is typed into the field left.
//   The keys of buttons, check boxes and radio buttons act as they always
//   have (the toolkit's own); only their being used once is checked.
// - WalkTabs: Tab from the first control round to it again reaches every
//   control that takes the focus, and leaves each control, a timeslot grid
//   included, in one press.
// - WalkByKeys: the three, on a window or the page it shows.
//
// With ROTAVEX_KEYS_REPORT set, each window's keys are printed as a table.
#pragma once

#include "testsupport/ui/AccessKeys.h"
#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"
#include "testsupport/ui/XInput.h"
#include "zelkit/controls/ui/ZelTimeslotCtrl.h"
#include "zelkit/controls/ui/ZelTreeCtrl.h"
#include "zelkit/lists/ui/ZelListCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

namespace keywalk {

// Each step waits this long at most for what it set going: only a stuck
// run reaches it, however busy the machine.
constexpr int kWaitMs = 5000;

struct KeyedControl {
    char cKey;
    wxWindow* pControl;
};

inline std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

// Makes the window the one the keys go to.
inline void MakeActive(wxTopLevelWindow& window) { xinput::MakeActive(window, kWaitMs); }

// What a control is, for a failure's message.
inline std::string Describe(const wxWindow* p_window)
{
    if (p_window == nullptr)
        return "nothing";
    std::string s = Utf8(p_window->GetClassInfo()->GetClassName());
    const wxString s_label = p_window->GetLabel();
    if (!s_label.empty())
        s += " '" + Utf8(s_label) + "'";
    return s + " #" + std::to_string(p_window->GetId());
}

inline bool ShowsKey(const wxWindow& window)
{
    return dynamic_cast<const wxButton*>(&window) != nullptr || dynamic_cast<const wxCheckBox*>(&window) != nullptr
           || dynamic_cast<const wxRadioButton*>(&window) != nullptr || dynamic_cast<const wxStaticText*>(&window) != nullptr
           || dynamic_cast<const wxStaticBox*>(&window) != nullptr;
}

// The controls that show an access key in the window and the windows in
// it; of a book only the page shown. With b_hidden, controls not shown now
// count too (a page shows some of its controls only at times).
inline std::vector<KeyedControl> KeyedControls(wxWindow& top, bool b_hidden)
{
    std::vector<KeyedControl> v_keys;
    const std::function<void(wxWindow&)> f_walk = [&](wxWindow& window) {
        if (auto* p_book = dynamic_cast<wxBookCtrlBase*>(&window)) {
            if (wxWindow* p_page = p_book->GetCurrentPage())
                f_walk(*p_page);
            return;
        }
        for (wxWindow* p_child : window.GetChildren()) {
            if (p_child->IsTopLevel() || (!b_hidden && !p_child->IsShown()))
                continue;
            if (ShowsKey(*p_child)) {
                if (const char c_key = ShownAccessKey(*p_child))
                    v_keys.push_back({c_key, p_child});
            }
            f_walk(*p_child);
        }
    };
    f_walk(top);
    return v_keys;
}

inline void ExpectEachKeyOnce(const std::vector<KeyedControl>& v_keys, const std::string& s_where)
{
    std::map<char, const wxWindow*> m_taken;
    for (const KeyedControl& key : v_keys) {
        const auto [it, b_new] = m_taken.emplace(key.cKey, key.pControl);
        EXPECT_TRUE(b_new) << s_where << ": Alt+" << key.cKey << " of " << Describe(key.pControl) << " and of "
                           << Describe(it->second);
    }
    if (std::getenv("ROTAVEX_KEYS_REPORT") != nullptr) {
        std::vector<KeyedControl> v_sorted = v_keys;
        std::sort(v_sorted.begin(), v_sorted.end(),
                  [](const KeyedControl& a, const KeyedControl& b) { return a.cKey < b.cKey; });
        std::string s_line = s_where + ":";
        for (const KeyedControl& key : v_sorted) {
            wxString s_label = key.pControl->GetLabel();
            s_label.Replace("&&", "\x01");
            s_label.Replace("&", "");
            s_label.Replace("\x01", "&");
            s_label.Replace("\n", " ");
            s_line += std::string(" ") + key.cKey + " (" + Utf8(s_label) + ")";
        }
        std::printf("keys| %s\n", s_line.c_str());
    }
}

// Whether a window in the window (shown) takes the focus from the keyboard.
inline bool HoldsFocusTakers(const wxWindow& window)
{
    for (const wxWindow* p_child : window.GetChildren()) {
        if (p_child->IsTopLevel() || !p_child->IsShown())
            continue;
        if (p_child->AcceptsFocusFromKeyboard() || HoldsFocusTakers(*p_child))
            return true;
    }
    return false;
}

// The controls in the window that take the focus from the keyboard now
// (with b_enabledOnly false: would, were they enabled), in the order of the
// window's children. A panel holding controls, and a group box, are walked
// for their controls; a control made of windows (a list and its header, a
// calendar and its month buttons) is one; a book is one (its tabs) and its
// page shown is walked.
inline std::vector<wxWindow*> FocusControls(wxWindow& top, bool b_enabledOnly = true)
{
    std::vector<wxWindow*> v_controls;
    const std::function<void(wxWindow&)> f_walk = [&](wxWindow& window) {
        for (wxWindow* p_child : window.GetChildren()) {
            if (p_child->IsTopLevel() || !p_child->IsShownOnScreen() || dynamic_cast<wxStaticText*>(p_child) != nullptr)
                continue;
            const bool b_book = dynamic_cast<wxBookCtrlBase*>(p_child) != nullptr;
            const bool b_container = !b_book
                                     && (dynamic_cast<wxStaticBox*>(p_child) != nullptr
                                         || (dynamic_cast<wxPanel*>(p_child) != nullptr && HoldsFocusTakers(*p_child)));
            const bool b_control = !b_container && p_child->AcceptsFocusFromKeyboard();
            if (b_control && (!b_enabledOnly || p_child->IsEnabled()))
                v_controls.push_back(p_child);
            if (b_book || b_container || !b_control)
                f_walk(*p_child);
        }
    };
    f_walk(top);
    return v_controls;
}

// A radio button stands for its group: the checked one of those shown,
// else the one given.
inline wxWindow* GroupStop(wxWindow* p_window)
{
    auto* p_radio = dynamic_cast<wxRadioButton*>(p_window);
    if (p_radio == nullptr)
        return p_window;
    for (wxRadioButton* p = p_radio->GetFirstInGroup(); p != nullptr; p = p->GetNextInGroup())
        if (p->GetValue() && p->IsShownOnScreen())
            return p;
    return p_window;
}

// The control a label or group box names, as the user sees the window:
// beside the label on its row or under it, the nearest; in a group box the
// first control, top to bottom. Disabled controls count, so that a label
// of a disabled control names that one.
inline wxWindow* NamedControl(wxWindow& top, wxWindow& label)
{
    const wxRect rc_label = label.GetScreenRect();
    wxWindow* p_best = nullptr;
    long l_best = 0;
    for (wxWindow* p_control : FocusControls(top, false)) {
        if (dynamic_cast<wxBookCtrlBase*>(p_control) != nullptr)
            continue;
        const wxRect rc = p_control->GetScreenRect();
        long l_distance = -1;
        if (dynamic_cast<wxStaticBox*>(&label) != nullptr) {
            if (rc_label.Contains(rc.GetLeftTop() + wxPoint(rc.width / 2, rc.height / 2)))
                l_distance = (rc.y - rc_label.y) * 10000L + (rc.x - rc_label.x);
        } else {
            const int i_row = std::max(rc_label.height, rc.height) / 2;
            const wxPoint pt_label = rc_label.GetLeftTop() + wxPoint(0, rc_label.height / 2);
            const int i_centre = rc.y + rc.height / 2;
            if (std::abs(i_centre - pt_label.y) <= i_row && rc.x >= rc_label.x + rc_label.width / 2)
                l_distance = std::max(0, rc.x - rc_label.GetRight());
            else if (rc.y >= pt_label.y && rc.x < rc_label.GetRight() && rc.GetRight() > rc_label.x - 8)
                l_distance = std::max(0, rc.y - rc_label.GetBottom());
        }
        if (l_distance >= 0 && (p_best == nullptr || l_distance < l_best)) {
            p_best = p_control;
            l_best = l_distance;
        }
    }
    return p_best != nullptr ? GroupStop(p_best) : nullptr;
}

// The window itself or the window the focus is in, within it.
inline bool HoldsFocus(const wxWindow* p_window)
{
    for (const wxWindow* p = wxWindow::FindFocus(); p != nullptr; p = p->GetParent())
        if (p == p_window)
            return true;
    return false;
}

// A list, tree or grid given the focus shows the row the keys go on from.
inline void ExpectCurrentRow(wxWindow& control, const std::string& s_where)
{
    if (auto* p_list = dynamic_cast<ZelListCtrl*>(&control)) {
        if (p_list->GetItemCount() > 0) {
            EXPECT_GE(p_list->GetFocusItemIndex(), 0) << s_where << ": " << Describe(&control) << " shows a row";
        }
    } else if (auto* p_tree = dynamic_cast<ZelTreeCtrlEx*>(&control)) {
        if (p_tree->GetCount() > 0) {
            EXPECT_TRUE(p_tree->GetFocusedItem().IsOk()) << s_where << ": " << Describe(&control) << " shows a row";
        }
    } else if (auto* p_grid = dynamic_cast<ZelTimeslotCtrl*>(&control)) {
        int d = -1, s = -1, i = -1;
        if (p_grid->CountSlots() > 0) {
            EXPECT_TRUE(WaitUntil([&] { return p_grid->GetGrid().FindFocus(d, s, i) != 0; }, kWaitMs))
                << s_where << ": " << Describe(&control) << " shows a slot";
        }
    }
}

// A field holding text that the key must not type into, else any control
// that is not the one named; null when there is none.
inline wxWindow* StartControl(wxWindow& top, const wxWindow* p_named)
{
    wxWindow* p_any = nullptr;
    for (wxWindow* p_control : FocusControls(top)) {
        if (p_control == p_named || dynamic_cast<wxButton*>(p_control) != nullptr
            || dynamic_cast<wxBookCtrlBase*>(p_control) != nullptr)
            continue;
        if (auto* p_text = dynamic_cast<wxTextCtrl*>(p_control); p_text != nullptr && p_text->IsEditable())
            return p_control;
        if (p_any == nullptr)
            p_any = p_control;
    }
    return p_any;
}

// Alt and each label's and group box's key in the area (a page, or the
// whole window), f_after run after each.
inline void PressEachLabelKey(wxWindow& top, wxWindow& area, const std::string& s_where,
                              const std::function<void()>& f_after = {})
{
    wxUIActionSimulator keys;
    for (const KeyedControl& key : KeyedControls(area, false)) {
        wxWindow& label = *key.pControl;
        if ((dynamic_cast<wxStaticText*>(&label) == nullptr && dynamic_cast<wxStaticBox*>(&label) == nullptr)
            || !label.IsShownOnScreen() || !label.IsEnabled())
            continue;
        const std::string s_key = s_where + ": Alt+" + key.cKey + " of " + Describe(&label);
        SCOPED_TRACE(s_key);
        wxWindow* p_named = NamedControl(top, label);
        ASSERT_NE(p_named, nullptr) << "the label names a control";
        if (!p_named->IsEnabled())
            continue; // the key then goes on to the next control, as Tab would
        // A group box names every control in it; the key goes to one of
        // them (the first in the tab order).
        const bool b_box = dynamic_cast<wxStaticBox*>(&label) != nullptr;
        const auto f_named = [&]() {
            if (!b_box)
                return HoldsFocus(p_named);
            const wxWindow* p_focus = wxWindow::FindFocus();
            if (p_focus == nullptr)
                return false;
            const wxRect rc = p_focus->GetScreenRect();
            return label.GetScreenRect().Contains(rc.GetLeftTop() + wxPoint(rc.width / 2, rc.height / 2));
        };
        wxWindow* p_start = StartControl(top, p_named);
        ASSERT_NE(p_start, nullptr);
        p_start->SetFocus();
        ASSERT_TRUE(WaitUntil([&] { return HoldsFocus(p_start); }, kWaitMs)) << Describe(p_start) << " takes the focus";
        auto* p_text = dynamic_cast<wxTextCtrl*>(p_start);
        const wxString s_before = p_text != nullptr ? p_text->GetValue() : wxString();
        keys.Char(key.cKey, wxMOD_ALT);
        EXPECT_TRUE(WaitUntil(f_named, kWaitMs))
            << "the focus is on " << Describe(wxWindow::FindFocus()) << ", not on " << Describe(p_named)
            << (b_box ? " or another control in the box" : "");
        if (p_text != nullptr) {
            EXPECT_EQ(Utf8(p_text->GetValue()), Utf8(s_before)) << "nothing is typed into " << Describe(p_start);
        }
        if (f_named() && wxWindow::FindFocus() != nullptr)
            ExpectCurrentRow(*wxWindow::FindFocus(), s_key);
        if (f_after)
            f_after();
    }
}

// Tab pressed from the first control of the area (or of the window) until
// the focus comes back to it: every control of the area that takes the
// focus is reached, and each press moves the focus on.
inline void WalkTabs(wxWindow& top, wxWindow& area, const std::string& s_where)
{
    std::vector<wxWindow*> v_stops = FocusControls(area);
    for (wxWindow*& p_stop : v_stops)
        p_stop = GroupStop(p_stop);
    std::sort(v_stops.begin(), v_stops.end());
    v_stops.erase(std::unique(v_stops.begin(), v_stops.end()), v_stops.end());
    const std::vector<wxWindow*> v_all = FocusControls(top);
    ASSERT_FALSE(v_all.empty()) << s_where;
    // From the area's first control (not a book's tabs).
    wxWindow* p_first = v_all.front();
    for (wxWindow* p : FocusControls(area))
        if (dynamic_cast<wxBookCtrlBase*>(p) == nullptr) {
            p_first = GroupStop(p);
            break;
        }
    p_first->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return HoldsFocus(p_first); }, kWaitMs)) << s_where << ": " << Describe(p_first);
    // The control among the window's that holds the focus: the nearest to
    // the window with the focus (a control in a book's page, not the book).
    const auto f_stop = [&v_all]() -> wxWindow* {
        for (wxWindow* p = wxWindow::FindFocus(); p != nullptr; p = p->GetParent())
            if (std::find(v_all.begin(), v_all.end(), p) != v_all.end())
                return GroupStop(p);
        return wxWindow::FindFocus();
    };
    if (v_all.size() == 1)
        return; // nowhere else for Tab to go
    std::set<wxWindow*> s_reached{GroupStop(p_first)};
    std::string s_road = Describe(GroupStop(p_first));
    wxUIActionSimulator keys;
    wxWindow* p_at = f_stop();
    const int n_most = 3 * static_cast<int>(v_all.size()) + 5;
    for (int n = 0; n < n_most; ++n) {
        keys.Char(WXK_TAB);
        wxWindow* p_from = p_at;
        const bool b_moved = WaitUntil(
            [&] {
                p_at = f_stop();
                return p_at != p_from;
            },
            kWaitMs);
        ASSERT_TRUE(b_moved) << s_where << ": Tab leaves " << Describe(p_from) << " in one press (Tab from "
                             << s_road << ")";
        s_reached.insert(p_at);
        s_road += ", " + Describe(p_at);
        if (p_at == GroupStop(p_first))
            break;
    }
    EXPECT_EQ(p_at, GroupStop(p_first)) << s_where << ": Tab comes round to " << Describe(p_first) << " (Tab from "
                                        << s_road << ")";
    for (wxWindow* p_stop : v_stops) {
        EXPECT_TRUE(s_reached.count(p_stop) != 0)
            << s_where << ": Tab reaches " << Describe(p_stop) << " (Tab from " << s_road << ")";
    }
}

// Every walk of a window, or of the page it shows: its keys once each
// (hidden controls included), its labels' keys, its Tab walk.
inline void WalkByKeys(wxTopLevelWindow& top, wxWindow& area, const std::string& s_where)
{
    SCOPED_TRACE(s_where);
    Pump();
    ExpectEachKeyOnce(KeyedControls(top, true), s_where);
    ASSERT_NO_FATAL_FAILURE(PressEachLabelKey(top, area, s_where));
    ASSERT_NO_FATAL_FAILURE(WalkTabs(top, area, s_where));
}

} // namespace keywalk
