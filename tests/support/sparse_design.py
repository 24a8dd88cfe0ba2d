"""The design file that claims to be enormous, for the scripts and tests
written in Python (sparse_file.h is the C++ tests' own): its visible bytes
are the prism example with LF line ends, the rest a hole, as
`tr -d '\\r' < PRISM.DAT > BIG.DAT; truncate -s 1P BIG.DAT` makes one."""

import os

PRISM = os.path.join(
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
    "examples",
    "PRISM.DAT",
)


def write_sparse_design(path):
    """Writes the file, a petabyte or the largest power of two below that
    the file system takes (ext4: 16 TiB less a block); returns its size."""
    with open(PRISM, "rb") as example:
        text = example.read().replace(b"\r", b"")
    with open(path, "wb") as design:
        design.write(text)
    for power in range(50, 10, -1):
        for size in (1 << power, (1 << power) - 4096):
            try:
                os.truncate(path, size)
                return size
            except OSError:
                continue
    return len(text)
