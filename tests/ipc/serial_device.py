"""Plays a device at COM37 and COM38 while the command given as the arguments runs.

It answers each line with the line's bytes in hexadecimal, a CR and a full stop. To the line "line"
it answers with the settings of the port.
"""

import os
import pathlib
import select
import subprocess
import sys
import termios
import tty

PORTS = ("com37", "com38")
SPEEDS = {termios.B9600: 9600, termios.B19200: 19200}


def answer(line, terminal):
    if line != b"line":
        return line.hex().encode() + b"\r."
    input_flags, _, control_flags, _, _, speed, _ = termios.tcgetattr(terminal)
    stop_bits = 2 if control_flags & termios.CSTOPB else 1
    return b"%d,%d,%d\r" % (SPEEDS[speed], stop_bits, bool(input_flags & termios.IXON))


def serve(terminals, process):
    received = dict.fromkeys(terminals, b"")
    while process.poll() is None:
        for device in select.select(terminals, [], [], 0.05)[0]:
            *lines, received[device] = (received[device] + os.read(device, 4096)).split(b"\n")
            for line in lines:
                os.write(device, answer(line, terminals[device]))


def main():
    links = [pathlib.Path(os.environ["WINEPREFIX"], "dosdevices", port) for port in PORTS]
    terminals = {}
    for link in links:
        device, terminal = os.openpty()
        tty.setraw(terminal)
        terminals[device] = terminal
        link.unlink(missing_ok=True)
        link.symlink_to(os.ttyname(terminal))
    try:
        process = subprocess.Popen(sys.argv[1:])
        serve(terminals, process)
        return process.returncode
    finally:
        for link in links:
            link.unlink()


sys.exit(main())
