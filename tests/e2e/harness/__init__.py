"""End-to-end harness: the real Orvane.scr under Wine on a private X display."""

from .case import E2ECase, is_smoke, shared_session, smoke, use_session
from .frame import Frame, desktop_pattern, pattern_position, shifts
from .program import Program
from .orvane_e2e import HostWindow, RunResult, Session, WineProcess, wait_for, windows_path
from .xlib import MapWatch, WindowInfo, XDisplay
