#!/usr/bin/env python3
"""Asks an X11 window to close, as its close button does: sends it WM_DELETE_WINDOW (no window manager needed)."""
import ctypes
import sys

X = ctypes.cdll.LoadLibrary("libX11.so.6")
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XInternAtom.restype = ctypes.c_ulong
X.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
X.XFlush.argtypes = [ctypes.c_void_p]
X.XCloseDisplay.argtypes = [ctypes.c_void_p]


class MessageClient(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
        ("_reste", ctypes.c_long * 24),  # an XEvent is 24 longs; keep room
    ]


def main() -> int:
    fenetre = int(sys.argv[1], 0)
    ecran = X.XOpenDisplay(None)
    if not ecran:
        print("aucun écran X", file=sys.stderr)
        return 1
    message = MessageClient()
    message.type = 33  # ClientMessage
    message.window = fenetre
    message.message_type = X.XInternAtom(ecran, b"WM_PROTOCOLS", 0)
    message.format = 32
    message.data[0] = X.XInternAtom(ecran, b"WM_DELETE_WINDOW", 0)
    X.XSendEvent(ecran, fenetre, 0, 0, ctypes.byref(message))
    X.XFlush(ecran)
    X.XCloseDisplay(ecran)
    return 0


if __name__ == "__main__":
    sys.exit(main())
