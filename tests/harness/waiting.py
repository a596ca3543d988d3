"""Waiting for what a case checks, never for a fixed time."""

import time


def wait_for(condition, timeout, interval=0.02):
    """condition()'s first true value, asked every interval seconds; None after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value or None
        time.sleep(interval)
