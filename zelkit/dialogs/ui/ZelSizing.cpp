#include "zelkit/dialogs/ui/ZelSizing.h"

#include "framework/Resources.h"
#include "framework/ui/WxText.h"
#include "zelkit/dialogs/ZelProfile.h"

#include <algorithm>
#include <climits>
#include <dlfcn.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/notebook.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/statline.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

namespace {

wxWindow* Wnd(ZelSzHandle h) { return static_cast<wxWindow*>(h); }

std::string SectionText(UINT u_id)
{
    std::string s_section;
    LoadResourceString(u_id, s_section);
    return s_section;
}

// The scrolling window a control lies in (a page that scrolls), or null.
// The control's position there is on the window's visible area, so the
// anchors, which work in the whole page, turn it to and from that.
wxScrollHelperBase* ScrollingParent(const wxWindow& wnd)
{
    if (wnd.IsTopLevel() || wnd.GetParent() == nullptr)
        return nullptr;
    return dynamic_cast<wxScrollHelperBase*>(wnd.GetParent());
}

ZelSizingPosition PlacementOf(const wxWindow& wnd)
{
    ZelSizingPosition pos;
    wxRect rc = wnd.GetRect();
    if (const wxScrollHelperBase* p_scroll = ScrollingParent(wnd))
        rc.SetPosition(p_scroll->CalcUnscrolledPosition(rc.GetPosition()));
    pos.rcNormal = {rc.x, rc.y, rc.x + rc.width, rc.y + rc.height};
    pos.iMinX = pos.iMinY = pos.iMaxX = pos.iMaxY = -1;
    if (const auto* p_tlw = dynamic_cast<const wxTopLevelWindow*>(&wnd)) {
        pos.uShowCmd = p_tlw->IsIconized()   ? ZEL_SW_SHOWMINIMIZED
                       : p_tlw->IsMaximized() ? ZEL_SW_SHOWMAXIMIZED
                                              : ZEL_SW_SHOWNORMAL;
    } else {
        pos.uShowCmd = wnd.IsShown() ? ZEL_SW_SHOWNORMAL : ZEL_SW_HIDE;
    }
    return pos;
}

// The size hints of a window from its header's tracking limits.
void ApplyTrackingLimits(wxWindow& wnd, const ZelSizingControlInfo::Header& header)
{
    ZelMinMaxInfo info;
    header.OnGetMinMaxInfo(info);
    if (info.iMinTrackX < 0)
        return;
    wnd.SetSizeHints(info.iMinTrackX, info.iMinTrackY, info.iMaxTrackX, info.iMaxTrackY);
}

UINT SizeType(const wxWindow& wnd)
{
    if (const auto* p_tlw = dynamic_cast<const wxTopLevelWindow*>(&wnd)) {
        if (p_tlw->IsIconized())
            return ZEL_SIZE_MINIMIZED;
        if (p_tlw->IsMaximized())
            return ZEL_SIZE_MAXIMIZED;
    }
    return ZEL_SIZE_RESTORED;
}

void PlaceInDlgUnits(wxWindow& parent, wxWindow& ctrl, int i_x, int i_y, int i_cx, int i_cy)
{
    const wxPoint pt = parent.ConvertDialogToPixels(wxPoint(i_x, i_y));
    const wxSize sz = parent.ConvertDialogToPixels(wxSize(i_cx, i_cy));
    ctrl.SetSize(pt.x, pt.y, sz.x, sz.y, wxSIZE_ALLOW_MINUS_ONE);
}

// A function of the toolkit. The toolkit comes in with wx, so its
// functions are looked up rather than its headers included.
template <class Fn>
Fn Toolkit(const char* p_name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, p_name));
}

// The toolkit's scrolling window that a page is, or null.
void* ToolkitScrolledWindow(wxWindow& wnd)
{
#ifdef __WXGTK__
    static const auto f_type = Toolkit<unsigned long (*)()>("gtk_scrolled_window_get_type");
    static const auto f_isA = Toolkit<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    void* p_widget = wnd.GetHandle();
    if (f_type != nullptr && f_isA != nullptr && p_widget != nullptr && f_isA(p_widget, f_type()))
        return p_widget;
#else
    (void)wnd;
#endif
    return nullptr;
}

// The desktop may draw a scrolling window's bars only while the pointer
// moves over it; a page that scrolls shows its bars all the time, so that
// the user sees there is more of it.
void ShowScrollBarsWhole(wxWindow& wnd)
{
    static const auto f_overlay = Toolkit<void (*)(void*, int)>("gtk_scrolled_window_set_overlay_scrolling");
    if (void* p_scrolled = ToolkitScrolledWindow(wnd); p_scrolled != nullptr && f_overlay != nullptr)
        f_overlay(p_scrolled, 0);
}

// The room a page's scroll bar takes across (the vertical bar's width, the
// horizontal bar's height), as the toolkit draws it.
int ScrollBarBreadth(wxWindow& wnd, bool b_vertical)
{
    static const auto f_vbar = Toolkit<void* (*)(void*)>("gtk_scrolled_window_get_vscrollbar");
    static const auto f_hbar = Toolkit<void* (*)(void*)>("gtk_scrolled_window_get_hscrollbar");
    static const auto f_width = Toolkit<void (*)(void*, int*, int*)>("gtk_widget_get_preferred_width");
    static const auto f_height = Toolkit<void (*)(void*, int*, int*)>("gtk_widget_get_preferred_height");
    void* p_scrolled = ToolkitScrolledWindow(wnd);
    if (p_scrolled != nullptr && f_vbar != nullptr && f_hbar != nullptr && f_width != nullptr && f_height != nullptr) {
        void* p_bar = b_vertical ? f_vbar(p_scrolled) : f_hbar(p_scrolled);
        int i_minimum = 0;
        int i_natural = 0;
        if (p_bar != nullptr)
            (b_vertical ? f_width : f_height)(p_bar, &i_minimum, &i_natural);
        if (i_natural > 0)
            return i_natural;
    }
    return wxSystemSettings::GetMetric(b_vertical ? wxSYS_VSCROLL_X : wxSYS_HSCROLL_Y, &wnd);
}

// A shown window grown past its screen's work area comes back inside it.
// The desktop adds its frame to a window only once it is shown, so a window
// that fitted as it opened may not fit once framed; and a placement kept
// from a larger screen may not fit this one. The frame may come without a
// size event (the client keeps its size): the window's move as it is
// framed asks again. Asked to come inside, the
// window drops its minimum (its opening size, which no longer fits); once
// it has shrunk (b_fitting, from the call before), its controls take the
// room there is as their anchors say and its minimum becomes that size.
// Whether the window was asked to come inside.
// The window's controls take the room its client area has now, and its
// minimum comes down to that, when that is less than its opening size.
void TakeTheRoomThereIs(wxTopLevelWindow& wnd, ZelSizingControlInfo::Header& header)
{
    const wxSize sz_client = wnd.GetClientSize();
    if (header.ShrinkOpeningSize(sz_client.x, sz_client.y))
        ApplyTrackingLimits(wnd, header);
}

bool FollowWorkArea(wxTopLevelWindow& wnd, ZelSizingControlInfo::Header& header, bool b_fitting)
{
    if (b_fitting)
        TakeTheRoomThereIs(wnd, header);
    if (!wnd.IsShown() || wnd.IsMaximized() || wnd.IsIconized() || wnd.IsFullScreen())
        return false;
    const wxRect rc_work = ZelWorkArea(wnd);
    const wxSize sz = wnd.GetSize();
    if (rc_work.IsEmpty() || (sz.x <= rc_work.width && sz.y <= rc_work.height))
        return false;
    wnd.SetMinSize(wxDefaultSize);
    ZelFitIntoWorkArea(wnd);
    // The toolkit may hand the shrunk size to the window's size handler
    // inside the call above, before the caller has noted that it asked the
    // window inside, and then send no size event after it. So once the
    // events at hand are done (and a window still opening has placed its
    // controls), the controls take the room there is, as a later size
    // event would have them do.
    wnd.CallAfter([&wnd, &header] { TakeTheRoomThereIs(wnd, header); });
    return true;
}

void DeleteChildrenOf(wxWindow& wnd, ZelSizingControlInfo::Header& header)
{
    // Copy first: deleting a record may make a child drop its own records,
    // but never changes this window's children.
    const wxWindowList children = wnd.GetChildren();
    for (wxWindow* p_child : children)
        header.DeleteControl(p_child);
}

} // namespace

// ---------------------------------------------------------------- the port

ZelWxSizingPort& ZelWxSizingPort::Get()
{
    static ZelWxSizingPort port;
    return port;
}

bool ZelWxSizingPort::IsWindow(ZelSzHandle h_wnd) const
{
    return h_wnd != nullptr && !Wnd(h_wnd)->IsBeingDeleted();
}

bool ZelWxSizingPort::GetClientSize(ZelSzHandle h_wnd, LONG& i_cx, LONG& i_cy) const
{
    if (!IsWindow(h_wnd))
        return false;
    const wxSize sz = Wnd(h_wnd)->GetClientSize();
    i_cx = sz.x;
    i_cy = sz.y;
    return true;
}

bool ZelWxSizingPort::GetPlacement(ZelSzHandle h_wnd, ZelSizingPosition& pos) const
{
    if (!IsWindow(h_wnd))
        return false;
    pos = PlacementOf(*Wnd(h_wnd));
    return true;
}

bool ZelWxSizingPort::SetPlacement(ZelSzHandle h_wnd, const ZelSizingPosition& pos)
{
    if (!IsWindow(h_wnd))
        return false;
    wxWindow* p_wnd = Wnd(h_wnd);
    auto* p_tlw = dynamic_cast<wxTopLevelWindow*>(p_wnd);
    if (p_tlw && p_tlw->IsMaximized() && pos.uShowCmd != ZEL_SW_HIDE && pos.uShowCmd != ZEL_SW_SHOWMAXIMIZED)
        p_tlw->Maximize(false);
    p_wnd->SetSize(pos.rcNormal.left, pos.rcNormal.top, pos.rcNormal.Width(), pos.rcNormal.Height(),
                   wxSIZE_ALLOW_MINUS_ONE);
    if (p_tlw && pos.uShowCmd == ZEL_SW_SHOWMAXIMIZED) {
        p_tlw->Maximize(true);
    } else if (p_tlw) {
        // A placement kept from a larger screen, or from another screen,
        // still opens inside this one's work area.
        ZelFitIntoWorkArea(*p_tlw);
    }
    return true;
}

void ZelWxSizingPort::MoveWindow(ZelSzHandle h_wnd, const ZelRect& rc)
{
    if (!IsWindow(h_wnd))
        return;
    wxPoint pt(rc.left, rc.top);
    if (const wxScrollHelperBase* p_scroll = ScrollingParent(*Wnd(h_wnd)))
        pt = p_scroll->CalcScrolledPosition(pt);
    Wnd(h_wnd)->SetSize(pt.x, pt.y, rc.Width(), rc.Height(), wxSIZE_ALLOW_MINUS_ONE);
}

void ZelWxSizingPort::Redraw(ZelSzHandle h_wnd)
{
    if (!IsWindow(h_wnd))
        return;
    Wnd(h_wnd)->Refresh(true);
    Wnd(h_wnd)->Update();
}

void ZelWxSizingPort::OnDeleteControl(ZelSzHandle h_ctrl)
{
    wxWindow* p_wnd = Wnd(h_ctrl);
    if (auto* p_page = dynamic_cast<ZelSizingPropPage*>(p_wnd))
        p_page->DeleteChildControls();
    else if (auto* p_dlg = dynamic_cast<ZelSizingDialog*>(p_wnd))
        p_dlg->DeleteChildControls();
    else if (auto* p_sheet = dynamic_cast<ZelSizingPropSheet*>(p_wnd))
        p_sheet->DeleteChildControls();
}

wxRect ZelWorkArea(const wxWindow& wnd)
{
    // A dialog opens over its parent, so the parent's screen is the one it
    // opens on; a window without one, on its own screen, else the first.
    int i_display = wxNOT_FOUND;
    if (const wxWindow* p_parent = wnd.GetParent())
        i_display = wxDisplay::GetFromWindow(wxGetTopLevelParent(const_cast<wxWindow*>(p_parent)));
    if (i_display == wxNOT_FOUND)
        i_display = wxDisplay::GetFromWindow(&wnd);
    if (i_display == wxNOT_FOUND)
        i_display = 0;
    return wxDisplay(static_cast<unsigned>(i_display)).GetClientArea();
}

void ZelFitIntoWorkArea(wxTopLevelWindow& wnd)
{
    const wxRect rc_work = ZelWorkArea(wnd);
    if (rc_work.IsEmpty())
        return;
    wxRect rc = wnd.GetRect();
    if (rc.width > rc_work.width || rc.height > rc_work.height)
        wnd.SetSize(std::min(rc.width, rc_work.width), std::min(rc.height, rc_work.height));
    rc = wnd.GetRect();
    const int i_x = std::max(rc_work.x, std::min(rc.x, rc_work.GetRight() + 1 - rc.width));
    const int i_y = std::max(rc_work.y, std::min(rc.y, rc_work.GetBottom() + 1 - rc.height));
    if (i_x != rc.x || i_y != rc.y)
        wnd.Move(i_x, i_y);
}

IZelProfile& ZelWindowProfile()
{
    if (ZelAppProfile::GetRegistryKey().empty() && wxTheApp != nullptr) {
        const wxString s_vendor = wxTheApp->GetVendorName();
        const wxString s_app = wxTheApp->GetAppName();
        if (!s_vendor.empty() && !s_app.empty()) {
            const std::string s_key = FromWx("Software\\" + s_vendor + "\\" + s_app).value_or(std::string());
            ZelAppProfile::SetRegistryKey(s_key);
        }
    }
    return ZelGetProfile();
}

// ----------------------------------------------------------- ZelSizingDialog

ZelSizingDialog::ZelSizingDialog(wxWindow* p_parent, wxWindowID i_id, const wxString& s_title, Freedom e_freedom,
                                 bool b_sizeIcon, long l_style)
    : wxDialog(p_parent, i_id, s_title, wxDefaultPosition, wxDefaultSize, l_style),
      SzHeader(e_freedom, b_sizeIcon, ZelWxSizingPort::Get())
{
    SzHeader.Init(this);
    Bind(wxEVT_INIT_DIALOG, &ZelSizingDialog::OnInitDialogEvent, this);
    Bind(wxEVT_SIZE, &ZelSizingDialog::OnSizeEvent, this);
    Bind(wxEVT_MOVE, &ZelSizingDialog::OnMoveEvent, this);
}

ZelSizingDialog::~ZelSizingDialog()
{
    Unbind(wxEVT_SIZE, &ZelSizingDialog::OnSizeEvent, this);
    Unbind(wxEVT_MOVE, &ZelSizingDialog::OnMoveEvent, this);
    SzHeader.Detach();
}

bool ZelSizingDialog::Destroy()
{
    SzHeader.Detach();
    return wxDialog::Destroy();
}

void ZelSizingDialog::OnInitDialogEvent(wxInitDialogEvent&)
{
    OnInitDialog();
    // A dialog larger than the screen's work area opens inside it; where it
    // had to open smaller than its controls were placed for, they take the
    // room there is as their anchors say.
    ZelFitIntoWorkArea(*this);
    const wxSize sz_client = GetClientSize();
    if (SzHeader.ShrinkOpeningSize(sz_client.x, sz_client.y))
        ApplyLimits();
}

bool ZelSizingDialog::OnInitDialog()
{
    TransferDataToWindow();
    return OnInitDialog(10);
}

bool ZelSizingDialog::OnInitDialog(UINT u_stretchPercent)
{
    SzHeader.OnInitDialog(u_stretchPercent);
    ApplyLimits();
    return true;
}

void ZelSizingDialog::ApplyLimits() { ApplyTrackingLimits(*this, SzHeader); }

void ZelSizingDialog::OnSizeEvent(wxSizeEvent&)
{
    // Not passed on: the anchors place every control, and the default
    // handling would stretch a lone child over the whole client area.
    const wxSize sz = GetClientSize();
    SzHeader.OnSize(SizeType(*this), sz.x, sz.y);
    bWorkAreaFit = FollowWorkArea(*this, SzHeader, bWorkAreaFit);
}

void ZelSizingDialog::OnMoveEvent(wxMoveEvent& event)
{
    event.Skip();
    if (SzHeader.IsInitialized())
        bWorkAreaFit = FollowWorkArea(*this, SzHeader, bWorkAreaFit);
}

void ZelSizingDialog::PlaceDlgUnits(wxWindow& ctrl, int i_x, int i_y, int i_cx, int i_cy)
{
    PlaceInDlgUnits(*this, ctrl, i_x, i_y, i_cx, i_cy);
}

bool ZelSizingDialog::RestoreWindowPosition(const std::string& s_section, bool b_keepShowState)
{
    return SzHeader.RestoreWindowPosition(s_section, b_keepShowState, ZelWindowProfile());
}

bool ZelSizingDialog::RestoreWindowPosition(UINT u_sectionId, bool b_keepShowState)
{
    return RestoreWindowPosition(SectionText(u_sectionId), b_keepShowState);
}

bool ZelSizingDialog::RestoreWindowPosition(const ZelSizingPosition& pos, bool b_keepShowState)
{
    return SzHeader.RestoreWindowPosition(pos, b_keepShowState);
}

bool ZelSizingDialog::StoreWindowPosition(const std::string& s_section)
{
    return SzHeader.StoreWindowPosition(s_section, ZelWindowProfile());
}

bool ZelSizingDialog::StoreWindowPosition(UINT u_sectionId) { return StoreWindowPosition(SectionText(u_sectionId)); }

bool ZelSizingDialog::StoreWindowPosition(ZelSizingPosition& pos) { return SzHeader.StoreWindowPosition(pos); }

void ZelSizingDialog::PumpMessages()
{
    if (wxEventLoopBase* p_loop = wxEventLoopBase::GetActive())
        p_loop->YieldFor(wxEVT_CATEGORY_USER_INPUT | wxEVT_CATEGORY_UI);
}

void ZelSizingDialog::DeleteChildControls() { DeleteChildrenOf(*this, SzHeader); }

// --------------------------------------------------------- ZelSizingPropPage

ZelSizingPropPage::ZelSizingPropPage(wxWindow* p_book, const wxString& s_caption, wxWindowID i_id)
    : wxScrolledWindow(p_book, i_id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxHSCROLL | wxVSCROLL),
      SzHeader(freedomBoth, false, ZelWxSizingPort::Get()), sCaption(s_caption)
{
    ShowScrollBarsWhole(*this);
    SzHeader.Init(this);
    Bind(wxEVT_SIZE, &ZelSizingPropPage::OnSizeEvent, this);
}

ZelSizingPropPage::~ZelSizingPropPage()
{
    Unbind(wxEVT_SIZE, &ZelSizingPropPage::OnSizeEvent, this);
    SzHeader.Detach();
}

bool ZelSizingPropPage::OnInitDialog()
{
    TransferDataToWindow();
    SzHeader.OnInitDialog(0);
    return true;
}

bool ZelSizingPropPage::OnSetActive()
{
    if (!bPageInitialised) {
        bPageInitialised = true;
        InitialiseAtDesignSize();
    }
    if (pSheet != nullptr && pSheet->ReorganizeControls())
        pSheet->Refresh();
    ReorganizeControls();
    return true;
}

void ZelSizingPropPage::Init(ZelSizingPropSheet& sheet)
{
    pSheet = &sheet;
    if (!bPageInitialised && !(szDesign.x > 0 && szDesign.y > 0))
        szDesign = GetDesignSize();
}

wxSize ZelSizingPropPage::GetDesignSize() const
{
    if (szDesign.x > 0 && szDesign.y > 0)
        return szDesign;
    // A template's size, where the page declares one.
    const wxSize sz_declared = GetMinSize();
    if (sz_declared.x > 0 && sz_declared.y > 0)
        return sz_declared;
    // Else what its controls take, with the margin they keep at the left.
    // A control the page hides from the start (a radio button that ends a
    // group, say) is no part of the design.
    int i_left = INT_MAX;
    wxSize sz_extent(0, 0);
    for (const wxWindow* p_child : GetChildren()) {
        if (p_child->IsTopLevel() || !p_child->IsShown())
            continue;
        wxRect rc = p_child->GetRect();
        rc.SetPosition(CalcUnscrolledPosition(rc.GetPosition()));
        i_left = std::min(i_left, rc.x);
        sz_extent.IncTo(wxSize(rc.GetRight() + 1, rc.GetBottom() + 1));
    }
    if (i_left == INT_MAX)
        return wxSize(0, 0);
    const int i_margin = std::max(0, i_left);
    return sz_extent + wxSize(i_margin, i_margin);
}

wxSize ZelSizingPropPage::DoGetBestClientSize() const
{
    const wxSize sz_design = GetDesignSize();
    if (sz_design.x <= 0 || sz_design.y <= 0)
        return wxScrolledWindow::DoGetBestClientSize();
    return sz_design;
}

void ZelSizingPropPage::InitialiseAtDesignSize()
{
    // The page's controls were placed for its design, and the page
    // initialises at that size (a derived page may size its controls from
    // the client size then); the layout for the room the page has follows.
    // A page without controls has no design of its own: it takes the size
    // the sheet's pages open at.
    wxSize sz_design = GetDesignSize();
    if ((sz_design.x <= 0 || sz_design.y <= 0) && pSheet != nullptr)
        sz_design = pSheet->GetPageOpeningSize();
    szDesign = sz_design;
    const wxSize sz_window = GetSize();
    const bool b_resize = sz_design.x > 0 && sz_design.y > 0 && sz_design != GetClientSize();
    Scroll(0, 0);
    if (b_resize)
        SetClientSize(sz_design);
    OnInitDialog();
    if (b_resize)
        SetSize(sz_window);
    // A page that will scroll one way loses the scroll bar's room the other
    // way: its controls take that much less, as their anchors say, rather
    // than make the page scroll both ways for a few pixels.
    const wxSize sz_opened = GetOpeningClientSize();
    wxSize sz_fit = sz_opened;
    const bool b_vertical = sz_window.y < sz_opened.y;
    const bool b_horizontal = sz_window.x < sz_opened.x;
    if (b_vertical && !b_horizontal) {
        const int i_bar = ScrollBarBreadth(*this, true);
        sz_fit.x = std::max(sz_opened.x - i_bar, std::min(sz_opened.x, sz_window.x - i_bar));
    }
    if (b_horizontal && !b_vertical) {
        const int i_bar = ScrollBarBreadth(*this, false);
        sz_fit.y = std::max(sz_opened.y - i_bar, std::min(sz_opened.y, sz_window.y - i_bar));
    }
    SzHeader.ShrinkOpeningSize(sz_fit.x, sz_fit.y);
    SetScrollRate(std::max(1, GetCharWidth()), std::max(1, GetCharHeight()));
    LayOut();
}

wxSize ZelSizingPropPage::LayoutRoom()
{
    // The page less the scroll bars it shows, or is about to show, for
    // controls placed further than it reaches: the toolkit shows a bar only
    // some time after the page has asked for one.
    wxSize sz = GetSize();
    const wxSize sz_opened = GetOpeningClientSize();
    const int i_vbar = ScrollBarBreadth(*this, true);
    const int i_hbar = ScrollBarBreadth(*this, false);
    bool b_vertical = sz.y < sz_opened.y;
    bool b_horizontal = sz.x < sz_opened.x;
    if (b_vertical && !b_horizontal)
        b_horizontal = sz.x - i_vbar < sz_opened.x;
    if (b_horizontal && !b_vertical)
        b_vertical = sz.y - i_hbar < sz_opened.y;
    if (b_vertical)
        sz.x -= i_vbar;
    if (b_horizontal)
        sz.y -= i_hbar;
    return sz;
}

void ZelSizingPropPage::LayOut()
{
    if (!SzHeader.IsInitialized())
        return;
    const wxSize sz = LayoutRoom();
    SzHeader.ChangeSize(sz.x, sz.y);
    UpdateScrolledArea();
}

void ZelSizingPropPage::UpdateScrolledArea()
{
    if (!SzHeader.IsInitialized())
        return;
    // Less room than the controls take: the page scrolls over them all. A
    // label takes no more than its text, whatever the room it was given.
    wxSize sz_extent(0, 0);
    for (wxWindow* p_child : GetChildren()) {
        if (p_child->IsTopLevel() || !p_child->IsShown())
            continue;
        wxRect rc = p_child->GetRect();
        if (dynamic_cast<wxStaticText*>(p_child) != nullptr)
            rc.width = std::min(rc.width, p_child->GetBestSize().x);
        const wxPoint pt = CalcUnscrolledPosition(rc.GetBottomRight());
        sz_extent.IncTo(wxSize(pt.x + 1, pt.y + 1));
    }
    if (GetVirtualSize() != sz_extent)
        SetVirtualSize(sz_extent);
}

wxSize ZelSizingPropPage::GetOpeningClientSize() const
{
    if (!SzHeader.IsInitialized())
        return wxSize(0, 0);
    return wxSize(SzHeader.GetInitClientWidth(), SzHeader.GetInitClientHeight());
}

bool ZelSizingPropPage::ReorganizeControls()
{
    if (!SzHeader.IsInitialized())
        return false;
    const wxSize sz = LayoutRoom();
    const bool b_moved = SzHeader.ChangeSize(sz.x, sz.y);
    UpdateScrolledArea();
    if (b_moved)
        Refresh();
    return b_moved;
}

void ZelSizingPropPage::OnSizeEvent(wxSizeEvent&) { LayOut(); }

void ZelSizingPropPage::PlaceDlgUnits(wxWindow& ctrl, int i_x, int i_y, int i_cx, int i_cy)
{
    PlaceInDlgUnits(*this, ctrl, i_x, i_y, i_cx, i_cy);
}

void ZelSizingPropPage::DeleteChildControls() { DeleteChildrenOf(*this, SzHeader); }

// -------------------------------------------------------- ZelSizingPropSheet

namespace {

// The sheet's standard controls and how they follow the sheet. Each is
// found by its own id or by the desktop's standard id for the same button.
struct SheetAnchor {
    int iId;
    int iStdId;
    ZelSizingTypes::Mode eX;
    ZelSizingTypes::Mode eY;
};
const SheetAnchor a_sheetAnchors[] = {
    {ZelSizingPropSheet::ID_WIZNEXT, wxID_NONE, ZelSizingTypes::modeMove, ZelSizingTypes::modeMove},
    {ZelSizingPropSheet::ID_WIZFINISH, wxID_NONE, ZelSizingTypes::modeMove, ZelSizingTypes::modeMove},
    {ZelSizingPropSheet::ID_WIZBACK, wxID_NONE, ZelSizingTypes::modeMove, ZelSizingTypes::modeMove},
    {1, wxID_OK, ZelSizingTypes::modeMove, ZelSizingTypes::modeMove},
    {2, wxID_CANCEL, ZelSizingTypes::modeMove, ZelSizingTypes::modeMove},
    {ZelSizingPropSheet::ID_APPLY_NOW, wxID_APPLY, ZelSizingTypes::modeMove, ZelSizingTypes::modeMove},
    {9, wxID_HELP, ZelSizingTypes::modeMove, ZelSizingTypes::modeMove},
    {ZelSizingPropSheet::ID_TABCTRL, wxID_NONE, ZelSizingTypes::modeStretch, ZelSizingTypes::modeStretch},
    {ZelSizingPropSheet::ID_WIZLINE, wxID_NONE, ZelSizingTypes::modeStretch, ZelSizingTypes::modeMove},
};

// The page keys of a sheet: Ctrl+PgDn and Ctrl+Tab forward, Ctrl+PgUp and
// Ctrl+Shift+Tab back. 0 for any other key.
int PageKeyStep(const wxKeyEvent& event)
{
    const int i_modifiers = event.GetModifiers() & (wxMOD_CONTROL | wxMOD_SHIFT | wxMOD_ALT | wxMOD_META);
    switch (event.GetKeyCode()) {
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: return i_modifiers == wxMOD_CONTROL ? 1 : 0;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: return i_modifiers == wxMOD_CONTROL ? -1 : 0;
    case WXK_TAB: return i_modifiers == wxMOD_CONTROL ? 1 : i_modifiers == (wxMOD_CONTROL | wxMOD_SHIFT) ? -1 : 0;
    default: return 0;
    }
}

// Every key goes to the focused control first, and lists, grids and a
// multi-line text have uses of their own for the page keys (or, as the
// timeslot grids, take every key they see). So the page keys are taken for
// the sheet before any control of it is asked: the first thing the program
// does with a key is to offer it to the sheet the control lies in.
class SheetPageKeys : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_CHAR_HOOK)
            return Event_Skip;
        const int i_step = PageKeyStep(static_cast<wxKeyEvent&>(event));
        auto* p_window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (i_step == 0 || p_window == nullptr)
            return Event_Skip;
        auto* p_sheet = dynamic_cast<ZelSizingPropSheet*>(wxGetTopLevelParent(p_window));
        if (p_sheet == nullptr)
            return Event_Skip;
        if (const ZelSizingPropPage* p_page = p_sheet->GetActivePage();
            p_page != nullptr && p_page->KeepsPageKey(static_cast<wxKeyEvent&>(event)))
            return Event_Skip;
        if (!p_sheet->TurnPageByKey(i_step))
            return Event_Skip;
        return Event_Processed;
    }
};

// Every text box of the window (a combo box whose text can be typed
// too) refuses a character an event file cannot keep as it is typed or
// pasted. A cell's edit box is its list's, which guards it as it opens.
void RefuseUnkeepableTextIn(wxWindow& window)
{
    for (wxWindow* p_child : window.GetChildren()) {
        if (p_child->IsTopLevel() || dynamic_cast<IZelInPlaceEdit*>(p_child) != nullptr)
            continue;
        if (auto* p_text = dynamic_cast<wxTextCtrl*>(p_child))
            WxRefuseUnkeepableText(*p_text);
        else if (auto* p_combo = dynamic_cast<wxComboBox*>(p_child);
                 p_combo != nullptr && !p_combo->HasFlag(wxCB_READONLY))
            WxRefuseUnkeepableText(*p_combo);
        RefuseUnkeepableTextIn(*p_child);
    }
}

void TakePageKeysForSheets()
{
    // Never removed: one for all sheets, for the program's life.
    static SheetPageKeys* p_keys = [] {
        auto* p = new SheetPageKeys;
        wxEvtHandler::AddFilter(p);
        return p;
    }();
    (void)p_keys;
}

wxWindow* DirectChild(wxWindow& parent, int i_id)
{
    if (i_id == wxID_NONE)
        return nullptr;
    for (wxWindow* p_child : parent.GetChildren()) {
        if (p_child->GetId() == i_id)
            return p_child;
    }
    return nullptr;
}

} // namespace

namespace {

// A control the keys reach: shown, enabled, and in no page of the book but
// the one shown.
bool TakesKeysOnPage(const wxWindow* p_window, const wxWindow& sheet, const wxBookCtrlBase* p_book,
                     const wxWindow* p_shown)
{
    if (p_window == nullptr || !p_window->IsShownOnScreen() || !p_window->IsEnabled()
        || wxGetTopLevelParent(const_cast<wxWindow*>(p_window)) != &sheet)
        return false;
    if (p_book == nullptr)
        return true;
    for (size_t i = 0; i < p_book->GetPageCount(); ++i) {
        const wxWindow* p_page = p_book->GetPage(i);
        if (p_page != p_shown && p_page != nullptr
            && (p_page == p_window || p_page->IsDescendant(const_cast<wxWindow*>(p_window))))
            return false;
    }
    return true;
}

// The first control under the window that takes the keyboard from Tab.
wxWindow* FirstKeyboardControl(wxWindow& window)
{
    for (wxWindow* p_child : window.GetChildren()) {
        if (p_child->IsTopLevel() || !p_child->IsShown() || !p_child->IsEnabled())
            continue;
        if (p_child->AcceptsFocusFromKeyboard() && p_child->GetChildren().empty())
            return p_child;
        if (wxWindow* p_inner = FirstKeyboardControl(*p_child))
            return p_inner;
        if (p_child->AcceptsFocusFromKeyboard())
            return p_child;
    }
    return nullptr;
}

} // namespace

ZelSizingPropSheet::ZelSizingPropSheet(wxWindow* p_parent, const wxString& s_caption, UINT u_selectPage,
                                       Freedom e_freedom, bool b_sizeIcon)
    : SzHeader(e_freedom, b_sizeIcon, ZelWxSizingPort::Get())
{
    Create(p_parent, wxID_ANY, s_caption, wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX | wxMINIMIZE_BOX);
    Construct(u_selectPage);
}

ZelSizingPropSheet::ZelSizingPropSheet(wxWindow* p_parent, UINT u_captionId, UINT u_selectPage, Freedom e_freedom,
                                       bool b_sizeIcon)
    : ZelSizingPropSheet(p_parent, ToWx(SectionText(u_captionId)), u_selectPage, e_freedom, b_sizeIcon)
{
}

void ZelSizingPropSheet::Construct(UINT u_selectPage)
{
    uSelectPage = u_selectPage;
    TakePageKeysForSheets();
    SzHeader.Init(this);
    GetBookCtrl()->SetId(ID_TABCTRL);
    Bind(wxEVT_INIT_DIALOG, &ZelSizingPropSheet::OnInitDialogEvent, this);
    Bind(wxEVT_SIZE, &ZelSizingPropSheet::OnSizeEvent, this);
    Bind(wxEVT_MOVE, &ZelSizingPropSheet::OnMoveEvent, this);
    Bind(wxEVT_ICONIZE, &ZelSizingPropSheet::OnIconize, this);
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &ZelSizingPropSheet::OnPageChanged, this);
    Bind(wxEVT_ACTIVATE, &ZelSizingPropSheet::OnActivateEvent, this);
}

ZelSizingPropSheet::~ZelSizingPropSheet()
{
    Unbind(wxEVT_SIZE, &ZelSizingPropSheet::OnSizeEvent, this);
    Unbind(wxEVT_MOVE, &ZelSizingPropSheet::OnMoveEvent, this);
    SzHeader.Detach();
}

bool ZelSizingPropSheet::Destroy()
{
    SzHeader.Detach();
    return wxPropertySheetDialog::Destroy();
}

void ZelSizingPropSheet::SetWizardMode()
{
    if (bWizard || GetBookCtrl()->GetPageCount() != 0)
        return;
    // A book without tabs in place of the notebook.
    wxBookCtrlBase* p_old = GetBookCtrl();
    auto* p_book = new wxSimplebook(this, ID_TABCTRL);
    GetInnerSizer()->Replace(p_old, p_book);
    p_old->Destroy();
    SetBookCtrl(p_book);
    p_book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &ZelSizingPropSheet::OnPageChanged, this);
    bWizard = true;
}

void ZelSizingPropSheet::AddPage(ZelSizingPropPage* p_page)
{
    if (p_page == nullptr)
        return;
    GetBookCtrl()->AddPage(p_page, p_page->GetCaption(), false);
    p_page->Init(*this);
}

void ZelSizingPropSheet::RemovePage(ZelSizingPropPage* p_page)
{
    if (p_page == nullptr)
        return;
    const int i_index = GetBookCtrl()->FindPage(p_page);
    if (i_index != wxNOT_FOUND)
        RemovePage(i_index);
}

void ZelSizingPropSheet::RemovePage(int i_index)
{
    ZelSizingPropPage* p_page = GetPage(i_index);
    if (p_page == nullptr)
        return;
    SzHeader.DeleteControl(p_page);
    GetBookCtrl()->RemovePage(i_index);
    p_page->UnInit();
}

ZelSizingPropPage* ZelSizingPropSheet::GetPage(int i_index) const
{
    if (i_index < 0 || i_index >= static_cast<int>(GetBookCtrl()->GetPageCount()))
        return nullptr;
    return dynamic_cast<ZelSizingPropPage*>(GetBookCtrl()->GetPage(i_index));
}

int ZelSizingPropSheet::GetPageCount() const { return static_cast<int>(GetBookCtrl()->GetPageCount()); }

ZelSizingPropPage* ZelSizingPropSheet::GetActivePage() const
{
    return dynamic_cast<ZelSizingPropPage*>(GetBookCtrl()->GetCurrentPage());
}

void ZelSizingPropSheet::PrepareLayout()
{
    if (bLaidOut)
        return;
    bLaidOut = true;
    if (DirectChild(*this, wxID_OK) == nullptr && DirectChild(*this, ID_WIZNEXT) == nullptr
        && DirectChild(*this, wxID_CANCEL) == nullptr) {
        if (bWizard) {
            auto* p_row = new wxBoxSizer(wxHORIZONTAL);
            p_row->AddStretchSpacer();
            // Each button has an access key of its own: Alt+I finishes as
            // Alt+N goes on. Finish does not take F, which the pages'
            // "first", "format" and "fixed width" want.
            p_row->Add(new wxButton(this, ID_WIZBACK, "< &Back"), 0, wxRIGHT, 2);
            p_row->Add(new wxButton(this, ID_WIZNEXT, "&Next >"), 0, wxRIGHT, 2);
            p_row->Add(new wxButton(this, ID_WIZFINISH, "F&inish"), 0, wxRIGHT, 8);
            p_row->Add(new wxButton(this, wxID_CANCEL, "&Cancel"));
            GetInnerSizer()->Add(new wxStaticLine(this, ID_WIZLINE), 0, wxEXPAND | wxTOP, 8);
            GetInnerSizer()->Add(p_row, 0, wxEXPAND | wxTOP, 8);
            for (int i_id : {int(ID_WIZBACK), int(ID_WIZNEXT), int(ID_WIZFINISH)})
                Bind(wxEVT_BUTTON, &ZelSizingPropSheet::OnWizardButton, this, i_id);
        } else {
            CreateButtons(wxOK | wxCANCEL);
        }
    }
    if (uSelectPage < GetBookCtrl()->GetPageCount())
        GetBookCtrl()->ChangeSelection(uSelectPage);
    // First at the size the controls ask for, whatever the screen: the
    // book's size there gives the size every page is placed for. Then the
    // sheet is fitted to its controls as far as the work area of its screen
    // allows, and laid out for that room: the buttons stay in reach, and
    // pages given less room than they were placed for scroll.
    SetClientSize(GetSizer()->GetMinSize());
    Layout();
    szBookNatural = GetBookCtrl()->GetSize();
    GetSizer()->Fit(this);
    Centre(wxBOTH);
    ZelFitIntoWorkArea(*this);
    Layout();
    // From here on the anchors place the controls.
    SetSizer(nullptr);
    SetInnerSizer(nullptr);
    UpdateWizardButtons();
    RefuseUnkeepableTextIn(*this);
}

bool ZelSizingPropSheet::Show(bool b_show)
{
    if (b_show)
        PrepareLayout();
    return wxPropertySheetDialog::Show(b_show);
}

int ZelSizingPropSheet::ShowModal()
{
    PrepareLayout();
    return wxPropertySheetDialog::ShowModal();
}

void ZelSizingPropSheet::OnInitDialogEvent(wxInitDialogEvent&) { OnInitDialog(); }

bool ZelSizingPropSheet::OnInitDialog()
{
    TransferDataToWindow();
    return OnInitDialog(0);
}

bool ZelSizingPropSheet::OnInitDialog(UINT u_stretchPercent)
{
    SzHeader.OnInitDialog(u_stretchPercent);
    // The book control places its pages; anchoring it carries them all.
    for (const SheetAnchor& anchor : a_sheetAnchors) {
        wxWindow* p_ctrl = DirectChild(*this, anchor.iId);
        if (p_ctrl == nullptr)
            p_ctrl = DirectChild(*this, anchor.iStdId);
        if (p_ctrl != nullptr)
            SzHeader.AddSzControl(p_ctrl, anchor.eX, anchor.eY);
    }
    ApplyLimits();
    bInitialPlacementValid = ZelWxSizingPort::Get().GetPlacement(this, InitialPlacement);
    if (ZelSizingPropPage* p_page = GetActivePage()) {
        // The pages lie in the book with the same margins (and tabs) at any
        // size: their size when the book has its size at the sheet's own
        // size follows from the active page's size now.
        szPageOpening = p_page->GetClientSize();
        if (szBookNatural.x > 0 && szBookNatural.y > 0) {
            szPageOpening += szBookNatural - GetBookCtrl()->GetSize();
            szPageOpening.IncTo(p_page->GetClientSize());
        }
        p_page->OnSetActive();
        // The book gave the page's first control the keyboard as it chose
        // the page, before the page enabled its controls for what it shows:
        // one greyed since would keep it, where no key acts.
        wxWindow* p_focus = wxWindow::FindFocus();
        if (p_focus != nullptr && p_page->IsDescendant(p_focus) && !p_focus->IsEnabled()) {
            if (wxWindow* p_first = FirstKeyboardControl(*p_page))
                p_first->SetFocus();
        }
    }
    return true;
}

void ZelSizingPropSheet::ApplyLimits() { ApplyTrackingLimits(*this, SzHeader); }

void ZelSizingPropSheet::OnSizeEvent(wxSizeEvent&)
{
    if (!SzHeader.IsInitialized()) {
        // Before the anchors exist the sheet's own layout places things.
        if (GetSizer() != nullptr)
            Layout();
        return;
    }
    const wxSize sz = GetClientSize();
    SzHeader.OnSize(SizeType(*this), sz.x, sz.y);
    bWorkAreaFit = FollowWorkArea(*this, SzHeader, bWorkAreaFit);
}

void ZelSizingPropSheet::OnMoveEvent(wxMoveEvent& event)
{
    event.Skip();
    if (SzHeader.IsInitialized())
        bWorkAreaFit = FollowWorkArea(*this, SzHeader, bWorkAreaFit);
}

void ZelSizingPropSheet::OnIconize(wxIconizeEvent& event)
{
    // Minimising a sizing sheet brings it back to its opening placement.
    if (!event.IsIconized() || !bInitialPlacementValid) {
        event.Skip();
        return;
    }
    Iconize(false);
    ZelWxSizingPort::Get().SetPlacement(this, InitialPlacement);
    if (SzHeader.ReorganizeControls())
        Refresh();
}

void ZelSizingPropSheet::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    ZelSizingPropPage* p_page = GetActivePage();
    if (p_page != nullptr && SzHeader.IsInitialized())
        p_page->OnSetActive();
    // A page added since the sheet opened (a wizard's next step).
    if (p_page != nullptr)
        RefuseUnkeepableTextIn(*p_page);
    UpdateWizardButtons();
    KeepFocusOnAShownControl(p_page);
}


void ZelSizingPropSheet::OnActivateEvent(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive())
        return;
    // Once the toolkit has given the window the widget it focused last: as
    // the sheet opened on a page, that page's first control took the focus
    // before the page enabled its controls for the item, and one greyed
    // then keeps it where no key acts (Escape, the page keys, Tab).
    CallAfter([this] {
        if (IsActive() && !IsBeingDeleted())
            KeepFocusOnAShownControl(GetActivePage());
    });
}

void ZelSizingPropSheet::KeepFocusOnAShownControl(ZelSizingPropPage* p_page)
{
    // A page reached by a button's access key leaves the focus on a control
    // of the page just hidden, where no key reaches the sheet any more:
    // Escape would no longer cancel. So does a control that greyed while
    // the sheet opened (a page's controls enabled as it shows), which the
    // toolkit keeps focused in a window that had no keyboard yet. Unless
    // the page placed the focus itself, it goes to the page's first
    // control, else to the buttons.
    const wxBookCtrlBase* p_book = GetBookCtrl();
    const wxWindow* p_focus = wxWindow::FindFocus();
    if (TakesKeysOnPage(p_focus, *this, p_book, p_page))
        return;
    if (p_page != nullptr && p_page->IsShownOnScreen()) {
        p_page->SetFocus();
        p_focus = wxWindow::FindFocus();
        if (p_focus != p_page && TakesKeysOnPage(p_focus, *this, p_book, p_page))
            return;
        // The page gave it back to a control that has greyed since.
        if (wxWindow* p_first = FirstKeyboardControl(*p_page)) {
            p_first->SetFocus();
            if (TakesKeysOnPage(wxWindow::FindFocus(), *this, p_book, p_page))
                return;
        }
    }
    for (int i_id : {int(ID_WIZNEXT), int(ID_WIZFINISH), int(ID_WIZBACK), int(wxID_OK), int(wxID_CANCEL)}) {
        wxWindow* p_button = DirectChild(*this, i_id);
        if (p_button != nullptr && p_button->IsShownOnScreen() && p_button->IsEnabled()) {
            p_button->SetFocus();
            return;
        }
    }
}

bool ZelSizingPropSheet::TurnPageByKey(int i_step)
{
    wxBookCtrlBase* p_book = GetBookCtrl();
    const int n_pages = GetPageCount();
    if (bWizard || p_book == nullptr || n_pages < 2 || !IsEnabled())
        return false;
    const int i_sel = p_book->GetSelection();
    if (i_sel == wxNOT_FOUND)
        return false;
    const int i_to = ((i_sel + i_step) % n_pages + n_pages) % n_pages;
    // As a click on the tab: the page shown is asked whether it may be
    // left, and a page that refuses keeps the tab. The sheet asks itself
    // rather than through the book's SetSelection, which after a refusal
    // still gives the keyboard to the page asked for: the toolkit then
    // showed that page, whose controls had the keyboard, behind the
    // refusal's message and without its being told.
    wxBookCtrlEvent changing(wxEVT_BOOKCTRL_PAGE_CHANGING, p_book->GetId(), i_to, i_sel);
    changing.SetEventObject(p_book);
    if (p_book->GetEventHandler()->ProcessEvent(changing) && !changing.IsAllowed())
        return true;
    if (p_book->GetSelection() != i_sel || p_book->GetPageCount() != static_cast<size_t>(n_pages))
        return true;
    p_book->ChangeSelection(static_cast<size_t>(i_to));
    wxBookCtrlEvent changed(wxEVT_BOOKCTRL_PAGE_CHANGED, p_book->GetId(), i_to, i_sel);
    changed.SetEventObject(p_book);
    p_book->GetEventHandler()->ProcessEvent(changed);
    return true;
}

void ZelSizingPropSheet::UpdateWizardButtons()
{
    if (!bWizard || bButtonsByPages)
        return;
    const int i_sel = GetBookCtrl()->GetSelection();
    const int n_pages = GetPageCount();
    if (wxWindow* p = DirectChild(*this, ID_WIZBACK))
        p->Enable(i_sel > 0);
    if (wxWindow* p = DirectChild(*this, ID_WIZNEXT))
        p->Enable(i_sel + 1 < n_pages);
}

void ZelSizingPropSheet::SetWizardButtons(UINT u_flags)
{
    bButtonsByPages = true;
    if (wxWindow* p = DirectChild(*this, ID_WIZBACK))
        p->Enable((u_flags & WIZB_BACK) != 0);
    if (wxWindow* p = DirectChild(*this, ID_WIZNEXT))
        p->Enable((u_flags & WIZB_NEXT) != 0);
    if (wxWindow* p = DirectChild(*this, ID_WIZFINISH))
        p->Enable((u_flags & WIZB_FINISH) != 0);
}

void ZelSizingPropSheet::OnWizardButton(wxCommandEvent& event)
{
    const ZelSizingPropPage* p_page = GetActivePage();
    switch (event.GetId()) {
    case ID_WIZBACK: OnWizardBack(); break;
    case ID_WIZNEXT: OnWizardNext(); break;
    case ID_WIZFINISH: OnWizardFinish(); break;
    default: break;
    }
    // A page that would not be left has put the keyboard on what to mend.
    if (IsShown() && GetActivePage() == p_page)
        KeepFocusForMending();
}

void ZelSizingPropSheet::OnWizardBack()
{
    const int i_sel = GetBookCtrl()->GetSelection();
    if (i_sel > 0)
        GetBookCtrl()->SetSelection(i_sel - 1);
}

void ZelSizingPropSheet::OnWizardNext()
{
    const int i_sel = GetBookCtrl()->GetSelection();
    if (i_sel + 1 < GetPageCount())
        GetBookCtrl()->SetSelection(i_sel + 1);
}

void ZelSizingPropSheet::OnWizardFinish()
{
    if (Validate() && TransferDataFromWindow()) {
        if (IsModal())
            EndModal(ID_WIZFINISH);
        else
            Hide();
    }
}

bool ZelSizingPropSheet::RestoreWindowPosition(const std::string& s_section, bool b_keepShowState)
{
    return SzHeader.RestoreWindowPosition(s_section, b_keepShowState, ZelWindowProfile());
}

bool ZelSizingPropSheet::RestoreWindowPosition(UINT u_sectionId, bool b_keepShowState)
{
    return RestoreWindowPosition(SectionText(u_sectionId), b_keepShowState);
}

bool ZelSizingPropSheet::RestoreWindowPosition(const ZelSizingPosition& pos, bool b_keepShowState)
{
    return SzHeader.RestoreWindowPosition(pos, b_keepShowState);
}

bool ZelSizingPropSheet::StoreWindowPosition(const std::string& s_section)
{
    return SzHeader.StoreWindowPosition(s_section, ZelWindowProfile());
}

bool ZelSizingPropSheet::StoreWindowPosition(UINT u_sectionId) { return StoreWindowPosition(SectionText(u_sectionId)); }

bool ZelSizingPropSheet::StoreWindowPosition(ZelSizingPosition& pos) { return SzHeader.StoreWindowPosition(pos); }

void ZelSizingPropSheet::DeleteChildControls() { DeleteChildrenOf(*this, SzHeader); }

namespace {

IZelInPlaceEdit* OpenInPlaceEditUnder(const wxWindow& window)
{
    for (wxWindow* p_child : window.GetChildren()) {
        if (p_child->IsBeingDeleted() || p_child->IsTopLevel())
            continue;
        if (auto* p_edit = dynamic_cast<IZelInPlaceEdit*>(p_child); p_edit != nullptr && p_edit->IsInPlaceEditOpen())
            return p_edit;
        if (IZelInPlaceEdit* p_edit = OpenInPlaceEditUnder(*p_child))
            return p_edit;
    }
    return nullptr;
}

} // namespace

IZelInPlaceEdit* ZelSizingPropSheet::FindOpenInPlaceEdit() const { return OpenInPlaceEditUnder(*this); }

bool ZelSizingPropSheet::CommitInPlaceEdit()
{
    IZelInPlaceEdit* p_edit = FindOpenInPlaceEdit();
    if (p_edit == nullptr)
        return true;
    wxWeakRef<wxWindow> p_control(dynamic_cast<wxWindow*>(p_edit));
    if (p_edit->CommitInPlaceEdit())
        return true;
    // A click on a button took the focus there: it goes back to the control
    // the user is to mend, unless the control has placed it itself.
    if (p_control && p_control->IsShownOnScreen()) {
        const wxWindow* p_focus = wxWindow::FindFocus();
        if (p_focus != p_control.get() && !p_control->IsDescendant(const_cast<wxWindow*>(p_focus)))
            p_control->SetFocus();
        KeepFocusForMending();
    }
    return false;
}

namespace {

void PlaceFocusForMending(wxWindow& control)
{
    control.SetFocus();
    if (auto* p_text = dynamic_cast<wxTextCtrl*>(&control))
        p_text->SelectAll();
    else if (auto* p_combo = dynamic_cast<wxComboBox*>(&control))
        p_combo->SelectAll();
}

} // namespace

void ZelKeepFocusForMending(wxWindow& control)
{
    if (!control.IsShownOnScreen() || !control.IsEnabled())
        return;
    PlaceFocusForMending(control);
    // The message's end gives the keyboard back once the handler that
    // showed it is over, by a call queued then: this one comes after it.
    const wxWeakRef<wxWindow> p_control(&control);
    wxTheApp->CallAfter([p_control] {
        if (!p_control || !p_control->IsShownOnScreen() || !p_control->IsEnabled())
            return;
        const wxWindow* p_now = wxWindow::FindFocus();
        if (p_now != p_control.get() && !p_control->IsDescendant(const_cast<wxWindow*>(p_now)))
            PlaceFocusForMending(*p_control);
    });
}

void ZelSizingPropSheet::KeepFocusForMending()
{
    wxWindow* p_focus = wxWindow::FindFocus();
    ZelSizingPropPage* p_page = GetActivePage();
    if (p_focus == nullptr || p_page == nullptr || !p_page->IsDescendant(p_focus))
        return;
    ZelKeepFocusForMending(*p_focus);
}

void ZelSizingPropSheet::DropInPlaceEdit()
{
    if (IZelInPlaceEdit* p_edit = FindOpenInPlaceEdit())
        p_edit->DropInPlaceEdit();
}

bool ZelSizingPropSheet::TryBefore(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_CLOSE_WINDOW) {
        DropInPlaceEdit();
    } else if (event.GetEventType() == wxEVT_BUTTON && FindOpenInPlaceEdit() != nullptr) {
        // Only the sheet's own buttons: a page's buttons are the page's.
        auto* p_button = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (p_button != nullptr && p_button->GetParent() == this) {
            if (event.GetId() == wxID_CANCEL) {
                DropInPlaceEdit();
            } else {
                wxWeakRef<wxWindow> p_pressed(p_button);
                // The value taken may change what the buttons offer (a
                // wizard's Finish waits for a mapped column): a button
                // disabled by it does not act.
                if (!CommitInPlaceEdit() || !p_pressed || !p_pressed->IsEnabled() || !p_pressed->IsShown())
                    return true;
            }
        }
    }
    return wxPropertySheetDialog::TryBefore(event);
}
