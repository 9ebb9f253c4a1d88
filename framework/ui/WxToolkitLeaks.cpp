#include "framework/ui/WxToolkitLeaks.h"

#include <wx/module.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace {

bool g_bLeakMendsInstalled = false;

// ---- A window's showings ----

guint g_uDestroy = 0;

// Runs for every widget's "hide", after a window has been hidden and at the
// start of its destruction (which hides it first).
gboolean OnHide(GSignalInvocationHint*, guint n_values, const GValue* p_values, gpointer)
{
    if (n_values == 0 || !G_VALUE_HOLDS_OBJECT(&p_values[0]))
        return TRUE;
    GObject* p_object = static_cast<GObject*>(g_value_get_object(&p_values[0]));
    if (p_object == nullptr || !GTK_IS_WINDOW(p_object) || gtk_widget_get_parent(GTK_WIDGET(p_object)) != nullptr)
        return TRUE;
    // The accessibility layer's handlers are the ones whose data is its
    // root object, which lists the top-level windows; the toolkit makes
    // that object as it starts, so asking for it makes nothing new.
    if (AtkObject* p_root = atk_get_root())
        g_signal_handlers_disconnect_matched(p_object, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
                                             g_uDestroy, 0, nullptr, nullptr, p_root);
    return TRUE;
}

// ---- A completion's checks ----
//
// The check is an idle source of high priority whose callback is a closure
// on the field's completion object, attached while the field's own handler
// of the inserted text runs. Sources are numbered in the order they are
// attached, so just after that handler it is among the last few numbers.

// How the main loop calls a source's callback when the callback is a
// closure: the same for every such source, read off one made for the
// purpose.
GSourceCallbackFuncs* g_pClosureCalls = nullptr;
const char* const kWatchedKey = "rvx-completion-checks-followed";
// The checks followed, each with a reference of ours.
std::vector<GSource*> g_Checks;
guint g_uSweep = 0;

gboolean SweepChecks(gpointer)
{
    const auto it_done = std::remove_if(g_Checks.begin(), g_Checks.end(), [](GSource* p_source) {
        if (!g_source_is_destroyed(p_source))
            return false;
        // Ours and, where the toolkit dropped its pointer but kept its
        // reference, the toolkit's: nothing else can reach it now.
        if (g_atomic_int_get(reinterpret_cast<gint*>(&p_source->ref_count)) == 2)
            g_source_unref(p_source);
        g_source_unref(p_source);
        return true;
    });
    g_Checks.erase(it_done, g_Checks.end());
    if (!g_Checks.empty())
        return G_SOURCE_CONTINUE;
    g_uSweep = 0;
    return G_SOURCE_REMOVE;
}

// The number the next source attached to the main context will get.
guint NextSourceId()
{
    GSource* p_probe = g_idle_source_new();
    const guint u_id = g_source_attach(p_probe, nullptr);
    g_source_destroy(p_probe);
    g_source_unref(p_probe);
    return u_id;
}

void AfterInsertText(GtkEditable* p_editable, gchar*, gint, gpointer, gpointer)
{
    GtkEntryCompletion* p_completion = gtk_entry_get_completion(GTK_ENTRY(p_editable));
    if (p_completion == nullptr || g_pClosureCalls == nullptr)
        return;
    const guint u_next = NextSourceId();
    for (guint u_id = u_next - 1; u_id > 0 && u_next - u_id <= 16; --u_id) {
        GSource* p_source = g_main_context_find_source_by_id(nullptr, u_id);
        if (p_source == nullptr || p_source->source_funcs != &g_idle_funcs || p_source->callback_funcs != g_pClosureCalls
            || g_source_get_priority(p_source) != G_PRIORITY_HIGH)
            continue;
        const auto* p_closure = static_cast<const GClosure*>(p_source->callback_data);
        if (p_closure == nullptr || p_closure->data != p_completion)
            continue;
        if (std::find(g_Checks.begin(), g_Checks.end(), p_source) == g_Checks.end()) {
            g_Checks.push_back(g_source_ref(p_source));
            // After the check has run: it runs before anything of lower
            // priority.
            if (g_uSweep == 0)
                g_uSweep = g_timeout_add_full(G_PRIORITY_LOW, 200, SweepChecks, nullptr, nullptr);
        }
        break;
    }
}

// Runs for every text inserted into an editable, before its handlers.
gboolean OnInsertText(GSignalInvocationHint*, guint n_values, const GValue* p_values, gpointer)
{
    if (n_values == 0 || !G_VALUE_HOLDS_OBJECT(&p_values[0]))
        return TRUE;
    GObject* p_object = static_cast<GObject*>(g_value_get_object(&p_values[0]));
    if (p_object == nullptr || !GTK_IS_ENTRY(p_object) || g_object_get_data(p_object, kWatchedKey) != nullptr)
        return TRUE;
    GtkEntryCompletion* p_completion = gtk_entry_get_completion(GTK_ENTRY(p_object));
    if (p_completion == nullptr || !gtk_entry_completion_get_inline_completion(p_completion))
        return TRUE;
    g_object_set_data(p_object, kWatchedKey, GINT_TO_POINTER(1));
    g_signal_connect_after(p_object, "insert-text", G_CALLBACK(AfterInsertText), nullptr);
    return TRUE;
}

gboolean NoCall(gpointer)
{
    return G_SOURCE_REMOVE;
}

} // namespace

void WxStopToolkitLeaks()
{
    if (g_bLeakMendsInstalled)
        return;
    g_bLeakMendsInstalled = true;
    g_uDestroy = g_signal_lookup("destroy", GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(g_signal_lookup("hide", GTK_TYPE_WIDGET), 0, OnHide, nullptr, nullptr);

    GSource* p_probe = g_idle_source_new();
    g_source_set_closure(p_probe, g_cclosure_new(G_CALLBACK(NoCall), nullptr, nullptr));
    g_pClosureCalls = p_probe->callback_funcs;
    g_source_unref(p_probe);
    // The signal belongs to an interface, known once the interface is.
    g_type_default_interface_ref(GTK_TYPE_EDITABLE);
    g_signal_add_emission_hook(g_signal_lookup("insert-text", GTK_TYPE_EDITABLE), 0, OnInsertText, nullptr, nullptr);
}

#else

// Elsewhere the toolkit keeps nothing of these.
void WxStopToolkitLeaks() {}

#endif

namespace {

class WxToolkitLeaksModule : public wxModule {
public:
    bool OnInit() override
    {
        WxStopToolkitLeaks();
        return true;
    }
    void OnExit() override {}

private:
    wxDECLARE_DYNAMIC_CLASS(WxToolkitLeaksModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(WxToolkitLeaksModule, wxModule);

} // namespace
