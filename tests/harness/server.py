"""A small HTTP server on 127.0.0.1 (a free port) for one case class: the built page folder as
it is, and the cases' own files under /test/, each answered at once or held until the case lets
it go (a slow load), the page's own files too."""

import functools
import http.server
import os
import threading


class PageServer:
    def __init__(self, page_dir):
        self.files = {}  # /test/NAME -> (content type, bytes, headers)
        self.held = {}   # /test/NAME -> (asked, answered, let go): threading.Events
        files, held = self.files, self.held

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                  **{".wasm": "application/wasm", ".js": "text/javascript",
                                     ".webmanifest": "application/manifest+json"})

            def do_GET(self):
                path = self.path.split("?", 1)[0]
                asked, answered, let_go = held.get(path, (None, None, None))
                if asked is not None:
                    asked.set()
                    let_go.wait(120)
                if path in files:
                    kind, body, headers = files[path]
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

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=os.path.abspath(page_dir)))
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.root = f"http://127.0.0.1:{self.httpd.server_address[1]}/"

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


class Held:
    """A held file's state: asked for by the page, its answer let go, the answer sent."""

    def __init__(self):
        self.asked = threading.Event()
        self.let_go = threading.Event()
        self.answered = threading.Event()

    def release(self):
        self.let_go.set()
