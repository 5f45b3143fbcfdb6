#!/usr/bin/env python3
"""Writes multiples.txt: OpenSSL's public keys k * G for a few private keys k on every curve."""
import re
import subprocess
from pathlib import Path

CURVES = [(160, "secp160r1"), (192, "prime192v1"), (224, "secp224r1"), (256, "prime256v1"),
          (257, "secp256k1")]


def openssl(*arguments, data=b""):
    return subprocess.run(["openssl", *arguments], input=data, capture_output=True, check=True).stdout


def field(text, name):
    return re.search(name + "([0-9a-f]+)", re.sub(r"[\s:]", "", text.decode()))[1]


def der(tag, content):
    return bytes([tag, len(content)]) + content


def public_key(curve, k):
    identifier = openssl("ecparam", "-name", curve, "-outform", "DER")
    private = der(0x30, der(2, b"\1") + der(4, k.to_bytes(32, "big")) + der(0xA0, identifier))
    point = field(openssl("ec", "-inform", "DER", "-text", "-noout", data=private), "pub04")
    return point[:len(point) // 2], point[len(point) // 2:]


lines = ["# curve code, k, x and y of k * G"]
for code, curve in CURVES:
    n = int(field(openssl("ecparam", "-name", curve, "-param_enc", "explicit", "-text"), "Order"), 16)
    for k in 1, 2, 3**200 % n, n - 2, n - 1:
        x, y = public_key(curve, k)
        lines.append(f"{code} 0H{k:x} 0H{x} 0H{y}")
(Path(__file__).parent / "multiples.txt").write_text("\n".join(lines) + "\n")
