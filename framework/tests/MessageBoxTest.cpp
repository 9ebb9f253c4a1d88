#include "framework/Desktop.h"
#include "framework/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, DefaultAnswerIsTheDefaultButton)
{
    EXPECT_EQ(DefaultAnswer(MB_OK), IDOK);
    EXPECT_EQ(DefaultAnswer(MB_YESNO), IDYES);
    // MB_DEFBUTTON2 picks the style's second button, so YESNO answers IDNO and ABORTRETRYIGNORE
    // answers IDRETRY.
    EXPECT_EQ(DefaultAnswer(MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(DefaultAnswer(MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    // The icon bits sit beside the button bits and do not change which button is the default.
    EXPECT_EQ(DefaultAnswer(MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(DefaultAnswer(MB_ABORTRETRYIGNORE | MB_DEFBUTTON2), IDRETRY);
}

TEST(MessageBox, ScriptedBoxRecordsAndAnswers)
{
    ScriptedMessageBox boxes;
    boxes.Answer(IDNO);
    EXPECT_EQ(FrameworkMessageBox("First?", MB_YESNO), IDNO);
    // Only one answer was queued, so this box gets its style's default button, IDYES.
    EXPECT_EQ(FrameworkMessageBox("Second?", MB_YESNO), IDYES);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].sText, "First?");
    EXPECT_EQ(boxes.Boxes()[0].sCaption, GetMessageBoxCaption());
    EXPECT_EQ(boxes.Boxes()[1].uStyle, MB_YESNO);
}

TEST(MessageBox, ScriptedBoxesNest)
{
    ScriptedMessageBox outer;
    {
        ScriptedMessageBox inner;
        // Only the innermost recorder sees this box, so the outer count below holds just the box
        // shown after the inner one is gone.
        FrameworkMessageBox("inner");
        EXPECT_EQ(inner.Boxes().size(), 1u);
    }
    FrameworkMessageBox("outer");
    EXPECT_EQ(outer.Boxes().size(), 1u);
}

// A box with a character code page 1252 cannot hold: a port that shows
// UTF-8 gets it as it is; one that shows code page 1252 only gets "?" in
// its place.
TEST(MessageBox, AUtf8BoxReachesEachPortInTheFormItShows)
{
    ScriptedMessageBox boxes;
    // No answer is queued, so the box returns MB_OKCANCEL's default, IDOK.
    EXPECT_EQ(FrameworkMessageBoxUtf8("Caf\xC3\xA9 \xD0\xA1", MB_OKCANCEL), IDOK);
    FrameworkMessageBox("Caf\xE9");
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].sUtf8, "Caf\xC3\xA9 \xD0\xA1");
    EXPECT_EQ(boxes.Boxes()[0].sText, "Caf\xE9 ?");
    EXPECT_EQ(boxes.Boxes()[0].uStyle, MB_OKCANCEL);
    // A code-page box gets a UTF-8 form as well, so every recorded box has both forms.
    EXPECT_EQ(boxes.Boxes()[1].sUtf8, "Caf\xC3\xA9");

    class CodePageOnly : public IMessageBoxPort {
    public:
        int Show(const std::string& s_text, const std::string&, std::uint32_t) override
        {
            sShown = s_text;
            return IDNO;
        }
        std::string sShown;
    } code_page;
    // The port in place before is kept and restored, so no later test calls this local object.
    IMessageBoxPort* p_before = SetMessageBoxPort(&code_page);
    EXPECT_EQ(TellUnkeepableCharacter("\xD0\xA1"), IDNO);
    SetMessageBoxPort(p_before);
    EXPECT_EQ(code_page.sShown, "The text holds the character \"?\" (U+0421), which an event file cannot keep. "
                                "Please type another character in its place.");
}

TEST(Desktop, RecordingDesktopTakesTheTargets)
{
    RecordingDesktop desktop;
    EXPECT_TRUE(GetDesktopPort().Open("mailto:a@b"));
    ASSERT_EQ(desktop.Opened().size(), 1u);
    EXPECT_EQ(desktop.Opened()[0], "mailto:a@b");
}

TEST(Desktop, SpawnReportsAMissingProgram)
{
    // A name found on no search path must give false here, not a detached child that fails unseen.
    EXPECT_FALSE(SpawnDetached("rvx-no-such-program-here", {}));
    EXPECT_TRUE(SpawnDetached("true", {"x"}));
}

} // namespace
