/*
 * Routes file-dialog requests through a replaceable port and applies option clicks to a request.
 * The default port, CancelledDialogs, answers every request as cancelled; SetFileDialogPort swaps
 * ports and returns the previous one, which ScriptedFileDialogs uses to install itself for its
 * lifetime and answer from a queue.
 */
#include "framework/FileDialog.h"

namespace {

class CancelledDialogs : public IFileDialogPort {
public:
    BOOL Ask(FileDialogRequest&) override { return FALSE; }
};

CancelledDialogs g_cancelled;
IFileDialogPort* g_pFileDialogPort = &g_cancelled;

} // namespace

FileDialogOption* FileDialogRequest::FindOption(int i_id)
{
    for (FileDialogOption& option : vOptions) {
        if (option.iId == i_id)
            return &option;
    }
    return nullptr;
}

void FileDialogRequest::Click(int i_id)
{
    FileDialogOption* p_option = FindOption(i_id);
    if (p_option == nullptr || !p_option->bEnabled || !p_option->bVisible)
        return;
    if (p_option->eKind == FileDialogOption::e_check) {
        p_option->bValue = p_option->bValue ? FALSE : TRUE;
    } else {
        // The radios that stand next to it form its group.
        const std::size_t u_at = static_cast<std::size_t>(p_option - vOptions.data());
        // A radio's group is the unbroken run of radios around it; any other kind splits groups.
        // With radio, radio, check, radio, clicking the second sets the first two to FALSE, TRUE
        // and leaves the last untouched.
        std::size_t u_first = u_at;
        while (u_first > 0 && vOptions[u_first - 1].eKind == FileDialogOption::e_radio)
            --u_first;
        for (std::size_t u = u_first; u < vOptions.size() && vOptions[u].eKind == FileDialogOption::e_radio; ++u)
            vOptions[u].bValue = u == u_at ? TRUE : FALSE;
    }
    // Runs after the values change, so the callback sees the new state.
    if (fOnClick)
        fOnClick(*this, i_id);
}

IFileDialogPort& GetFileDialogPort() { return *g_pFileDialogPort; }

IFileDialogPort* SetFileDialogPort(IFileDialogPort* p_port)
{
    IFileDialogPort* p_old = g_pFileDialogPort;
    // Null restores the cancelling default, so GetFileDialogPort never dereferences null.
    g_pFileDialogPort = p_port ? p_port : &g_cancelled;
    return p_old;
}

ScriptedFileDialogs::ScriptedFileDialogs() : pPrevious(SetFileDialogPort(this)) {}
ScriptedFileDialogs::~ScriptedFileDialogs() { SetFileDialogPort(pPrevious); }

void ScriptedFileDialogs::AnswerPath(const std::string& s_path)
{
    AnswerWith([s_path](FileDialogRequest& request) {
        request.sPath = s_path;
        return TRUE;
    });
}

void ScriptedFileDialogs::AnswerCancel()
{
    AnswerWith([](FileDialogRequest&) { return FALSE; });
}

BOOL ScriptedFileDialogs::Ask(FileDialogRequest& request)
{
    // The copy is taken before the answer runs, so it holds the request as asked; an empty queue
    // answers as a cancel.
    vRequests.push_back(request);
    if (qAnswers.empty())
        return FALSE;
    const Answer f_answer = std::move(qAnswers.front());
    qAnswers.pop_front();
    return f_answer(request);
}
