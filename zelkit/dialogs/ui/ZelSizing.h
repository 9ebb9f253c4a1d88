// Resizable dialogs, property sheets and property pages.
//
// A derived window creates its controls at their dialog-unit positions
// (ConvertDialogToPixels), then, in its OnInitDialog after the base's,
// anchors them with AddSzControl: when the window grows, each anchored
// control follows by its percentages (ZelSizingLayout.h), and the window
// cannot be made smaller than it opened. No sizers take part: the anchors
// alone place the controls.
//
// Every sizing window opens inside the work area of its screen. A dialog
// placed for more room than that opens at the room there is, its controls
// placed for it by their anchors; a sheet keeps its buttons in reach and
// its pages scroll.
//
// Placements are kept in a record the caller holds or in the application
// profile (ZelProfile.h), section by section, under the value names
// "(check)", "Left", "Right", "Top", "Bottom" and "State".
//
// A sheet's own buttons never act past a cell edit still open on one of
// its pages (IZelInPlaceEdit): Cancel, Escape and the close button drop
// it as Escape in the editor would; every other button of the sheet (OK,
// Apply, Back, Next, Finish, by click or access key) first ends it as
// Enter would, and acts only when the value was taken and the button is
// still enabled after it. A refused value keeps the sheet on that control,
// told why by the control itself.
#pragma once

#include "framework/Types.h"
#include "zelkit/dialogs/ZelSizingLayout.h"

#include <string>
#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/propdlg.h>
#include <wx/scrolwin.h>

class ZelSizingPropSheet;
class ZelSizingPropPage;

// A control that edits in place, such as a list with an editor open over
// one of its cells. The sheet a page of which holds it ends its open edit
// before the sheet's buttons act.
class IZelInPlaceEdit {
public:
    virtual ~IZelInPlaceEdit() = default;
    virtual bool IsInPlaceEditOpen() const = 0;
    // Ends the open edit as Enter in its editor would: true when the value
    // was taken or no edit was open, false when the control refused the
    // value (having told the user why).
    virtual bool CommitInPlaceEdit() = 0;
    // Ends the open edit as Escape in its editor would: nothing is taken.
    virtual void DropInPlaceEdit() = 0;
};

// The window side of the anchoring: sizes, placements and moves of wx
// windows.
class ZelWxSizingPort : public IZelSizingPort {
public:
    bool IsWindow(ZelSzHandle h_wnd) const override;
    bool GetClientSize(ZelSzHandle h_wnd, LONG& i_cx, LONG& i_cy) const override;
    bool GetPlacement(ZelSzHandle h_wnd, ZelSizingPosition& pos) const override;
    bool SetPlacement(ZelSzHandle h_wnd, const ZelSizingPosition& pos) override;
    void MoveWindow(ZelSzHandle h_wnd, const ZelRect& rc) override;
    void Redraw(ZelSzHandle h_wnd) override;
    void OnDeleteControl(ZelSzHandle h_ctrl) override;

    static ZelWxSizingPort& Get();
};

// The work area (the screen less its panels) of the screen the window
// opens on: its parent's, else its own, else the first.
wxRect ZelWorkArea(const wxWindow& wnd);
// Makes a top-level window no larger than that work area and moves it
// inside it.
void ZelFitIntoWorkArea(wxTopLevelWindow& wnd);

// After a window refused what the user entered and a message told why: the
// control to mend (a text, its text selected) has the keyboard, and has it
// again once the message's end has given the keyboard back to what had it
// when the message opened (the button clicked). Nothing for a control not
// shown.
void ZelKeepFocusForMending(wxWindow& control);

// The profile, with the program's key taken from the application's vendor
// and name when the program has not named it.
IZelProfile& ZelWindowProfile();

class ZelSizingDialog : public wxDialog, public ZelSizingTypes {
public:
    using ControlInfo = ZelSizingControlInfo;

    ~ZelSizingDialog() override;

    bool RestoreWindowPosition(const std::string& s_section, bool b_keepShowState = false);
    bool RestoreWindowPosition(UINT u_sectionId, bool b_keepShowState = false);
    bool RestoreWindowPosition(const ZelSizingPosition& pos, bool b_keepShowState = false);
    bool StoreWindowPosition(const std::string& s_section);
    bool StoreWindowPosition(UINT u_sectionId);
    bool StoreWindowPosition(ZelSizingPosition& pos);

    void StretchWindow(UINT u_percent) { SzHeader.StretchWindow(u_percent); }
    bool ReorganizeControls() { return SzHeader.ReorganizeControls(); }
    // Lets user input and screen updates through while a long operation
    // runs on this thread.
    void PumpMessages();
    void DeleteChildControls();
    bool IsInitialized() const { return SzHeader.IsInitialized(); }
    bool FindControl(wxWindow* p_ctrl) const { return SzHeader.FindControl(p_ctrl); }
    const ControlInfo::Header& GetSizingHeader() const { return SzHeader; }

    bool Destroy() override;

protected:
    ZelSizingDialog(wxWindow* p_parent, wxWindowID i_id, const wxString& s_title, Freedom e_freedom = freedomBoth,
                    bool b_sizeIcon = true, long l_style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX);

    // The dialog's initialisation, when it is first shown: the data go into
    // the controls, then OnInitDialog (10) takes the opening size and widens
    // the window once. Derived dialogs call this first, then anchor their
    // controls.
    virtual bool OnInitDialog();
    virtual bool OnInitDialog(UINT u_stretchPercent);

    ControlInfo* AddSzControl(wxWindow& ctrl, Mode e_x, Mode e_y) { return SzHeader.AddSzControl(&ctrl, e_x, e_y); }
    ControlInfo* AddSzControl(wxWindow& ctrl, wxWindow& likeThis) { return SzHeader.AddSzControl(&ctrl, &likeThis); }
    ControlInfo* AddSzXControl(wxWindow& ctrl, Mode e_x) { return SzHeader.AddSzControl(&ctrl, e_x, modeFixed); }
    ControlInfo* AddSzYControl(wxWindow& ctrl, Mode e_y) { return SzHeader.AddSzControl(&ctrl, modeFixed, e_y); }
    ControlInfo* AddSzControlEx(wxWindow& ctrl, BYTE u_x1, BYTE u_x2, BYTE u_y1, BYTE u_y2)
    {
        return SzHeader.AddSzControlEx(&ctrl, u_x1, u_x2, u_y1, u_y2);
    }
    ControlInfo* AddSzXControlEx(wxWindow& ctrl, BYTE u_x1, BYTE u_x2) { return SzHeader.AddSzControlEx(&ctrl, u_x1, u_x2, 0, 0); }
    ControlInfo* AddSzYControlEx(wxWindow& ctrl, BYTE u_y1, BYTE u_y2) { return SzHeader.AddSzControlEx(&ctrl, 0, 0, u_y1, u_y2); }
    void DeleteControl(wxWindow& ctrl) { SzHeader.DeleteControl(&ctrl); }
    bool ChangeSize(int i_cx, int i_cy) { return SzHeader.ChangeSize(i_cx, i_cy); }

    // Places a control of the dialog at a rectangle in dialog units.
    void PlaceDlgUnits(wxWindow& ctrl, int i_x, int i_y, int i_cx, int i_cy);

    ControlInfo::Header SzHeader;

private:
    void OnInitDialogEvent(wxInitDialogEvent& event);
    void OnSizeEvent(wxSizeEvent& event);
    void OnMoveEvent(wxMoveEvent& event);
    void ApplyLimits();

    // Set while the dialog is being brought inside the screen's work area.
    bool bWorkAreaFit = false;
};

// A page's controls are placed for the page's own design: the size of its
// template, which the page declares as its minimum size, or else the room
// its controls take with the margin they keep at the left repeated at the
// right and the bottom. The sheet opens wide and tall enough for the
// largest design among its pages (and for its tabs), so most pages get more
// room than their design. Whatever size the sheet has when a page is first
// shown, the page initialises at its design size and is then laid out for
// the room it has, as its anchors say: a control that grows keeps the
// margin its design gives it to the page's right and bottom edges, one that
// moves keeps its distance to them, one that stays stays. A page given less
// room than its design (a sheet shrunk to a small screen, large text)
// keeps its controls where they were placed and scrolls, so that every
// control can be reached by the scroll bars or by moving the focus.
class ZelSizingPropPage : public wxScrolledWindow, public ZelSizingTypes {
public:
    using ControlInfo = ZelSizingControlInfo;

    // A page to be added to the sheet whose book control is p_book.
    ZelSizingPropPage(wxWindow* p_book, const wxString& s_caption, wxWindowID i_id = wxID_ANY);
    ~ZelSizingPropPage() override;

    // The page joins the sheet: made as it is, it has its design.
    void Init(ZelSizingPropSheet& sheet);
    void UnInit() { pSheet = nullptr; }
    bool IsInitialized() const { return pSheet != nullptr; }
    ZelSizingPropSheet* GetSheet() const { return pSheet; }
    const wxString& GetCaption() const { return sCaption; }
    bool FindControl(wxWindow* p_ctrl) const { return SzHeader.FindControl(p_ctrl); }
    void DeleteChildControls();
    // Re-lays out the page's controls and redraws it when they moved.
    bool ReorganizeControls();

    // The page's initialisation, the first time it is shown: the data go
    // into its controls and its opening size is taken. Derived pages call
    // this first, then anchor their controls.
    virtual bool OnInitDialog();
    // The page became the sheet's active page: runs the initialisation the
    // first time (at the page's design size), then re-lays out the sheet and
    // the page.
    virtual bool OnSetActive();
    // Whether the key is one the page's focused control has a use of its
    // own for, which the sheet's page keys then leave to it (a list's
    // tools that move its rows, say). No key by default.
    virtual bool KeepsPageKey(const wxKeyEvent&) const { return false; }
    bool HasInitialisedPage() const { return bPageInitialised; }
    // The client size the page was initialised at; (0, 0) before.
    wxSize GetOpeningClientSize() const;
    // The client size the page's controls are placed for (see above): read
    // from the controls as the page joins its sheet, before the page's data
    // may show or hide any of them, and fixed from then on, as the anchors
    // move the controls. (0, 0) for a page without controls.
    wxSize GetDesignSize() const;
    const ControlInfo::Header& GetSizingHeader() const { return SzHeader; }

protected:
    ControlInfo* AddSzControl(wxWindow& ctrl, Mode e_x, Mode e_y) { return SzHeader.AddSzControl(&ctrl, e_x, e_y); }
    ControlInfo* AddSzControl(wxWindow& ctrl, wxWindow& likeThis) { return SzHeader.AddSzControl(&ctrl, &likeThis); }
    ControlInfo* AddSzXControl(wxWindow& ctrl, Mode e_x) { return SzHeader.AddSzControl(&ctrl, e_x, modeFixed); }
    ControlInfo* AddSzYControl(wxWindow& ctrl, Mode e_y) { return SzHeader.AddSzControl(&ctrl, modeFixed, e_y); }
    ControlInfo* AddSzControlEx(wxWindow& ctrl, BYTE u_x1, BYTE u_x2, BYTE u_y1, BYTE u_y2)
    {
        return SzHeader.AddSzControlEx(&ctrl, u_x1, u_x2, u_y1, u_y2);
    }
    ControlInfo* AddSzXControlEx(wxWindow& ctrl, BYTE u_x1, BYTE u_x2) { return SzHeader.AddSzControlEx(&ctrl, u_x1, u_x2, 0, 0); }
    ControlInfo* AddSzYControlEx(wxWindow& ctrl, BYTE u_y1, BYTE u_y2) { return SzHeader.AddSzControlEx(&ctrl, 0, 0, u_y1, u_y2); }
    void DeleteControl(wxWindow& ctrl) { SzHeader.DeleteControl(&ctrl); }
    void PlaceDlgUnits(wxWindow& ctrl, int i_x, int i_y, int i_cx, int i_cy);

    // The sheet takes its pages' size from their designs.
    wxSize DoGetBestClientSize() const override;

    ControlInfo::Header SzHeader;

private:
    void OnSizeEvent(wxSizeEvent& event);
    // OnInitDialog with the page at its design size, then back at the size
    // it has.
    void InitialiseAtDesignSize();
    // The scrolled area: what the page's shown controls take.
    void UpdateScrolledArea();
    // The room the page's controls are laid out in, and that layout.
    wxSize LayoutRoom();
    void LayOut();

    ZelSizingPropSheet* pSheet = nullptr;
    wxString sCaption;
    bool bPageInitialised = false;
    // The design size, once the page has joined its sheet.
    wxSize szDesign = wxDefaultSize;
};

// A property sheet whose pages grow with it. In wizard mode (set before the
// first page is added) it shows no tabs and has Back, Next and Finish.
// Every text box of its pages (and combo box whose text can be typed)
// refuses a character an event file cannot keep as it is typed or pasted
// (WxRefuseUnkeepableText), as the pages' cells do.
class ZelSizingPropSheet : public wxPropertySheetDialog, public ZelSizingTypes {
public:
    using ControlInfo = ZelSizingControlInfo;

    // Ids of the sheet's own controls.
    enum : int {
        ID_WIZBACK = 12323,
        ID_WIZNEXT = 12324,
        ID_WIZFINISH = 12325,
        ID_WIZLINE = 12326,
        ID_TABCTRL = 12320,
        ID_APPLY_NOW = 12321,
    };

    ZelSizingPropSheet(wxWindow* p_parent, const wxString& s_caption, UINT u_selectPage = 0,
                       Freedom e_freedom = freedomBoth, bool b_sizeIcon = true);
    ZelSizingPropSheet(wxWindow* p_parent, UINT u_captionId, UINT u_selectPage = 0, Freedom e_freedom = freedomBoth,
                       bool b_sizeIcon = true);
    ~ZelSizingPropSheet() override;

    // Before the first page: no tabs, and Back, Next, Finish and Cancel in
    // place of OK and Cancel.
    void SetWizardMode();
    bool IsWizard() const { return bWizard; }
    // The wizard's buttons as the pages want them: Back (1), Next (2) and
    // Finish (4) enabled, the others disabled. Until a page first calls
    // it, Back and Next follow the page's place among the pages.
    enum : UINT { WIZB_BACK = 1, WIZB_NEXT = 2, WIZB_FINISH = 4 };
    void SetWizardButtons(UINT u_flags);

    void AddPage(ZelSizingPropPage* p_page);
    void AddPage(ZelSizingPropPage& page) { AddPage(&page); }
    void RemovePage(ZelSizingPropPage* p_page);
    void RemovePage(ZelSizingPropPage& page) { RemovePage(&page); }
    void RemovePage(int i_index);
    ZelSizingPropPage* GetPage(int i_index) const;
    int GetPageCount() const;
    ZelSizingPropPage* GetActivePage() const;
    // The page the sheet opens on, when chosen after the sheet was built.
    void SetStartPage(UINT u_page) { uSelectPage = u_page; }
    // The client size of the pages when the sheet has the size its controls
    // ask for (even where the screen's work area made the sheet open
    // smaller): at least the largest of its pages' designs, wider where the
    // tabs ask for more. Known once the sheet is initialised; wxDefaultSize
    // before.
    wxSize GetPageOpeningSize() const { return szPageOpening; }

    bool RestoreWindowPosition(const std::string& s_section, bool b_keepShowState = false);
    bool RestoreWindowPosition(UINT u_sectionId, bool b_keepShowState = false);
    bool RestoreWindowPosition(const ZelSizingPosition& pos, bool b_keepShowState = false);
    bool StoreWindowPosition(const std::string& s_section);
    bool StoreWindowPosition(UINT u_sectionId);
    bool StoreWindowPosition(ZelSizingPosition& pos);
    void StretchWindow(UINT u_percent) { SzHeader.StretchWindow(u_percent); }
    bool ReorganizeControls() { return SzHeader.ReorganizeControls(); }
    bool IsInitialized() const { return SzHeader.IsInitialized(); }
    bool FindControl(wxWindow* p_ctrl) const { return SzHeader.FindControl(p_ctrl); }
    void DeleteControl(wxWindow& ctrl) { SzHeader.DeleteControl(&ctrl); }
    void DeleteChildControls();
    ControlInfo* AddSzControl(wxWindow& ctrl, Mode e_x, Mode e_y) { return SzHeader.AddSzControl(&ctrl, e_x, e_y); }
    ControlInfo* AddSzControl(wxWindow& ctrl, wxWindow& likeThis) { return SzHeader.AddSzControl(&ctrl, &likeThis); }
    ControlInfo* AddSzControlEx(wxWindow& ctrl, BYTE u_x1, BYTE u_x2, BYTE u_y1, BYTE u_y2)
    {
        return SzHeader.AddSzControlEx(&ctrl, u_x1, u_x2, u_y1, u_y2);
    }
    const ControlInfo::Header& GetSizingHeader() const { return SzHeader; }

    bool Show(bool b_show = true) override;
    int ShowModal() override;
    bool Destroy() override;

    // The control of a page of the sheet with an open in-place edit; null
    // when none.
    IZelInPlaceEdit* FindOpenInPlaceEdit() const;
    // Ends an open in-place edit as Enter would: false when its value was
    // refused, the focus then back on its control.
    bool CommitInPlaceEdit();
    // Drops an open in-place edit as Escape would.
    void DropInPlaceEdit();

    // Ctrl+PgDn and Ctrl+Tab show the next page (i_step 1), Ctrl+PgUp and
    // Ctrl+Shift+Tab the one before (-1), round from the last to the first:
    // as a click on its tab does, so the page left may refuse. Taken from
    // any control of the sheet before the control sees the key, since
    // lists, trees and grids would use the keys of their own. A wizard has
    // no tabs: its Back and Next are its keys, and these do nothing.
    // Whether the sheet took the key.
    bool TurnPageByKey(int i_step);

protected:
    virtual bool OnInitDialog();
    virtual bool OnInitDialog(UINT u_stretchPercent);
    // After the sheet would not go on (OK, Apply, Next, another page) and a
    // message told the user why: the keyboard stays on the control of the
    // page that the refusal gave it, its text selected, to be mended at
    // once. The message gives the keyboard back, once it is gone, to what
    // had it when it opened (the button clicked, the tab strip): the
    // control takes it again after that. Nothing when the refusal left the
    // keyboard off the page.
    void KeepFocusForMending();
    // The sheet's own buttons end an open in-place edit before they act;
    // closing the sheet drops it.
    bool TryBefore(wxEvent& event) override;
    // The wizard's buttons were pressed. By default Back and Next show the
    // page before or after the active one, and Finish ends the sheet with
    // ID_WIZFINISH once the pages give up their data.
    virtual void OnWizardBack();
    virtual void OnWizardNext();
    virtual void OnWizardFinish();

    ControlInfo::Header SzHeader;

private:
    void Construct(UINT u_selectPage);
    void PrepareLayout();
    void ApplyLimits();
    void UpdateWizardButtons();
    void OnInitDialogEvent(wxInitDialogEvent& event);
    void OnSizeEvent(wxSizeEvent& event);
    void OnMoveEvent(wxMoveEvent& event);
    void OnIconize(wxIconizeEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnActivateEvent(wxActivateEvent& event);
    void KeepFocusOnAShownControl(ZelSizingPropPage* p_page);
    void OnWizardButton(wxCommandEvent& event);

    UINT uSelectPage = 0;
    // The book's size when the sheet is laid out at the size its controls
    // ask for, and the pages' client size that gives.
    wxSize szBookNatural = wxDefaultSize;
    wxSize szPageOpening = wxDefaultSize;
    bool bWizard = false;
    bool bButtonsByPages = false;
    bool bLaidOut = false;
    // The placement at the end of the initialisation, to which minimising
    // brings the sheet back.
    ZelSizingPosition InitialPlacement;
    bool bInitialPlacementValid = false;
    // Set while the sheet is being brought inside the screen's work area.
    bool bWorkAreaFit = false;
};
