/*
 * Every box goes through one global port pointer. It starts at a port that writes to standard
 * error, and SetMessageBoxPort swaps it. The free helpers add the stored caption and call
 * whichever port is installed. Code page 1252 and UTF-8 texts meet by conversion: the
 * standard-error port turns 1252 into UTF-8, while the base ShowUtf8 turns UTF-8 into 1252 with
 * "?" for each character it cannot hold. DefaultAnswer turns a style into the answer given when
 * nobody chooses. ScriptedMessageBox installs itself when built and puts back the port it replaced
 * when destroyed, so scripted boxes nest in stack order.
 */
#include "framework/MessageBox.h"
#include "framework/Encoding.h"

#include <cstdio>
#include <utility>

namespace {

class StderrMessageBox : public IMessageBoxPort {
public:
    int Show(const std::string& s_text, const std::string& s_caption, std::uint32_t u_style) override
    {
        return ShowUtf8(Cp1252ToUtf8(s_text), Cp1252ToUtf8(s_caption), u_style);
    }
    int ShowUtf8(const std::string& s_utf8, const std::string& s_caption, std::uint32_t u_style) override
    {
        // The caption and text go to standard error and the answer is computed at once, so a box
        // never waits for input.
        std::fprintf(stderr, "%s: %s\n", s_caption.c_str(), s_utf8.c_str());
        return DefaultAnswer(u_style);
    }
};

StderrMessageBox g_stderrBox;
IMessageBoxPort* g_pMessageBoxPort = &g_stderrBox;

// A function-local static is built on its first call, so the caption exists even when a box is
// shown during another object's static initialisation.
std::string& Caption()
{
    static std::string s_caption = "Rotavex";
    return s_caption;
}

} // namespace

int IMessageBoxPort::ShowUtf8(const std::string& s_utf8, const std::string& s_caption, std::uint32_t u_style)
{
    return Show(Utf8ToCp1252Shown(s_utf8), s_caption, u_style);
}

IMessageBoxPort& GetMessageBoxPort() { return *g_pMessageBoxPort; }

IMessageBoxPort* SetMessageBoxPort(IMessageBoxPort* p_port)
{
    IMessageBoxPort* p_old = g_pMessageBoxPort;
    // Null puts the standard-error port back, so the pointer is never null and GetMessageBoxPort
    // can dereference it without a check.
    g_pMessageBoxPort = p_port ? p_port : &g_stderrBox;
    return p_old;
}

void SetMessageBoxCaption(const std::string& s_caption) { Caption() = s_caption; }
const std::string& GetMessageBoxCaption() { return Caption(); }

int FrameworkMessageBox(const std::string& s_text, std::uint32_t u_style)
{
    return GetMessageBoxPort().Show(s_text, Caption(), u_style);
}

int FrameworkMessageBoxUtf8(const std::string& s_utf8, std::uint32_t u_style)
{
    return GetMessageBoxPort().ShowUtf8(s_utf8, Caption(), u_style);
}

std::string UnkeepableCharacterText(const std::string& s_bad)
{
    return "The text holds " + DescribeCharacter(s_bad)
         + ", which an event file cannot keep. Please type another character in its place.";
}

int TellUnkeepableCharacter(const std::string& s_bad)
{
    return FrameworkMessageBoxUtf8(UnkeepableCharacterText(s_bad), MB_OK | MB_ICONEXCLAMATION);
}

int DefaultAnswer(std::uint32_t u_style)
{
    // Rows follow the MB_ button-set values 0 to 5, and columns are the first, second and third
    // button. A set with fewer than three buttons repeats its last button, so a default index of 0
    // to 2 always finds an answer.
    static const int a_buttons[][3] = {
        {IDOK, IDOK, IDOK},
        {IDOK, IDCANCEL, IDCANCEL},
        {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO, IDNO},
        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    // Example: MB_YESNOCANCEL | MB_DEFBUTTON2 is 0x103, which gives type 3 and default 1, so the
    // answer is IDNO. A default index above 2 falls back to the first button, and an unknown
    // button set answers IDOK.
    const std::uint32_t u_type = u_style & MB_TYPEMASK;
    const std::uint32_t u_def = (u_style & MB_DEFMASK) >> 8;
    if (u_type > MB_RETRYCANCEL)
        return IDOK;
    return a_buttons[u_type][u_def > 2 ? 0 : u_def];
}

// The port it replaces is kept, so the destructor can reinstall that one rather than the
// standard-error port.
ScriptedMessageBox::ScriptedMessageBox() : pPrevious(SetMessageBoxPort(this)) {}

ScriptedMessageBox::~ScriptedMessageBox() { SetMessageBoxPort(pPrevious); }

int ScriptedMessageBox::Show(const std::string& s_text, const std::string& s_caption, std::uint32_t u_style)
{
    // Both forms of the text are kept, so a test can check the code page text or the UTF-8 text.
    return Record({s_text, s_caption, u_style, Cp1252ToUtf8(s_text)});
}

int ScriptedMessageBox::ShowUtf8(const std::string& s_utf8, const std::string& s_caption, std::uint32_t u_style)
{
    return Record({Utf8ToCp1252Shown(s_utf8), s_caption, u_style, s_utf8});
}

int ScriptedMessageBox::Record(Shown shown)
{
    const std::uint32_t u_style = shown.uStyle;
    vShown.push_back(std::move(shown));
    // Every box is recorded whether or not an answer is queued. Queued answers are used in the
    // order given, and once they run out each box gets its default button.
    if (qAnswers.empty())
        return DefaultAnswer(u_style);
    const int i = qAnswers.front();
    qAnswers.pop_front();
    return i;
}
