#!/usr/bin/env python3
# Another program's drag source for the display tests (DragSource.h): a small
# window of a process of its own, as a file manager or a text editor is, whose
# pad the test's real pointer drags from.
#
#   drag-source-program.py X Y     the pad's window at (X, Y) of the screen
#
# Each line on standard input, its fields split by tabs:
#   offer FILES TEXT   what the next drags offer: the files (split by \x1f)
#                      as a file list (text/uri-list), and the text (its line
#                      ends written as \x1e) as plain text; either may be
#                      empty, and a file manager offers both
#   ping               answered by "pong ACTION" once every event the X
#                      server has sent here is handled, and what that sent
#                      is through the server: the action the drag now takes
# A drag offers copy and move, as a file manager's does; the pointer's
# buttons and keys pick among them as the toolkit does for any drag. A drop
# that asks for a move has the files deleted here, as a program that moves
# its files does.
#
# It tells the test, a line at a time on standard output:
#   ready X Y W H      the pad's place on the screen, once it is shown
#   offer              the offer of a line read is set
#   begin              a drag started
#   delete             the drop asked for the data to be deleted
#   end ACTION         the drag ended; ACTION is the one the drop took,
#                      "none" when no window took it
# ACTION is none, copy, move, link or ask.
# Runs until standard input closes or its window is closed.
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def action_name(action):
    for flag, name in ((Gdk.DragAction.COPY, "copy"), (Gdk.DragAction.MOVE, "move"),
                       (Gdk.DragAction.LINK, "link"), (Gdk.DragAction.ASK, "ask")):
        if action & flag:
            return name
    return "none"


class Source:
    def __init__(self, x, y):
        self.files = []
        self.text = ""
        self.context = None
        self.failed = False
        self.window = Gtk.Window(type=Gtk.WindowType.POPUP)
        self.window.move(x, y)
        self.window.set_default_size(140, 100)
        self.pad = Gtk.Button(label="drag")
        self.pad.connect("drag-begin", self.on_begin)
        self.pad.connect("drag-data-get", self.on_get)
        self.pad.connect("drag-data-delete", self.on_delete)
        self.pad.connect("drag-failed", self.on_failed)
        self.pad.connect("drag-end", self.on_end)
        self.window.add(self.pad)
        self.window.connect("destroy", Gtk.main_quit)
        # Once the X server has it on screen.
        self.window.connect("map-event", self.on_mapped)
        self.set_offer([], "-")
        self.window.show_all()
        GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, self.on_line)

    def set_offer(self, files, text):
        self.files = [os.path.abspath(f) for f in files]
        self.text = text
        targets = []
        if self.files:
            targets.append(Gtk.TargetEntry.new("text/uri-list", 0, 0))
        if text:
            for name in ("text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "STRING"):
                targets.append(Gtk.TargetEntry.new(name, 0, 1))
        self.pad.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, targets,
                                 Gdk.DragAction.COPY | Gdk.DragAction.MOVE)

    def on_mapped(self, widget, event):
        GLib.idle_add(self.tell_place)
        return False

    def tell_place(self):
        x, y = self.pad.get_window().get_origin()[1:]
        a = self.pad.get_allocation()
        say("ready %d %d %d %d" % (x + a.x, y + a.y, a.width, a.height))
        return False

    def on_line(self, fd, condition):
        line = sys.stdin.readline()
        if not line:
            Gtk.main_quit()
            return False
        fields = line.rstrip("\n").split("\t")
        if fields[0] == "offer" and len(fields) == 3:
            self.set_offer([f for f in fields[1].split("\x1f") if f], fields[2].replace("\x1e", "\n"))
            say("offer")
        elif fields[0] == "ping":
            # What the server has sent is here, and handled; what that
            # handling sent (the drag's last position) is at the server.
            self.window.get_display().sync()
            while Gtk.events_pending():
                Gtk.main_iteration_do(False)
            self.window.get_display().sync()
            action = self.context.get_selected_action() if self.context is not None else 0
            say("pong " + action_name(action))
        return True

    def on_begin(self, widget, context):
        self.context = context
        self.failed = False
        say("begin")

    def on_get(self, widget, context, data, info, time):
        if info == 0:
            data.set_uris([GLib.filename_to_uri(f, None) for f in self.files])
        else:
            data.set_text(self.text, -1)

    def on_delete(self, widget, context):
        say("delete")
        for f in self.files:
            try:
                os.remove(f)
            except OSError:
                pass

    def on_failed(self, widget, context, result):
        self.failed = True
        # No animation of the drag going back: the drag ends at once.
        return True

    def on_end(self, widget, context):
        say("end " + ("none" if self.failed else action_name(context.get_selected_action())))
        self.context = None


def main():
    # A file's name is its bytes, UTF-8 or not (an old archive's Latin-1
    # name): they come through standard input as they are.
    sys.stdin = open(sys.stdin.fileno(), "r", encoding="utf-8", errors="surrogateescape", closefd=False)
    x, y = (int(v) for v in sys.argv[1:3])
    Source(x, y)
    Gtk.main()


if __name__ == "__main__":
    main()
