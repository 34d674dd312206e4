#!/usr/bin/python3
"""A survey instrument on the far end of a pseudo-terminal, for zovterm's tests.

It answers as the line handshake says and records every byte it receives, so the tests
compare what arrived byte for byte. A pseudo-terminal has no baud rate: with --wire-baud
the instrument takes the time a real serial line would (10 bits a byte) for what it
receives and what it sends, so a transfer lasts as long as it would on the cable.

Modes:
  receive-lines  the host uploads by the line handshake: a blank first, then "?" after
                 each "w" CR LF
  send-lines     the host downloads by the line handshake: each line of --lines with
                 CR LF and a blank, the next once "?" CR LF has come
  record         only records (an ASCII upload)
  send-raw       sends the bytes of --lines as they are (an ASCII download), then records
  silent         never sends anything
"""

import argparse
import os
import sys
import time

import serial


class Wire:
    """The cable's time, kept by the clock: each direction is busy until a deadline, and a
    byte is there once the cable has carried it. Sleeping to a deadline, not for a length,
    keeps a late wake-up from adding to the next byte's time."""

    def __init__(self, port, baud):
        self.port = port
        self.byte_time = 10.0 / baud if baud else 0.0
        self.sent_at = 0.0      # when the cable has carried what was written
        self.received_at = 0.0  # when the cable has carried what was read

    def write(self, data):
        if not self.byte_time:
            self.port.write(data)
            return
        # In small pieces, each written when the cable has carried it.
        for i in range(0, len(data), 16):
            piece = data[i:i + 16]
            self.sent_at = max(self.sent_at, time.monotonic()) + len(piece) * self.byte_time
            sleep_until(self.sent_at)
            self.port.write(piece)

    def took(self, data):
        if self.byte_time and data:
            # The bytes left the host no later than now: the cable carries them from then,
            # or from when it has carried the ones before.
            self.received_at = max(self.received_at, time.monotonic()) + len(data) * self.byte_time
            sleep_until(self.received_at)


def sleep_until(deadline):
    left = deadline - time.monotonic()
    if left > 0:
        time.sleep(left)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", required=True)
    p.add_argument("--mode", required=True)
    p.add_argument("--out", required=True, help="every received byte goes here")
    p.add_argument("--lines", help="the file the instrument sends")
    p.add_argument("--wire-baud", type=int, default=0)
    p.add_argument("--idle", type=float, default=30.0,
                   help="seconds without a byte after which the instrument ends")
    p.add_argument("--no-blank", action="store_true",
                   help="send-lines: no blank after a line")
    p.add_argument("--wait-command", action="store_true",
                   help="send what there is to send once a command (a line ended by CR LF) came")
    a = p.parse_args()

    port = serial.Serial(a.port, timeout=0.05)
    wire = Wire(port, a.wire_baud)
    out = open(a.out, "wb", buffering=0)
    with open(a.out + ".ready", "w") as ready:
        ready.write("ready\n")

    to_send = []
    if a.lines:
        with open(a.lines, "rb") as f:
            data = f.read()
        if a.mode == "send-raw":
            to_send = [data]
        else:
            to_send = [line.rstrip(b"\r") for line in data.split(b"\n")]
            if to_send and to_send[-1] == b"":
                to_send.pop()

    def start():
        if a.mode == "receive-lines":
            wire.write(b" ")
        elif a.mode == "send-lines" and to_send:
            wire.write(to_send.pop(0) + b"\r\n" + (b"" if a.no_blank else b" "))
        elif a.mode == "send-raw" and to_send:
            wire.write(to_send.pop(0))

    waiting = a.wait_command
    if not waiting:
        start()

    tail = b""
    last = time.monotonic()
    while time.monotonic() - last < a.idle:
        try:
            data = port.read(max(1, port.in_waiting))
        except (serial.SerialException, OSError):
            break
        if not data:
            continue
        last = time.monotonic()
        wire.took(data)
        out.write(data)
        for byte in data:
            tail = (tail + bytes([byte]))[-3:]
            if waiting:
                if tail.endswith(b"\r\n"):
                    waiting = False
                    tail = b""
                    start()
                continue
            if a.mode == "receive-lines" and tail == b"w\r\n":
                wire.write(b"?")
            elif a.mode == "send-lines" and tail == b"?\r\n" and to_send:
                wire.write(to_send.pop(0) + b"\r\n" + (b"" if a.no_blank else b" "))
    out.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
