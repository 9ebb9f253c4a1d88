// Conversion between the model's text (code page 1252 bytes, the event
// file's character set) and UTF-8 (the desktop's). Every edge where text
// leaves or enters the model converts here.
#pragma once

#include <optional>
#include <string>

std::string Cp1252ToUtf8(const std::string& s_cp1252);
// The same text as UTF-16 code units (every character of the code page is
// one unit; the holes keep their C1 control, as above).
std::u16string Cp1252ToUtf16(const std::string& s_cp1252);

// The text in code page 1252, or nothing when it holds a character the code
// page cannot hold (or is not valid UTF-8); s_bad then receives that
// character as UTF-8 text (or a description), for a message naming it.
std::optional<std::string> Utf8ToCp1252(const std::string& s_utf8, std::string* s_bad = nullptr);

// For a window that can show only code page 1252 text: the UTF-8 text with
// each character the code page cannot hold (and each invalid byte) written
// as "?". Never for text that is kept.
std::string Utf8ToCp1252Shown(const std::string& s_utf8);

// A name of the system's (a file's path, whose bytes need not be UTF-8)
// as a window shows it: the valid UTF-8 as it stands, and each byte that
// is not part of a valid UTF-8 character as U+FFFD, the replacement
// character, as the desktop's file chooser shows such a name.
std::string Utf8Shown(const std::string& s_bytes);

// The character a refusal names, as the user reads it: s_bad is what
// Utf8ToCp1252 gave back, one character in UTF-8 or a description ("an
// invalid byte"). A character that shows is given as itself and its
// code, as in: the character "x" (U+0078); one that shows nothing (a
// control character, a zero-width or direction mark) by its code alone:
// the invisible character U+200B. UTF-8.
std::string DescribeCharacter(const std::string& s_bad);
