#!/usr/bin/env python3
"""Presses and releases one key through XTest at a given CLOCK_MONOTONIC
moment, so a window test can aim a key at a program's own moment (a shell and
xdotool start too slowly and too unevenly for that). Prints the moment the
press was flushed to the server, in microseconds.

usage: key_at.py KEYSYM MONOTONIC_MICROSECONDS
"""
import ctypes
import sys
import time

keysym_name, at = sys.argv[1], int(sys.argv[2])
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no X display")
code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(keysym_name.encode()))
if code == 0:
    sys.exit(f"no key for {keysym_name}")


def now():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000


if now() > at:
    sys.exit(f"too late: {now() - at} us past the moment")
while at - now() > 3000:
    time.sleep((at - now() - 2000) / 1e6)
while now() < at:
    pass
xtst.XTestFakeKeyEvent(display, code, 1, 0)
x11.XFlush(display)
sent = now()
time.sleep(0.03)
xtst.XTestFakeKeyEvent(display, code, 0, 0)
x11.XSync(display, 0)
print(sent)
