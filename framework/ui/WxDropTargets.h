// Drops on the program's windows as the desktop makes them.
//
// - A drop target that answers a drag with "none" still takes it under
//   GTK: wx tells the toolkit the drag is taken whenever its source allows
//   a move, so the window around the target never hears of it. A target
//   that leaves a drag to the window around it declines it in the format
//   test instead, which comes before wx asks the target anything: the data
//   it reads (WxTextDropData) then supports no format of that drag.
// - A file manager's drag offers the files' paths as text as well: a target
//   that reads text declines a drag that offers files, which the main
//   window opens.
// - wx puts a window's drop target on its client area alone, and the menu
//   bar, the toolbar and the status bar lie outside it.
//   WxWholeWindowDropTarget puts one behind every part of a top-level
//   window, where each drag ends up that no child takes.
// - A wx target that declines a drop tells the dragging program at once
//   that the drop failed, before the window around it is asked. A program
//   of its own then ends its drag, and the window around, which would have
//   taken the drop, asks it for the data in vain: nothing opens. (A drag
//   from within the program hands its data over before that answer is
//   read, so it works all the same.) The targets set here leave such a
//   drop to the window around them without a word to the dragging program;
//   the toolkit tells it of the failure when no window takes the drop.
// - Some of the toolkit's controls take drags of their own (a notebook's
//   tabs, which the user may drag between notebooks): hovering a tab, such
//   a control keeps every drag from the window around it, whatever it
//   offers. WxLeaveForeignDrops has it see only drags in its own formats.
// - Every drop is a copy. A drag from another program that offers only a
//   move (a file manager's drag with Shift held) is answered with a copy
//   all the same, which the program may carry out as one: answered with a
//   move, it would delete what it dragged once the drop is done.
// - The program may refuse every drop on a window for a time (while work
//   holds what the window shows): WxRefuseDrops answers each drag there
//   with the desktop's "no", on every target set here, so that no target
//   has to ask on its own.
#pragma once

#include <functional>
#include <memory>
#include <wx/dataobj.h>
#include <wx/dnd.h>

class wxTopLevelWindow;
class wxWindow;

// Sets the window's drop target (p_target becomes the window's), which
// leaves drops it does not take to the windows around it and answers a
// drag from another program with a copy.
void WxSetDropTarget(wxWindow& window, wxDropTarget* p_target);

// Has a control that the toolkit gives drops of its own formats leave
// every other drag to the windows around it.
void WxLeaveForeignDrops(wxWindow& window);

// From now on every drag over a window whose top-level window f_refuses
// names is refused (the dragging program shows it cannot drop there, and
// a drop there fails) by every target set through this unit. Null: none
// is refused.
void WxRefuseDrops(std::function<bool(const wxWindow& top)> f_refuses);

// Whether the drag now over the target offers files. Known only while the
// target hears of the drag (and in the format tests made meanwhile);
// false otherwise.
bool WxDragOffersFiles(const wxDropTarget& target);

// Text for a drop target that takes a drag only while f_takes says so (it
// is asked as the drag enters and moves, and at the drop); every other drag
// is left to the windows around the target.
class WxTextDropData : public wxTextDataObject {
public:
    explicit WxTextDropData(std::function<bool()> f_takes) : fTakes(std::move(f_takes)) {}
    bool IsSupportedFormat(const wxDataFormat& format, Direction dir = Get) const override;

private:
    std::function<bool()> fTakes;
};

// A drop target behind every part of a top-level window, menu bar, toolbar
// and status bar included, and behind every child that leaves a drag to the
// window around it. It goes with this object, which must go before the
// window does.
class WxWholeWindowDropTarget {
public:
    // p_target is this object's from here on.
    WxWholeWindowDropTarget(wxTopLevelWindow& window, wxDropTarget* p_target);
    ~WxWholeWindowDropTarget();
    WxWholeWindowDropTarget(const WxWholeWindowDropTarget&) = delete;
    WxWholeWindowDropTarget& operator=(const WxWholeWindowDropTarget&) = delete;

    wxDropTarget& GetTarget() { return *pTarget; }

private:
    WXWidget pWidget;
    std::unique_ptr<wxDropTarget> pTarget;
};
