// A drag from another program, as the desktop carries it, for display tests
// under a window manager: a small window of the test's own offers files,
// text or both (a file manager offers a file's path as text too); the real
// pointer, through the X server's test extension, presses on it, moves to
// the point given and lets go there. The toolkit's drag and drop then takes
// the drag over the program's windows as it would take one from a file
// manager or a text editor: the widget under the pointer is offered it
// first, then each widget around it in turn, until one takes it.
//
// The pointer is moved from a timer while the toolkit runs the drag, a step
// at a time, and let go once the window under it has taken the drag, or
// after fifty more steps there when none takes it, each step taken only
// once the toolkit has had every answer the server holds for it; nothing
// waits a fixed time.
//
// The extension's and the toolkit's functions are looked up at run time,
// as in XInput.h, so that the tests need none of their headers.
#pragma once

#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"

#include <chrono>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <vector>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/popupwin.h>
#include <wx/timer.h>

namespace dragsource {

// The pointer through the X server's test extension.
class XPointer {
public:
    XPointer()
    {
        void* p_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        void* p_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (p_x11 == nullptr || p_xtst == nullptr)
            return;
        auto pfn_open = reinterpret_cast<void* (*)(const char*)>(dlsym(p_x11, "XOpenDisplay"));
        // A round trip, not only a flush: the server has then made the
        // pointer's move or press before the test goes on.
        pfnSync = reinterpret_cast<int (*)(void*, int)>(dlsym(p_x11, "XSync"));
        pfnMotion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(p_xtst, "XTestFakeMotionEvent"));
        pfnButton = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(p_xtst, "XTestFakeButtonEvent"));
        if (pfn_open != nullptr && pfnSync != nullptr && pfnMotion != nullptr && pfnButton != nullptr)
            pDisplay = pfn_open(nullptr);
    }
    bool IsAvailable() const { return pDisplay != nullptr; }
    void MoveTo(const wxPoint& pt)
    {
        pfnMotion(pDisplay, -1, pt.x, pt.y, 0);
        pfnSync(pDisplay, 0);
    }
    void Button(bool b_down)
    {
        pfnButton(pDisplay, 1, b_down ? 1 : 0, 0);
        pfnSync(pDisplay, 0);
    }

private:
    void* pDisplay = nullptr;
    int (*pfnSync)(void*, int) = nullptr;
    int (*pfnMotion)(void*, int, int, int, unsigned long) = nullptr;
    int (*pfnButton)(void*, unsigned, int, unsigned long) = nullptr;
};

inline XPointer& Pointer()
{
    static XPointer s_pointer;
    return s_pointer;
}

// Whether the toolkit holds the pointer grabbed, as it does during a drag
// and for a moment after one (until the window that took the drop has
// said it is done): a press then goes to the drag, not to a window.
inline bool PointerGrabbed()
{
    auto pfn_display = wmstack::Find<void* (*)()>("gdk_display_get_default");
    auto pfn_seat = wmstack::Find<void* (*)(void*)>("gdk_display_get_default_seat");
    auto pfn_pointer = wmstack::Find<void* (*)(void*)>("gdk_seat_get_pointer");
    auto pfn_grabbed = wmstack::Find<int (*)(void*, void*)>("gdk_display_device_is_grabbed");
    if (!pfn_display || !pfn_seat || !pfn_pointer || !pfn_grabbed || pfn_display() == nullptr)
        return false;
    void* p_display = pfn_display();
    return pfn_grabbed(p_display, pfn_pointer(pfn_seat(p_display))) != 0;
}

// Whether the toolkit has X events not yet handled, once all it sent has
// been through the server (a round trip on its own connection: what the
// server sent back to this process before its reply is then queued here).
inline bool ToolkitHasEventsInFlight()
{
    auto pfn_display = wmstack::Find<void* (*)()>("gdk_display_get_default");
    auto pfn_sync = wmstack::Find<void (*)(void*)>("gdk_display_sync");
    auto pfn_pending = wmstack::Find<int (*)()>("gdk_events_pending");
    if (!pfn_display || !pfn_sync || !pfn_pending || pfn_display() == nullptr)
        return false;
    pfn_sync(pfn_display());
    return pfn_pending() != 0;
}

} // namespace dragsource

// A window the window manager leaves where it is put (it would place a
// framed window where it finds room, maybe over the program's), placed in
// a corner of the screen clear of the rectangle given.
class DragSourceWindow : public wxPopupWindow {
public:
    // What one drag offers: files (as a file list), text, or both.
    struct Offer {
        std::vector<std::string> vFiles;
        std::string sText;
    };

    explicit DragSourceWindow(const wxRect& rc_clear) : wxPopupWindow(nullptr, wxBORDER_SIMPLE)
    {
        SetSize(wxSize(140, 100));
        pPad = new wxPanel(this, wxID_ANY, wxPoint(0, 0), GetClientSize());
        const wxRect rc_screen = wxDisplay(0u).GetGeometry();
        const wxSize sz = GetSize();
        const int i_right = rc_screen.GetRight() - sz.x - 10;
        const int i_bottom = rc_screen.GetBottom() - sz.y - 10;
        for (const wxPoint& pt : {wxPoint(i_right, i_bottom), wxPoint(i_right, 10), wxPoint(10, i_bottom), wxPoint(10, 10)})
            if (!wxRect(pt, sz).Intersects(rc_clear)) {
                Move(pt);
                bClear = true;
                break;
            }
        pPad->Bind(wxEVT_LEFT_DOWN, &DragSourceWindow::OnPress, this);
        // The toolkit may take a press soon after the last drag's for the
        // second of a double click: a press all the same.
        pPad->Bind(wxEVT_LEFT_DCLICK, &DragSourceWindow::OnPress, this);
        Driver.Bind(wxEVT_TIMER, &DragSourceWindow::OnStep, this);
        Show();
    }

    // Whether a corner clear of the rectangle was found.
    bool IsClear() const { return bClear; }

    // Drags the offer from this window to the screen point and lets go
    // there; the drop's result: wxDragCopy or wxDragMove when a window took
    // it, another (wxDragNone, or wxDragCancel as the toolkit has it) when
    // none did.
    wxDragResult DragTo(const wxPoint& pt_screen, const Offer& offer)
    {
        using dragsource::Pointer;
        EXPECT_TRUE(Pointer().IsAvailable()) << "the X test extension answers";
        if (!Pointer().IsAvailable())
            return wxDragError;
        EXPECT_TRUE(WaitUntil([this] { return pPad->IsShownOnScreen() && pPad->GetSize().x > 100; }))
            << "the drag source is on screen";
        EXPECT_TRUE(WaitUntil([] { return !dragsource::PointerGrabbed(); })) << "the last drag let the pointer go";
        CurrentOffer = offer;
        ptTarget = pt_screen;
        bDone = false;
        eResult = wxDragError;
        const wxRect rc_pad = pPad->GetScreenRect();
        ptNow = rc_pad.GetPosition() + wxPoint(rc_pad.width / 2, rc_pad.height / 2);
        Pointer().MoveTo(ptNow);
        EXPECT_TRUE(WaitUntil([this] { return wxGetMousePosition() == ptNow; })) << "the pointer is on the source";
        Pointer().Button(true);
        const bool b_ended = WaitUntil([this] { return bDone; }, 30000);
        EXPECT_TRUE(b_ended) << "the drag ended";
        if (!b_ended) {
            Driver.Stop();
            Pointer().Button(false);
        }
        EXPECT_TRUE(WaitUntil([] { return !dragsource::PointerGrabbed(); })) << "the drag let the pointer go";
        Pump();
        return eResult;
    }

private:
    void OnPress(wxMouseEvent&)
    {

        auto* p_data = new wxDataObjectComposite;
        if (!CurrentOffer.vFiles.empty()) {
            auto* p_files = new wxFileDataObject;
            for (const std::string& s : CurrentOffer.vFiles)
                p_files->AddFile(wxString::FromUTF8(s));
            p_data->Add(p_files);
        }
        if (!CurrentOffer.sText.empty())
            p_data->Add(new wxTextDataObject(wxString::FromUTF8(CurrentOffer.sText)));
        wxDropSource source(pPad);
        source.SetData(*p_data);
        pSource = &source;
        nAtTarget = 0;
        Driver.Start(20);
        // A file manager lets a drop copy or move the files.
        eResult = source.DoDragDrop(wxDrag_AllowMove);

        Driver.Stop();
        pSource = nullptr;
        delete p_data;
        bDone = true;
    }

    // One step of the pointer towards the target, or, there, the wait for
    // the window under it to answer; then the button is let go.
    void OnStep(wxTimerEvent&)
    {
        using dragsource::Pointer;
        const wxPoint pt_gap = ptTarget - ptNow;
        const int i_step = 40;
        if (pt_gap.x != 0 || pt_gap.y != 0) {
            const int i_far = std::max(std::abs(pt_gap.x), std::abs(pt_gap.y));
            if (i_far <= i_step)
                ptNow = ptTarget;
            else
                ptNow += wxPoint(pt_gap.x * i_step / i_far, pt_gap.y * i_step / i_far);
            Pointer().MoveTo(ptNow);
            return;
        }
        // At the target: a small move each step, so that the toolkit asks
        // the window under the pointer again, until it has answered. A
        // step waits while an answer may still be on its way: what the
        // toolkit sent is through the X server, and what came back is
        // handled (on a busy machine the server relays slowly, and the
        // pointer let go before the answer cancels the drag).
        if (dragsource::ToolkitHasEventsInFlight())
            return;
        ++nAtTarget;
        Pointer().MoveTo(ptTarget + wxPoint(nAtTarget % 2, 0));
        const bool b_answered = nAtTarget > 3 && SelectedAction() != 0;
        // Only a drag that no window takes gets this far. The windows under
        // the pointer are this process's own, answered in this same loop:
        // each step here is one more question and answer, however slow
        // the machine.
        const bool b_waitedEnough = nAtTarget > 50;
        if (b_answered || b_waitedEnough) {
            Driver.Stop();
            Pointer().MoveTo(ptTarget);
            Pointer().Button(false);
        }
    }

    int SelectedAction() const
    {
        auto pfn_action = wmstack::Find<int (*)(void*)>("gdk_drag_context_get_selected_action");
        if (pSource == nullptr || pSource->m_dragContext == nullptr || pfn_action == nullptr)
            return 0;
        return pfn_action(pSource->m_dragContext);
    }

    wxPanel* pPad = nullptr;
    bool bClear = false;
    wxTimer Driver;
    wxDropSource* pSource = nullptr;
    Offer CurrentOffer;
    wxPoint ptTarget;
    wxPoint ptNow;
    int nAtTarget = 0;
    bool bDone = false;
    wxDragResult eResult = wxDragError;
};
