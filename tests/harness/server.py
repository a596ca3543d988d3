"""A small HTTP server on 127.0.0.1 (a free port) for one case class: the built page folder as
it is, and the cases' own files under /test/."""

import functools
import http.server
import os
import threading


class PageServer:
    def __init__(self, page_dir):
        self.files = {}  # /test/NAME -> (content type, bytes)
        files = self.files

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                  **{".wasm": "application/wasm", ".js": "text/javascript",
                                     ".webmanifest": "application/manifest+json"})

            def do_GET(self):
                path = self.path.split("?", 1)[0]
                if path in files:
                    kind, body, headers = files[path]
                    self.send_response(200)
                    for name, value in headers.items():
                        self.send_header(name, value)
                    self.send_header("Content-Type", kind)
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    return
                super().do_GET()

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

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
