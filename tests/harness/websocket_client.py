"""A WebSocket client of the standard library alone, enough for a browser's WebDriver BiDi on
127.0.0.1: text messages each way, pings answered, the close handshake. One reader thread
hands every message that arrives to on_message."""

import base64
import os
import socket
import struct
import threading
import urllib.parse

_TEXT, _CLOSE, _PING, _PONG, _CONTINUATION = 0x1, 0x8, 0x9, 0xA, 0x0


class WebSocketClosed(Exception):
    pass


class WebSocket:
    def __init__(self, url, on_message, timeout=30):
        parts = urllib.parse.urlsplit(url)
        self.sock = socket.create_connection((parts.hostname, parts.port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {parts.path or '/'} HTTP/1.1\r\nHost: {parts.netloc}\r\n"
                           "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                           f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
                          .encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise WebSocketClosed("closed during the handshake")
            head += chunk
        status, rest = head.split(b"\r\n\r\n", 1)
        if b" 101 " not in status.split(b"\r\n", 1)[0]:
            raise WebSocketClosed(status.split(b"\r\n", 1)[0].decode(errors="replace"))
        self.sock.settimeout(None)
        self.buffer = rest
        self.send_lock = threading.Lock()
        self.on_message = on_message
        self.closed = threading.Event()
        self.reader = threading.Thread(target=self._read_all, daemon=True)
        self.reader.start()

    def send(self, text):
        self._send_frame(_TEXT, text.encode())

    def close(self):
        if not self.closed.is_set():
            try:
                self._send_frame(_CLOSE, b"")
            except OSError:
                pass
        self.closed.set()
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()
        self.reader.join(5)

    def _send_frame(self, opcode, payload):
        # A client masks every frame it sends.
        mask = os.urandom(4)
        n = len(payload)
        if n < 126:
            head = struct.pack("!BB", 0x80 | opcode, 0x80 | n)
        elif n < 1 << 16:
            head = struct.pack("!BBH", 0x80 | opcode, 0x80 | 126, n)
        else:
            head = struct.pack("!BBQ", 0x80 | opcode, 0x80 | 127, n)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        with self.send_lock:
            self.sock.sendall(head + mask + masked)

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise WebSocketClosed("closed by the browser")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def _read_frame(self):
        first, second = self._read(2)
        n = second & 0x7F
        if n == 126:
            n = struct.unpack("!H", self._read(2))[0]
        elif n == 127:
            n = struct.unpack("!Q", self._read(8))[0]
        mask = self._read(4) if second & 0x80 else None
        payload = self._read(n)
        if mask:
            payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        return first & 0x80, first & 0x0F, payload

    def _read_all(self):
        message = b""
        try:
            while True:
                final, opcode, payload = self._read_frame()
                if opcode == _PING:
                    self._send_frame(_PONG, payload)
                elif opcode == _CLOSE:
                    break
                elif opcode in (_TEXT, _CONTINUATION):
                    message += payload
                    if final:
                        self.on_message(message.decode())
                        message = b""
        except (OSError, WebSocketClosed):
            pass
        finally:
            self.closed.set()
            self.on_message(None)
