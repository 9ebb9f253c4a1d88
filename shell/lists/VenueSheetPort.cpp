/*
 * Holds the process-wide venue sheet port, falling back to a built-in port that cancels every
 * request, and plays scripted runs for tests by recording each opening and taking steps in order.
 */
#include "shell/lists/VenueSheetPort.h"

namespace {

class NoVenueSheet : public IVenueSheetPort {
public:
    int Run(VenueSheetRequest&) override { return VSR_CANCEL; }
};

NoVenueSheet g_noVenueSheet;
IVenueSheetPort* g_pVenueSheet = &g_noVenueSheet;

} // namespace

IVenueSheetPort& GetVenueSheetPort() { return *g_pVenueSheet; }

IVenueSheetPort* SetVenueSheetPort(IVenueSheetPort* p_port)
{
    IVenueSheetPort* p_old = g_pVenueSheet;
    // A null port puts the cancelling port back, so GetVenueSheetPort never dereferences null.
    g_pVenueSheet = p_port != nullptr ? p_port : &g_noVenueSheet;
    return p_old;
}

// Restoring is correct only if scripted sheets are destroyed in the reverse order of their
// construction.
ScriptedVenueSheet::ScriptedVenueSheet() : pPrevious(SetVenueSheetPort(this)) {}

ScriptedVenueSheet::~ScriptedVenueSheet() { SetVenueSheetPort(pPrevious); }

int ScriptedVenueSheet::Run(VenueSheetRequest& request)
{
    vOpened.push_back({request.Working, request.sCaption, request.iPage, request.iItem, request.nItems});
    // iNext is never reset, so steps carry over across runs: the second run starts where the first
    // run stopped.
    while (iNext < vSteps.size()) {
        const int i_code = vSteps[iNext++](request);
        const bool b_checked = i_code == VSR_OK || i_code == VSR_APPLY || i_code == VSR_NEXT || i_code == VSR_PREVIOUS;
        // A refused check counts in nRefused and moves on to the next step within the same run.
        if (b_checked && request.fAccept && !request.fAccept(request.Working)) {
            ++nRefused;
            continue;
        }
        return i_code;
    }
    return VSR_CANCEL;
}
