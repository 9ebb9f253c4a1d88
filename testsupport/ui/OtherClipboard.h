// The clipboard and the primary selection held by another program, for
// display tests of pasting: a process of its own (a child of the test,
// clipboard-owner-program.py beside this file, as a text editor the user
// copied from is) owns the selection, and a paste in the program reads the
// text from it through the X server, as a paste from any other program
// comes: later, once the other process has answered.
//
// Hold() returns once the X server has the other program as the owner;
// the program tells when it is read (Served), so that a test can wait for
// the paste to have happened rather than for a time.
//
// Needs the system's python3 with the toolkit's bindings (python3-gi,
// gir1.2-gtk-3.0, as ui/DragSource.h) and ROTAVEX_CLIPBOARD_PROGRAM, the
// script's path, defined for the test (its CMake entry).
#pragma once

#include "testsupport/ui/WxLoopDriving.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/stream.h>
#include <wx/utils.h>

class OtherClipboard {
public:
    enum class Which { eClipboard, ePrimary };

    OtherClipboard()
    {
        pProgram = new Program;
        // The system's own interpreter, for which the toolkit's bindings
        // are installed (an interpreter of the user's own may come first
        // in the path).
        const char* p_python = wxFileExists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        const char* a_argv[] = {p_python, ROTAVEX_CLIPBOARD_PROGRAM, nullptr};
        pProgram->lPid = wxExecute(a_argv, wxEXEC_ASYNC, pProgram);
        EXPECT_GT(pProgram->lPid, 0) << "the clipboard's program starts";
    }
    ~OtherClipboard()
    {
        if (pProgram->lPid <= 0) {
            pProgram->Detach();
            return;
        }
        // Its input closed, the program ends; one that does not is ended.
        pProgram->CloseOutput();
        if (!Wait([this] { return pProgram->bEnded; }, 5000)) {
            wxProcess::Kill(int(pProgram->lPid), wxSIGKILL);
            Wait([this] { return pProgram->bEnded; }, 5000);
        }
        if (pProgram->bEnded)
            delete pProgram;
        else
            pProgram->Detach();
    }
    OtherClipboard(const OtherClipboard&) = delete;
    OtherClipboard& operator=(const OtherClipboard&) = delete;

    // The other program holds the selection with the text (UTF-8), as once
    // the user copied (or selected) it there.
    void Hold(Which e_which, const std::string& s_utf8)
    {
        std::string s_text = s_utf8;
        std::replace(s_text.begin(), s_text.end(), '\n', '\x1e');
        const std::string s_name = Name(e_which);
        const std::string s_line = s_name + "\t" + s_text + "\n";
        ASSERT_NE(pProgram->GetOutputStream(), nullptr);
        pProgram->GetOutputStream()->Write(s_line.data(), s_line.size());
        ASSERT_TRUE(WaitForLine("held " + s_name)) << "the other program holds the " << s_name << "; it said: "
                                                   << Said();
    }
    // How many times a program read the selection from it so far.
    int Served(Which e_which)
    {
        ReadLines();
        return static_cast<int>(std::count(vSaid.begin(), vSaid.end(), "served " + Name(e_which)));
    }
    // Waits, handling this process's events, until the selection has been
    // read more than n_before times.
    bool WaitServed(Which e_which, int n_before, int i_ms = 20000)
    {
        return Wait([&] { return Served(e_which) > n_before; }, i_ms);
    }

private:
    struct Program : wxProcess {
        Program() : wxProcess(wxPROCESS_REDIRECT) {}
        void OnTerminate(int, int) override { bEnded = true; }
        long lPid = 0;
        bool bEnded = false;
    };

    static std::string Name(Which e_which) { return e_which == Which::eClipboard ? "clipboard" : "primary"; }

    static bool Wait(const std::function<bool()>& f_holds, int i_ms)
    {
        const auto t_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(i_ms);
        while (!f_holds()) {
            if (std::chrono::steady_clock::now() > t_end)
                return false;
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void ReadLines()
    {
        wxInputStream* p_in = pProgram->GetInputStream();
        while (p_in != nullptr && pProgram->IsInputAvailable()) {
            const int c = p_in->GetC();
            if (p_in->LastRead() == 0)
                break;
            if (c == '\n') {
                vSaid.push_back(sPartial);
                sPartial.clear();
            } else {
                sPartial += char(c);
            }
        }
    }
    bool WaitForLine(const std::string& s_line)
    {
        const std::size_t n_from = vSaid.size();
        return Wait(
            [&] {
                ReadLines();
                return std::find(vSaid.begin() + static_cast<long>(n_from), vSaid.end(), s_line) != vSaid.end();
            },
            30000);
    }
    std::string Said()
    {
        std::string s_all;
        for (const std::string& s : vSaid)
            s_all += s + "; ";
        wxInputStream* p_err = pProgram->GetErrorStream();
        while (p_err != nullptr && pProgram->IsErrorAvailable()) {
            const int c = p_err->GetC();
            if (p_err->LastRead() == 0)
                break;
            s_all += char(c);
        }
        return s_all;
    }

    Program* pProgram = nullptr;
    std::vector<std::string> vSaid;
    std::string sPartial;
};
