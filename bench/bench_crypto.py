"""Digests and AES against OpenSSL, in pieces of 16 KB."""
import subprocess

from harness import report, run_windows

ROWS = [
    ("MD5", "md5", ["-evp", "md5"], 1.3),
    ("SHA-256", "sha256", ["-evp", "sha256"], 2),
    ("AES-256-CBC, encrypting", "encrypt", ["-evp", "aes-256-cbc"], 2),
    ("AES-256-CBC, decrypting", "decrypt", ["-decrypt", "-evp", "aes-256-cbc"], 2),
]


def openssl_seconds(arguments):
    """The time for a gigabyte. The last field of the output is the bytes per second."""
    output = subprocess.run(["openssl", "speed", "-mr", "-seconds", "1", "-bytes", "16384",
                             *arguments], capture_output=True, text=True, check=True).stdout
    return 1e9 / float(output.rsplit(":", 1)[1])


ours = dict(line.split() for line in run_windows("bench/bench_crypto.exe").splitlines())
for title, name, arguments, goal in ROWS:
    report(f"{title}, 1 GB", float(ours[name]), "OpenSSL", openssl_seconds(arguments), goal)
