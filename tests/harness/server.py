"""A small HTTP server on 127.0.0.1 (a free port) for one case class: the built page folder as
it is, and the cases' own files under /test/, each answered at once or held until the case lets
it go (a slow load), the page's own files too. For a browser that cannot put scripts into
pages itself, the server puts them into every HTML page it serves (inject); offline, it answers
nothing but the cases' own files."""

import functools
import http.server
import os
import threading


class PageServer:
    def __init__(self, page_dir):
        self.files = {}  # /test/NAME -> (content type, bytes, headers)
        self.held = {}   # /test/NAME -> (asked, answered, let go): threading.Events
        self.scripts = []  # put into every HTML page served, first in its head (see inject)
        self.offline = False  # the folder's files unreachable, the cases' own still there
        files, held, scripts, server = self.files, self.held, self.scripts, self
        folder = os.path.abspath(page_dir)

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                  **{".wasm": "application/wasm", ".js": "text/javascript",
                                     ".webmanifest": "application/manifest+json"})

            def do_GET(self):
                path = self.path.split("?", 1)[0]
                if server.offline and path not in files:
                    self.close_connection = True  # no answer at all, as with no network
                    return
                asked, answered, let_go = held.get(path, (None, None, None))
                if asked is not None:
                    asked.set()
                    let_go.wait(120)
                if scripts and path not in files and (path.endswith("/")
                                                      or path.endswith(".html")):
                    self.send_injected(path)
                    if answered is not None:
                        answered.set()
                    return
                if path in files:
                    kind, body, headers = files[path]
                    if kind == "text/html":
                        body = with_scripts(body, scripts)
                    self.send_response(200)
                    for name, value in headers.items():
                        self.send_header(name, value)
                    self.send_header("Content-Type", kind)
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    self.wfile.flush()
                    if answered is not None:
                        answered.set()
                    return
                super().do_GET()
                if answered is not None:
                    answered.set()

            def send_injected(self, path):
                """A page of the folder with the scripts put in, as a plain file server sends
                the file (its Last-Modified)."""
                name = os.path.join(folder, path.lstrip("/"))
                if name.endswith("/"):
                    name += "index.html"
                try:
                    with open(name, "rb") as f:
                        body = with_scripts(f.read(), scripts)
                        modified = os.fstat(f.fileno()).st_mtime
                except OSError:
                    self.send_error(404)
                    return
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Last-Modified", self.date_time_string(modified))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=os.path.abspath(page_dir)))
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.root = f"http://127.0.0.1:{self.httpd.server_address[1]}/"

    def inject(self, sources):
        """Every HTML page served from now on runs sources first, each from a file of its own
        under /test/ (the page's policy allows its own origin's scripts): for a browser that
        cannot put scripts into pages itself."""
        self.scripts[:] = [self.put(f"injected-{i}.js", source.encode(), "text/javascript")
                           [len(self.root) - 1:] for i, source in enumerate(sources)]

    def scripts_paths(self):
        """The addresses of the scripts put into pages, relative to the root."""
        return [address.lstrip("/") for address in self.scripts]

    def put(self, name, body, kind="application/octet-stream", headers=None):
        self.files["/test/" + name] = (kind, body, headers or {})
        return self.root + "test/" + name

    def put_held(self, name, body, kind="application/octet-stream"):
        """Like put, but the answer waits until release(): a load as slow as the case wants.
        Returns the address and a Held (asked, answered: threading.Events; release())."""
        held = Held()
        self.held["/test/" + name] = (held.asked, held.answered, held.let_go)
        return self.put(name, body, kind), held

    def hold(self, name):
        """The page's own file name (as "storm.js") answered only once the Held is released:
        a slow network."""
        held = Held()
        self.held["/" + name] = (held.asked, held.answered, held.let_go)
        return held

    def close(self):
        for _, _, let_go in self.held.values():
            let_go.set()
        self.httpd.shutdown()
        self.httpd.server_close()


def with_scripts(body, scripts):
    """The HTML page with script elements for the addresses first in its head."""
    if not scripts:
        return body
    tags = "".join(f'<script src="{address}"></script>' for address in scripts).encode()
    head = body.lower().find(b"<head>")
    at = head + len(b"<head>") if head >= 0 else 0
    if head < 0 and body.lower().startswith(b"<!doctype html>"):
        at = len(b"<!doctype html>")
    return body[:at] + tags + body[at:]


class Held:
    """A held file's state: asked for by the page, its answer let go, the answer sent."""

    def __init__(self):
        self.asked = threading.Event()
        self.let_go = threading.Event()
        self.answered = threading.Event()

    def release(self):
        self.let_go.set()
