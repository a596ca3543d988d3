"""The few Xlib calls the harness needs, through ctypes (no Python X bindings needed)."""

import ctypes
from ctypes import (POINTER, Structure, Union, byref, c_char_p, c_int, c_long, c_uint, c_ulong,
                    c_void_p)

from harness.frames import Frame

Window = c_ulong
Atom = c_ulong

ZPixmap = 2
AllPlanes = (1 << (8 * ctypes.sizeof(c_ulong))) - 1
IsViewable = 2
SubstructureNotifyMask = 1 << 19
NoEventMask = 0
CreateNotify = 16
MapNotify = 19
ClientMessage = 33
LSBFirst = 0


class XImage(Structure):
    _fields_ = [
        ("width", c_int), ("height", c_int), ("xoffset", c_int), ("format", c_int),
        ("data", c_void_p), ("byte_order", c_int), ("bitmap_unit", c_int),
        ("bitmap_bit_order", c_int), ("bitmap_pad", c_int), ("depth", c_int),
        ("bytes_per_line", c_int), ("bits_per_pixel", c_int),
        ("red_mask", c_ulong), ("green_mask", c_ulong), ("blue_mask", c_ulong),
        ("obdata", c_void_p), ("funcs", c_void_p * 6),
    ]


class XWindowAttributes(Structure):
    _fields_ = [
        ("x", c_int), ("y", c_int), ("width", c_int), ("height", c_int),
        ("border_width", c_int), ("depth", c_int), ("visual", c_void_p), ("root", Window),
        ("c_class", c_int), ("bit_gravity", c_int), ("win_gravity", c_int),
        ("backing_store", c_int), ("backing_planes", c_ulong), ("backing_pixel", c_ulong),
        ("save_under", c_int), ("colormap", c_ulong), ("map_installed", c_int),
        ("map_state", c_int), ("all_event_masks", c_long), ("your_event_mask", c_long),
        ("do_not_propagate_mask", c_long), ("override_redirect", c_int), ("screen", c_void_p),
    ]


class XMapEvent(Structure):
    _fields_ = [
        ("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", c_void_p),
        ("event", Window), ("window", Window), ("override_redirect", c_int),
    ]


class XClientMessageEvent(Structure):
    _fields_ = [
        ("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", c_void_p),
        ("window", Window), ("message_type", Atom), ("format", c_int), ("data", c_long * 5),
    ]


class XEvent(Union):
    _fields_ = [("type", c_int), ("xmap", XMapEvent), ("xclient", XClientMessageEvent),
                ("pad", c_long * 24)]


def _load():
    x = ctypes.CDLL("libX11.so.6")
    sig = {
        "XOpenDisplay": (c_void_p, [c_char_p]),
        "XCloseDisplay": (c_int, [c_void_p]),
        "XDefaultScreen": (c_int, [c_void_p]),
        "XDefaultRootWindow": (Window, [c_void_p]),
        "XDisplayWidth": (c_int, [c_void_p, c_int]),
        "XDisplayHeight": (c_int, [c_void_p, c_int]),
        "XDefaultVisual": (c_void_p, [c_void_p, c_int]),
        "XDefaultDepth": (c_int, [c_void_p, c_int]),
        "XDefaultGC": (c_void_p, [c_void_p, c_int]),
        "XGetImage": (POINTER(XImage),
                      [c_void_p, Window, c_int, c_int, c_uint, c_uint, c_ulong, c_int]),
        "XDestroyImage": (c_int, [POINTER(XImage)]),
        "XCreateImage": (POINTER(XImage), [c_void_p, c_void_p, c_uint, c_int, c_int, c_void_p,
                                           c_uint, c_uint, c_int, c_int]),
        "XPutImage": (c_int, [c_void_p, c_ulong, c_void_p, POINTER(XImage), c_int, c_int, c_int,
                              c_int, c_uint, c_uint]),
        "XCreatePixmap": (c_ulong, [c_void_p, Window, c_uint, c_uint, c_uint]),
        "XFreePixmap": (c_int, [c_void_p, c_ulong]),
        "XSetWindowBackgroundPixmap": (c_int, [c_void_p, Window, c_ulong]),
        "XClearWindow": (c_int, [c_void_p, Window]),
        "XQueryPointer": (c_int, [c_void_p, Window, POINTER(Window), POINTER(Window),
                                  POINTER(c_int), POINTER(c_int), POINTER(c_int),
                                  POINTER(c_int), POINTER(c_uint)]),
        "XQueryTree": (c_int, [c_void_p, Window, POINTER(Window), POINTER(Window),
                               POINTER(POINTER(Window)), POINTER(c_uint)]),
        "XGetWindowAttributes": (c_int, [c_void_p, Window, POINTER(XWindowAttributes)]),
        "XInternAtom": (Atom, [c_void_p, c_char_p, c_int]),
        "XGetWindowProperty": (c_int, [c_void_p, Window, Atom, c_long, c_long, c_int, Atom,
                                       POINTER(Atom), POINTER(c_int), POINTER(c_ulong),
                                       POINTER(c_ulong), POINTER(c_void_p)]),
        "XFetchName": (c_int, [c_void_p, Window, POINTER(c_void_p)]),
        "XFree": (c_int, [c_void_p]),
        "XSelectInput": (c_int, [c_void_p, Window, c_long]),
        "XPending": (c_int, [c_void_p]),
        "XNextEvent": (c_int, [c_void_p, POINTER(XEvent)]),
        "XSendEvent": (c_int, [c_void_p, Window, c_int, c_long, POINTER(XEvent)]),
        "XSync": (c_int, [c_void_p, c_int]),
        "XFlush": (c_int, [c_void_p]),
        "XSetErrorHandler": (c_void_p, [c_void_p]),
        "XCreateSimpleWindow": (Window, [c_void_p, Window, c_int, c_int, c_uint, c_uint, c_uint,
                                         c_ulong, c_ulong]),
        "XMapWindow": (c_int, [c_void_p, Window]),
        "XDestroyWindow": (c_int, [c_void_p, Window]),
    }
    for name, (restype, argtypes) in sig.items():
        fn = getattr(x, name)
        fn.restype = restype
        fn.argtypes = argtypes
    return x


_x = _load()

# Windows come and go while the cases look at them; Xlib's default handler would end the whole
# run on the first BadWindow. Failing calls report through their results instead.
_ERROR_HANDLER = ctypes.CFUNCTYPE(c_int, c_void_p, c_void_p)(lambda display, event: 0)
_x.XSetErrorHandler(ctypes.cast(_ERROR_HANDLER, c_void_p))


class WindowInfo:
    """A top-level X window as the cases see it."""

    def __init__(self, window, title, x, y, width, height, mapped):
        self.window = window
        self.title = title
        self.x, self.y, self.width, self.height = x, y, width, height
        self.mapped = mapped

    @property
    def geometry(self):
        return (self.x, self.y, self.width, self.height)

    def __repr__(self):
        state = "mapped" if self.mapped else "unmapped"
        return (f"<window 0x{self.window:x} {self.title!r} {self.width}x{self.height}"
                f"+{self.x}+{self.y} {state}>")


class XDisplay:
    """One connection to an X display."""

    def __init__(self, name):
        self.name = name
        self._d = _x.XOpenDisplay(name.encode())
        if not self._d:
            raise RuntimeError(f"cannot open X display {name}")
        screen = _x.XDefaultScreen(self._d)
        self._screen = screen
        self.root = _x.XDefaultRootWindow(self._d)
        self.width = _x.XDisplayWidth(self._d, screen)
        self.height = _x.XDisplayHeight(self._d, screen)
        self._utf8 = _x.XInternAtom(self._d, b"UTF8_STRING", 0)
        self._net_wm_name = _x.XInternAtom(self._d, b"_NET_WM_NAME", 0)
        self._wm_protocols = _x.XInternAtom(self._d, b"WM_PROTOCOLS", 0)
        self._wm_delete = _x.XInternAtom(self._d, b"WM_DELETE_WINDOW", 0)

    def close(self):
        if self._d:
            _x.XCloseDisplay(self._d)
            self._d = None

    # --- the screen -----------------------------------------------------------------------------

    def grab(self, left=0, top=0, width=None, height=None):
        """The root window's pixels as a Frame (one XGetImage round trip)."""
        width = self.width - left if width is None else width
        height = self.height - top if height is None else height
        image = _x.XGetImage(self._d, self.root, left, top, width, height, AllPlanes, ZPixmap)
        if not image:
            raise RuntimeError("XGetImage of the root window failed")
        try:
            img = image.contents
            if img.bits_per_pixel != 32 or img.byte_order != LSBFirst or img.red_mask != 0xFF0000:
                raise RuntimeError("only 24-bit TrueColor screens in 32-bit pixels are supported")
            stride = img.bytes_per_line
            raw = ctypes.string_at(img.data, stride * height)
        finally:
            _x.XDestroyImage(image)
        if stride != width * 4:
            raw = b"".join(raw[y * stride:y * stride + width * 4] for y in range(height))
        return Frame.from_bgrx(width, height, raw)

    def pointer(self):
        """Where the pointer is on the screen: (x, y)."""
        root, child = Window(), Window()
        x, y, wx, wy, mask = c_int(), c_int(), c_int(), c_int(), c_uint()
        _x.XQueryPointer(self._d, self.root, byref(root), byref(child), byref(x), byref(y),
                         byref(wx), byref(wy), byref(mask))
        return x.value, y.value

    def set_root_picture(self, frame):
        """Makes frame the root window's background, so the desktop shows it under every window."""
        if (frame.width, frame.height) != (self.width, self.height):
            raise ValueError("the desktop picture must have the screen's size")
        depth = _x.XDefaultDepth(self._d, self._screen)
        data = ctypes.create_string_buffer(frame.bgrx_bytes(), frame.width * frame.height * 4)
        image = _x.XCreateImage(self._d, _x.XDefaultVisual(self._d, self._screen), depth, ZPixmap,
                                0, ctypes.cast(data, c_void_p), frame.width, frame.height, 32,
                                frame.width * 4)
        if not image:
            raise RuntimeError("XCreateImage failed")
        pixmap = _x.XCreatePixmap(self._d, self.root, frame.width, frame.height, depth)
        gc = _x.XDefaultGC(self._d, self._screen)
        _x.XPutImage(self._d, pixmap, gc, image, 0, 0, 0, 0, frame.width, frame.height)
        # The buffer is Python's: detach it before Xlib frees the image.
        image.contents.data = None
        _x.XDestroyImage(image)
        _x.XSetWindowBackgroundPixmap(self._d, self.root, pixmap)
        _x.XClearWindow(self._d, self.root)
        # The window keeps its background after the pixmap's id is gone.
        _x.XFreePixmap(self._d, pixmap)
        _x.XSync(self._d, 0)

    # --- windows --------------------------------------------------------------------------------

    def top_level_windows(self):
        """Every child of the root window, bottom first, with title and geometry."""
        root, parent = Window(), Window()
        children = POINTER(Window)()
        count = c_uint()
        if not _x.XQueryTree(self._d, self.root, byref(root), byref(parent), byref(children),
                             byref(count)):
            return []
        ids = [children[i] for i in range(count.value)]
        if children:
            _x.XFree(children)
        result = []
        for window in ids:
            info = self.window_info(window)
            if info is not None:
                result.append(info)
        return result

    def window_info(self, window):
        attrs = XWindowAttributes()
        if not _x.XGetWindowAttributes(self._d, window, byref(attrs)):
            return None
        return WindowInfo(window, self.title(window), attrs.x, attrs.y, attrs.width, attrs.height,
                          attrs.map_state == IsViewable)

    def title(self, window):
        """The window's title (_NET_WM_NAME, else WM_NAME), None when it has none or is gone."""
        actual_type, actual_format = Atom(), c_int()
        items, after = c_ulong(), c_ulong()
        prop = c_void_p()
        status = _x.XGetWindowProperty(self._d, window, self._net_wm_name, 0, 4096, 0, self._utf8,
                                       byref(actual_type), byref(actual_format), byref(items),
                                       byref(after), byref(prop))
        if status == 0 and prop.value:
            try:
                if actual_type.value == self._utf8 and actual_format.value == 8:
                    return ctypes.string_at(prop, items.value).decode("utf-8", "replace")
            finally:
                _x.XFree(prop)
        name = c_void_p()
        if _x.XFetchName(self._d, window, byref(name)) and name.value:
            try:
                return ctypes.string_at(name).decode("latin-1")
            finally:
                _x.XFree(name)
        return None

    def create_window(self, left, top, width, height, background):
        """A mapped top-level window of this program's own, filled with background (0xRRGGBB)."""
        return self.create_child_window(self.root, left, top, width, height, background)

    def create_child_window(self, parent, left, top, width, height, background):
        window = _x.XCreateSimpleWindow(self._d, parent, left, top, width, height, 0, 0,
                                        background)
        _x.XMapWindow(self._d, window)
        _x.XSync(self._d, 0)
        return window

    def destroy_window(self, window):
        _x.XDestroyWindow(self._d, window)
        _x.XSync(self._d, 0)

    def close_window(self, window):
        """Asks the window to close the way a window manager's close button does."""
        event = XEvent()
        event.xclient.type = ClientMessage
        event.xclient.window = window
        event.xclient.message_type = self._wm_protocols
        event.xclient.format = 32
        event.xclient.data[0] = self._wm_delete
        event.xclient.data[1] = 0  # CurrentTime
        _x.XSendEvent(self._d, window, 0, NoEventMask, byref(event))
        _x.XSync(self._d, 0)


class MapWatch:
    """Records every top-level window mapped on the display from start() on, however briefly."""

    def __init__(self, name):
        self._display = XDisplay(name)
        self.mapped = []  # WindowInfo (title None when the window was gone before it was read)

    def start(self):
        d = self._display
        _x.XSelectInput(d._d, d.root, SubstructureNotifyMask)
        _x.XSync(d._d, 1)  # start clean: drop whatever came before
        return self

    def poll(self):
        d = self._display
        _x.XSync(d._d, 0)
        event = XEvent()
        while _x.XPending(d._d):
            _x.XNextEvent(d._d, byref(event))
            if event.type == MapNotify and event.xmap.event == d.root:
                window = event.xmap.window
                info = d.window_info(window) or WindowInfo(window, None, 0, 0, 0, 0, False)
                self.mapped.append(info)
        return self.mapped

    def close(self):
        self._display.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
