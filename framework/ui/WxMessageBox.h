// The message-box port over the desktop's message box, as wx's message
// dialog makes it; the program installs it at start-up. The box for each
// set of buttons is made once and shown again for every message.
#pragma once

#include "framework/MessageBox.h"

class WxMessageBoxPort : public IMessageBoxPort {
public:
    int Show(const std::string& s_text, const std::string& s_caption, std::uint32_t u_style) override;
    int ShowUtf8(const std::string& s_utf8, const std::string& s_caption, std::uint32_t u_style) override;
};
