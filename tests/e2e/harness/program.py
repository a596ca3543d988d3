"""A program that a case started: its process, and the lines it prints on one stream, read as
they come so that the case can wait for the next one."""

import queue
import threading


class Program:
    def __init__(self, popen, args, stream=None):
        self._popen = popen
        self.args = args
        self.lines = []  # every line read so far, without its end
        self._new = queue.Queue()
        self._reader = None
        if stream is not None:
            self._reader = threading.Thread(target=self._read, args=(stream,), daemon=True)
            self._reader.start()

    @property
    def pid(self):
        return self._popen.pid

    @property
    def is_running(self):
        return self._popen.poll() is None

    def next_line(self, timeout):
        """The next line it printed, None after timeout or at its end."""
        try:
            return self._new.get(timeout=timeout)
        except queue.Empty:
            return None

    def kill(self):
        if self.is_running:
            self._popen.kill()
        self._popen.wait()

    def _read_to_the_end(self, timeout):
        """Once the program has ended: waits until all it printed is in lines."""
        if self._reader is not None:
            self._reader.join(timeout)

    def _read(self, stream):
        for line in stream:
            line = line.rstrip("\r\n")
            self.lines.append(line)
            self._new.put(line)
        self._new.put(None)
