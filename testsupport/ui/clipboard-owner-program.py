#!/usr/bin/env python3
# Another program that holds the clipboard or the primary selection for the
# display tests (OtherClipboard.h), as a text editor does once text is
# copied or selected in it: a paste in the program under test reads the
# text from this process, through the X server.
#
#   clipboard-owner-program.py
#
# Each line on standard input, its fields split by a tab:
#   clipboard TEXT   hold the clipboard with the text (UTF-8; its line ends
#                    written as \x1e)
#   primary TEXT     hold the primary selection with it, as a program whose
#                    text is selected
# It tells the test, a line at a time on standard output:
#   held WHICH       the X server has this program as the selection's owner
#   served WHICH     a program read the text (WHICH: clipboard or primary)
#   lost WHICH       another program took the selection
# Runs until standard input closes.
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11, GLib, Gtk  # noqa: E402

NAMES = {"clipboard": Gdk.SELECTION_CLIPBOARD, "primary": Gdk.SELECTION_PRIMARY}
TARGETS = ("UTF8_STRING", "text/plain;charset=utf-8", "STRING", "TEXT", "text/plain")


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def name_of(selection):
    for name, atom in NAMES.items():
        if atom.name() == selection.name():
            return name
    return selection.name()


class Holder:
    def __init__(self):
        self.texts = {}
        self.widget = Gtk.Invisible()
        self.widget.realize()
        self.widget.connect("selection-get", self.on_get)
        self.widget.connect("selection-clear-event", self.on_clear)
        for atom in NAMES.values():
            for target in TARGETS:
                Gtk.selection_add_target(self.widget, atom, Gdk.Atom.intern(target, False), 0)
        GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, self.on_line)

    def on_line(self, fd, condition):
        line = sys.stdin.readline()
        if not line:
            Gtk.main_quit()
            return False
        fields = line.rstrip("\n").split("\t")
        if len(fields) == 2 and fields[0] in NAMES:
            name = fields[0]
            self.texts[name] = fields[1].replace("\x1e", "\n")
            window = self.widget.get_window()
            # The server's own time, as an event would give it: a program
            # that pastes asks with the time of its key or click.
            when = GdkX11.x11_get_server_time(window)
            if Gtk.selection_owner_set(self.widget, NAMES[name], when):
                self.widget.get_display().sync()
                say("held " + name)
            else:
                say("refused " + name)
        return True

    def on_get(self, widget, data, info, time):
        name = name_of(data.get_selection())
        data.set_text(self.texts.get(name, ""), -1)
        say("served " + name)

    def on_clear(self, widget, event):
        say("lost " + name_of(event.selection))
        return False


def main():
    sys.stdin = open(sys.stdin.fileno(), "r", encoding="utf-8", closefd=False)
    Holder()
    Gtk.main()


if __name__ == "__main__":
    main()
