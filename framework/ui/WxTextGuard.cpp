#include "framework/ui/WxTextGuard.h"
#include "framework/MessageBox.h"
#include "framework/ui/WxText.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/textentry.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace {

// The key under which a guard hangs on its native object (the entry, or
// the text buffer of a box of many lines), for the object's life.
constexpr char kGuardKey[] = "rotavex-text-guard";

class BoxGuard : public std::enable_shared_from_this<BoxGuard> {
public:
    BoxGuard(wxWindow& window, wxTextEntry& box) : pWindow(&window), pBox(&box) {}

    wxtextguard::Rules Rules;

    bool IsRefusing() const { return bRefusing; }

    // Whether the text may go in at l_at (characters from the start).
    bool TakesInsert(const char* p_utf8, int n_bytes, long l_at)
    {
        if (bGivingBack || !IsLive())
            return true;
        ActionBegins();
        if (IsTelling())
            return false;
        const size_t n_len = n_bytes < 0 ? std::strlen(p_utf8) : static_cast<size_t>(n_bytes);
        const wxString s_text = wxString::FromUTF8(p_utf8, n_len);
        if (Rules.fTakes) {
            for (const wxUniChar c : s_text) {
                if (!Rules.fTakes(c)) {
                    Refuse(l_at, std::string());
                    return false;
                }
            }
        }
        if (Rules.bKeepableOnly) {
            std::string s_bad;
            if (!FromWx(s_text, &s_bad).has_value()) {
                Refuse(l_at, s_bad.empty() ? std::string("an unknown character") : s_bad);
                return false;
            }
        }
        // The text the action brings is in: what comes next is another
        // action (the program may set a box's text several times in one
        // go).
        bInAction = false;
        return true;
    }
    // Whether text may be taken away.
    bool TakesDelete()
    {
        if (bGivingBack || !IsLive())
            return true;
        ActionBegins();
        return !IsTelling();
    }

private:
    bool IsLive() const { return pWindow.get() != nullptr; }
    // Until its message is answered, a refusal of a character the file
    // cannot keep takes every other change with it: the rest of a burst of
    // typing follows the refused character. (A number box's refusal, told
    // by the bell, takes what comes next as it comes.)
    bool IsTelling() const { return bRefusing && !sBad.empty(); }

    // The changes of one action (a key, a paste, a drop, one change the
    // program makes) come in one go, before the toolkit handles its next
    // event: a key typed over a selection takes the selection away and
    // then inserts, a paste of many lines inserts first and takes the
    // selection away after. Neither kind of box tells where its actions
    // end alike, so an action ends with the text it brings, or else when
    // the toolkit is back in its loop, ahead of anything else it then
    // does.
    void ActionBegins()
    {
        if (bInAction)
            return;
        bInAction = true;
        sActionStart = pBox->GetValue();
        g_idle_add_full(G_PRIORITY_HIGH, &BoxGuard::ActionOver, new std::shared_ptr<BoxGuard>(shared_from_this()),
                        [](gpointer p_data) { delete static_cast<std::shared_ptr<BoxGuard>*>(p_data); });
    }
    static gboolean ActionOver(gpointer p_data)
    {
        (*static_cast<std::shared_ptr<BoxGuard>*>(p_data))->bInAction = false;
        return G_SOURCE_REMOVE;
    }

    // s_bad empty: a number box's refusal, told by the bell alone.
    void Refuse(long l_at, const std::string& s_bad)
    {
        if (s_bad.empty())
            wxBell();
        // A number box refusing again before the first refusal is over: the
        // first one gives the text back.
        if (bRefusing)
            return;
        bRefusing = true;
        sGiveBack = sActionStart;
        sRefusedAt = pBox->GetValue();
        lCaret = l_at;
        sBad = s_bad;
        // The rest once the toolkit's handling of the change is over: the
        // box is the toolkit's no more then, and the message may take the
        // keyboard and run a loop of its own.
        wxTheApp->CallAfter([p_self = shared_from_this()] { p_self->AfterRefusal(); });
    }

    void AfterRefusal()
    {
        wxWindow* p_window = pWindow.get();
        if (p_window == nullptr)
            return;
        // Text the program gave the box since stays as it is.
        if (pBox->GetValue() == sRefusedAt) {
            GiveBack();
            PlaceCaret();
        }
        if (!sBad.empty()) {
            TellUnkeepableCharacter(sBad);
            if (!pWindow || p_window->IsBeingDeleted() || !p_window->IsShownOnScreen() || !p_window->IsEnabled()) {
                bRefusing = false;
                return;
            }
            // The message took the keyboard. A box of one line selects its
            // whole text as it takes the keyboard back; what was typed
            // stays, and the caret goes back where it was.
            p_window->SetFocus();
            if (pBox->GetValue() == sGiveBack)
                PlaceCaret();
        }
        bRefusing = false;
    }

    // The text as the action found it: what it took away before its text
    // was refused goes back, the rest of the text as it is. The box tells
    // the change, as for any other.
    void GiveBack()
    {
        const wxString s_now = pBox->GetValue();
        if (s_now == sGiveBack)
            return;
        const size_t n_was = sGiveBack.length();
        const size_t n_now = s_now.length();
        size_t n_prefix = 0;
        while (n_prefix < n_was && n_prefix < n_now && sGiveBack[n_prefix] == s_now[n_prefix])
            ++n_prefix;
        size_t n_suffix = 0;
        while (n_suffix < n_was - n_prefix && n_suffix < n_now - n_prefix
               && sGiveBack[n_was - 1 - n_suffix] == s_now[n_now - 1 - n_suffix])
            ++n_suffix;
        bGivingBack = true;
        pBox->Replace(static_cast<long>(n_prefix), static_cast<long>(n_now - n_suffix),
                      sGiveBack.Mid(n_prefix, n_was - n_suffix - n_prefix));
        bGivingBack = false;
    }

    void PlaceCaret() { pBox->SetInsertionPoint(std::clamp(lCaret, 0L, pBox->GetLastPosition())); }

    wxWeakRef<wxWindow> pWindow;
    wxTextEntry* pBox;

    // The action at hand, and the text as it began, which a refusal gives
    // back.
    bool bInAction = false;
    wxString sActionStart;

    // A refusal under way: the text it gives back, the text as the refusal
    // left it, the caret's place (where the refused text would have gone),
    // the character to tell.
    bool bRefusing = false;
    wxString sGiveBack;
    wxString sRefusedAt;
    long lCaret = 0;
    std::string sBad;

    // Set while the guard gives the text back itself.
    bool bGivingBack = false;
};

using GuardRef = std::shared_ptr<BoxGuard>;

BoxGuard& Of(gpointer p_data) { return **static_cast<GuardRef*>(p_data); }

// The toolkit's handlers. Each runs before the toolkit's own handling of
// the change (connected handlers come before the class's), and a change
// stopped there never happens.

void OnEntryInsert(GtkEditable* p_editable, gchar* p_text, gint n_bytes, gint* p_position, gpointer p_data)
{
    if (!Of(p_data).TakesInsert(p_text, n_bytes, p_position != nullptr ? *p_position : 0))
        g_signal_stop_emission_by_name(p_editable, "insert-text");
}

void OnEntryDelete(GtkEditable* p_editable, gint, gint, gpointer p_data)
{
    if (!Of(p_data).TakesDelete())
        g_signal_stop_emission_by_name(p_editable, "delete-text");
}

void OnBufferInsert(GtkTextBuffer* p_buffer, GtkTextIter* p_location, gchar* p_text, gint n_bytes, gpointer p_data)
{
    if (!Of(p_data).TakesInsert(p_text, n_bytes, gtk_text_iter_get_offset(p_location)))
        g_signal_stop_emission_by_name(p_buffer, "insert-text");
}

void OnBufferDelete(GtkTextBuffer* p_buffer, GtkTextIter*, GtkTextIter*, gpointer p_data)
{
    if (!Of(p_data).TakesDelete())
        g_signal_stop_emission_by_name(p_buffer, "delete-range");
}

void FreeGuardRef(gpointer p_data) { delete static_cast<GuardRef*>(p_data); }

// The native object whose changes the box's text goes through: a one-line
// box's entry (also a combo box's and a spin box's), or the text buffer
// of a box of many lines; null for a box the toolkit has not made.
GObject* TextObjectOf(wxWindow& window)
{
    auto* p_widget = static_cast<GtkWidget*>(window.GetHandle());
    if (p_widget == nullptr)
        return nullptr;
    if (GTK_IS_SCROLLED_WINDOW(p_widget) || GTK_IS_COMBO_BOX(p_widget))
        p_widget = gtk_bin_get_child(GTK_BIN(p_widget));
    if (p_widget != nullptr && GTK_IS_TEXT_VIEW(p_widget))
        return G_OBJECT(gtk_text_view_get_buffer(GTK_TEXT_VIEW(p_widget)));
    if (p_widget != nullptr && GTK_IS_ENTRY(p_widget))
        return G_OBJECT(p_widget);
    return nullptr;
}

BoxGuard* FindGuard(wxWindow& window)
{
    GObject* p_object = TextObjectOf(window);
    auto* p_ref = p_object != nullptr ? static_cast<GuardRef*>(g_object_get_data(p_object, kGuardKey)) : nullptr;
    return p_ref != nullptr ? p_ref->get() : nullptr;
}

} // namespace

namespace wxtextguard {

void Guard(wxWindow& window, wxTextEntry& box, const Rules& rules)
{
    GObject* p_object = TextObjectOf(window);
    if (p_object == nullptr)
        return;
    BoxGuard* p_guard = FindGuard(window);
    if (p_guard == nullptr) {
        // The object keeps the guard; its handlers are gone before it
        // lets go of it.
        auto* p_ref = new GuardRef(std::make_shared<BoxGuard>(window, box));
        g_object_set_data_full(p_object, kGuardKey, p_ref, FreeGuardRef);
        p_guard = p_ref->get();
        if (GTK_IS_TEXT_BUFFER(p_object)) {
            g_signal_connect(p_object, "insert-text", G_CALLBACK(OnBufferInsert), p_ref);
            g_signal_connect(p_object, "delete-range", G_CALLBACK(OnBufferDelete), p_ref);
        } else {
            g_signal_connect(p_object, "insert-text", G_CALLBACK(OnEntryInsert), p_ref);
            g_signal_connect(p_object, "delete-text", G_CALLBACK(OnEntryDelete), p_ref);
        }
    }
    if (rules.fTakes)
        p_guard->Rules.fTakes = rules.fTakes;
    if (rules.bKeepableOnly)
        p_guard->Rules.bKeepableOnly = true;
}

bool IsRefusing(const wxWindow& window)
{
    const BoxGuard* p_guard = FindGuard(const_cast<wxWindow&>(window));
    return p_guard != nullptr && p_guard->IsRefusing();
}

} // namespace wxtextguard
