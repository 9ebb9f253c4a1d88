/*
 * Anchors a resizable window's controls through a port, without touching real windows. The header
 * needs Init with a live window and then OnInitDialog, which records the opening client size and
 * the window's opening rectangle; most placing methods do nothing until then. Each control record
 * keeps its opening rectangle and four edge percentages, and Place turns a growth from the opening
 * size into a rectangle. ChangeSize, ShrinkOpeningSize and AddSzControlEx move the record's window
 * and its equal windows to that rectangle. Placements are kept either in a caller's record or in
 * profile values guarded by begin and done markers.
 */
#include "zelkit/dialogs/ZelSizingLayout.h"

#include "zelkit/dialogs/ZelProfile.h"

#include <algorithm>

using Header = ZelSizingControlInfo::Header;

void ZelSizingTypes::ExpandMode(Mode e_mode, BYTE& u_near, BYTE& u_far)
{
    // Any other value, modeFixed included, gives 0 and 0, so the control neither moves nor grows
    // on that axis.
    switch (e_mode) {
    case modeStretch: u_near = 0; u_far = 100; break;
    case modeMove: u_near = 100; u_far = 100; break;
    case modeMoveHalf: u_near = 50; u_far = 50; break;
    default: u_near = 0; u_far = 0; break;
    }
}

// ------------------------------------------------------------ ControlInfo

ZelSizingControlInfo::ZelSizingControlInfo(Header* p_header, ZelSzHandle h_wnd, BYTE u_x1, BYTE u_x2, BYTE u_y1,
                                           BYTE u_y2, const ZelRect& rc_initial)
    : uX1(u_x1), uX2(u_x2), uY1(u_y1), uY2(u_y2), pHeader(p_header), hWnd(h_wnd), rcInitial(rc_initial)
{
}

bool ZelSizingControlInfo::Holds(ZelSzHandle h_wnd) const
{
    return h_wnd == hWnd || std::find(vEqual.begin(), vEqual.end(), h_wnd) != vEqual.end();
}

ZelRect ZelSizingControlInfo::Place(LONG i_dx, LONG i_dy) const
{
    // Signed division truncates toward zero: a half share of an odd growth
    // leaves the odd pixel out.
    ZelRect rc = rcInitial;
    // A share of 0 is skipped. For example, uX1 = uX2 = 50 and i_dx = 7 give 350 / 100 = 3 on both
    // edges, so the control moves 3 pixels and keeps its width. A shrink of -7 gives -3.
    if (i_dx != 0) {
        if (uX1)
            rc.left += static_cast<LONG>(uX1) * i_dx / 100;
        if (uX2)
            rc.right += static_cast<LONG>(uX2) * i_dx / 100;
    }
    if (i_dy != 0) {
        if (uY1)
            rc.top += static_cast<LONG>(uY1) * i_dy / 100;
        if (uY2)
            rc.bottom += static_cast<LONG>(uY2) * i_dy / 100;
    }
    return rc;
}

// ----------------------------------------------------------------- Header

Header::Header(Freedom e_freedom, bool b_sizeIcon, IZelSizingPort& port)
    : Port(port), eFreedom(e_freedom), bSizeIcon(b_sizeIcon)
{
}

void Header::OnInitDialog(UINT u_stretchPercent)
{
    if (!IsValid())
        return;
    LONG i_cx = 0, i_cy = 0;
    ZelSizingPosition pos;
    // The opening client size is the zero point of every later growth. The placement's normal
    // rectangle, the whole window, becomes the smallest tracking size.
    if (!Port.GetClientSize(hWnd, i_cx, i_cy) || !Port.GetPlacement(hWnd, pos))
        return;
    iInitClientWidth = i_cx;
    iInitClientHeight = i_cy;
    iMinWidth = pos.rcNormal.Width();
    iMinHeight = pos.rcNormal.Height();
    // Runs after the opening size is kept, so the window widened here counts as growth and its
    // controls are placed for it.
    if (u_stretchPercent != 0)
        StretchWindow(u_stretchPercent);
}

void Header::OnSize(UINT u_type, LONG i_cx, LONG i_cy)
{
    // A minimized window's client size is never laid out, so controls keep their last places until
    // the window is restored.
    if (u_type != ZEL_SIZE_MINIMIZED && IsInitialized())
        ChangeSize(i_cx, i_cy);
}

void Header::OnGetMinMaxInfo(ZelMinMaxInfo& info) const
{
    if (!IsInitialized())
        return;
    info.iMinTrackX = iMinWidth;
    info.iMinTrackY = iMinHeight;
    // An axis the user may not resize gets a maximum equal to its minimum, which pins it at the
    // opening size.
    if (!(eFreedom & freedomX))
        info.iMaxTrackX = iMinWidth;
    if (!(eFreedom & freedomY))
        info.iMaxTrackY = iMinHeight;
}

bool Header::ChangeSize(LONG i_cx, LONG i_cy)
{
    if (!IsInitialized())
        return false;
    bool b_result = true;
    LONG i_dx = i_cx - iInitClientWidth;
    LONG i_dy = i_cy - iInitClientHeight;
    // A client area smaller than the opening size is laid out as if it were the opening size, so
    // controls never go inside their opening places. The false result reports that clamp.
    if (i_dx < 0) {
        i_dx = 0;
        b_result = false;
    }
    if (i_dy < 0) {
        i_dy = 0;
        b_result = false;
    }
    for (const ControlInfo& info : lControls) {
        const ZelRect rc = info.Place(i_dx, i_dy);
        if (Port.IsWindow(info.GetWnd()))
            Port.MoveWindow(info.GetWnd(), rc);
        // Equal windows share the record's rectangle exactly.
        for (ZelSzHandle h : info.GetEqual()) {
            if (Port.IsWindow(h))
                Port.MoveWindow(h, rc);
        }
    }
    // One redraw after all moves, since the port moves without redrawing.
    Port.Redraw(hWnd);
    return b_result;
}

bool Header::ReorganizeControls()
{
    LONG i_cx = 0, i_cy = 0;
    if (!IsInitialized() || !Port.GetClientSize(hWnd, i_cx, i_cy))
        return false;
    return ChangeSize(i_cx, i_cy);
}

void Header::StretchWindow(UINT u_percent)
{
    if (!IsValid())
        return;
    ZelSizingPosition pos;
    if (!Port.GetPlacement(hWnd, pos))
        return;
    ZelRect rc = pos.rcNormal;
    auto stretch = [u_percent](LONG& i_near, LONG& i_far) {
        // The shift on each side is the span times u_percent over 50. For example, a width of 400
        // and u_percent 10 give 80 on each side, making the window 560 wide.
        const LONG i_d = static_cast<LONG>(static_cast<UINT>(i_far - i_near) * u_percent / 50u);
        i_near -= i_d;
        // The near edge stops at 0 while the far edge still moves by the full shift. For example,
        // a left edge at 50 with a shift of 80 ends at 0.
        if (i_near < 0)
            i_near = 0;
        i_far += i_d;
    };
    if (eFreedom & freedomX)
        stretch(rc.left, rc.right);
    if (eFreedom & freedomY)
        stretch(rc.top, rc.bottom);
    Port.MoveWindow(hWnd, rc);
}

bool Header::ShrinkOpeningSize(LONG i_cx, LONG i_cy)
{
    if (!IsInitialized())
        return false;
    // Only shrinks count: min(0, …) turns any growth into 0. For example, an opening size of
    // 400x300 and a given size of 350x320 give i_dx = -50 and i_dy = 0.
    const LONG i_dx = std::min<LONG>(0, i_cx - iInitClientWidth);
    const LONG i_dy = std::min<LONG>(0, i_cy - iInitClientHeight);
    if (i_dx == 0 && i_dy == 0)
        return false;
    iInitClientWidth += i_dx;
    iInitClientHeight += i_dy;
    iMinWidth += i_dx;
    iMinHeight += i_dy;
    // The size given may be smaller on one axis only, the window larger
    // than its opening on the other (made wider by the user while the
    // screen takes its height): the controls are placed for the whole of
    // that size, keeping the growth the larger axis has, not at their new
    // opening places, or they would stay behind the window's real width
    // until its next size event.
    const LONG i_growX = i_cx - iInitClientWidth;
    const LONG i_growY = i_cy - iInitClientHeight;
    for (ControlInfo& info : lControls) {
        // The record's opening rectangle becomes its place for the shrink, so every later Place
        // measures from the new opening size. With the example above, a stretching control loses
        // 50 pixels of width.
        info.SetInitialRect(info.Place(i_dx, i_dy));
        // With the example, this is a growth of (0, 20) from the new 350x300 opening size.
        const ZelRect rc = info.Place(i_growX, i_growY);
        if (Port.IsWindow(info.GetWnd()))
            Port.MoveWindow(info.GetWnd(), rc);
        for (ZelSzHandle h : info.GetEqual()) {
            if (Port.IsWindow(h))
                Port.MoveWindow(h, rc);
        }
    }
    Port.Redraw(hWnd);
    return true;
}

Header::ControlInfo* Header::AddSzControlEx(ZelSzHandle h_ctrl, BYTE u_x1, BYTE u_x2, BYTE u_y1, BYTE u_y2)
{
    // The header must be initialised, because the control's opening rectangle is taken relative to
    // the recorded opening size.
    if (!IsValid() || !Port.IsWindow(h_ctrl) || !IsInitialized())
        return nullptr;
    // All-zero anchors would never move the control, so no record is made and null is returned.
    if (u_x1 == 0 && u_x2 == 0 && u_y1 == 0 && u_y2 == 0)
        return nullptr;
    ZelSizingPosition pos;
    LONG i_cx = 0, i_cy = 0;
    if (!Port.GetPlacement(h_ctrl, pos) || !Port.GetClientSize(hWnd, i_cx, i_cy))
        return nullptr;
    // New records go to the front, so FindRecord finds the newest of two records holding one
    // window first. The list keeps each record in place, so the returned pointer stays valid until
    // that record is deleted or Detach runs.
    lControls.emplace_front(this, h_ctrl, u_x1, u_x2, u_y1, u_y2, pos.rcNormal);
    ControlInfo& info = lControls.front();
    // Placed at once for the present growth, shrinking included.
    Port.MoveWindow(h_ctrl, info.Place(i_cx - iInitClientWidth, i_cy - iInitClientHeight));
    return &info;
}

Header::ControlInfo* Header::AddSzControl(ZelSzHandle h_ctrl, Mode e_x, Mode e_y)
{
    BYTE u_x1, u_x2, u_y1, u_y2;
    ExpandMode(e_x, u_x1, u_x2);
    ExpandMode(e_y, u_y1, u_y2);
    return AddSzControlEx(h_ctrl, u_x1, u_x2, u_y1, u_y2);
}

Header::ControlInfo* Header::AddSzControl(ZelSzHandle h_ctrl, ZelSzHandle h_likeThis)
{
    // h_likeThis may be the main window or an equal window of a record. Null when no record holds
    // it.
    const ControlInfo* p_like = FindRecord(h_likeThis);
    if (p_like == nullptr)
        return nullptr;
    return AddSzControlEx(h_ctrl, p_like->uX1, p_like->uX2, p_like->uY1, p_like->uY2);
}

Header::ControlInfo* Header::FindRecord(ZelSzHandle h_ctrl) const
{
    for (const ControlInfo& info : lControls) {
        if (info.Holds(h_ctrl))
            return const_cast<ControlInfo*>(&info);
    }
    return nullptr;
}

void Header::DeleteControl(ZelSzHandle h_ctrl)
{
    for (auto it = lControls.begin(); it != lControls.end(); ++it) {
        // A match on an equal window removes the whole record, main window and other equal windows
        // included. Only the first record holding h_ctrl goes.
        if (it->Holds(h_ctrl)) {
            Port.OnDeleteControl(h_ctrl);
            lControls.erase(it);
            return;
        }
    }
}

bool Header::StoreWindowPosition(ZelSizingPosition& pos) const
{
    // Before initialisation the caller's record is left as it was and true is returned.
    if (!IsInitialized())
        return true;
    return Port.GetPlacement(hWnd, pos);
}

bool Header::RestoreWindowPosition(const ZelSizingPosition& pos, bool b_keepShowState)
{
    ZelSizingPosition current;
    // The placement read here only checks that the window answers. Every field is then replaced by
    // pos.
    if (!IsValid() || !Port.GetPlacement(hWnd, current))
        return false;
    current = pos;
    if (!b_keepShowState)
        current.uShowCmd = 0;
    return Port.SetPlacement(hWnd, current);
}

bool Header::StoreWindowPosition(const std::string& s_section, IZelProfile& profile) const
{
    ZelSizingPosition pos;
    if (!IsInitialized() || !Port.GetPlacement(hWnd, pos))
        return false;
    // The && stops at the first failed write. A store that stops part way leaves the guard at
    // kCheckBegin, which the restore refuses.
    return profile.WriteProfileInt(s_section, "(check)", kCheckBegin)
           && profile.WriteProfileInt(s_section, "Left", pos.rcNormal.left)
           && profile.WriteProfileInt(s_section, "Right", pos.rcNormal.right)
           && profile.WriteProfileInt(s_section, "Top", pos.rcNormal.top)
           && profile.WriteProfileInt(s_section, "Bottom", pos.rcNormal.bottom)
           && profile.WriteProfileInt(s_section, "State", static_cast<int>(pos.uShowCmd))
           && profile.WriteProfileInt(s_section, "(check)", kCheckDone);
}

bool Header::RestoreWindowPosition(const std::string& s_section, bool b_keepShowState, IZelProfile& profile)
{
    ZelSizingPosition pos;
    if (!IsValid() || !Port.GetPlacement(hWnd, pos))
        return false;
    // Only a store that reached its last write is restored. A value missing from the section keeps
    // the window's present one.
    if (profile.GetProfileInt(s_section, "(check)", 0) != kCheckDone)
        return false;
    pos.rcNormal.left = profile.GetProfileInt(s_section, "Left", pos.rcNormal.left);
    pos.rcNormal.right = profile.GetProfileInt(s_section, "Right", pos.rcNormal.right);
    pos.rcNormal.top = profile.GetProfileInt(s_section, "Top", pos.rcNormal.top);
    pos.rcNormal.bottom = profile.GetProfileInt(s_section, "Bottom", pos.rcNormal.bottom);
    pos.uShowCmd = static_cast<DWORD>(profile.GetProfileInt(s_section, "State", static_cast<int>(pos.uShowCmd)));
    if (!b_keepShowState)
        pos.uShowCmd = 0;
    return Port.SetPlacement(hWnd, pos);
}
