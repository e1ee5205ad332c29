#!/usr/bin/python3
"""Every function of a linked program can be unwound through.

An exception thrown, or caught and rethrown, inside a function reaches the
handler above it only if the unwinder finds the function's frame description
(FDE).  The unwinder looks a code address up in the program's .eh_frame_hdr
table: the last entry whose start is at or below the address, then checks
that the FDE it points to covers the address; if not, the exception finds no
handler and the program ends.  GCC writes FDEs that cover no code at all (an
empty cold part of a function, a function optimised away to nothing); a
linker that lets such an FDE take the table's entry for an address where a
real function starts leaves that function impossible to unwind through.

This test reads the tables of every program given (or every program in the
folders given) and fails on any function whose start the table's lookup does
not lead to its own FDE.
"""
import argparse
import bisect
import mmap
import pathlib
import struct
import subprocess
import sys

DW_EH_PE_omit = 0xFF


class Elf:
    def __init__(self, path):
        with path.open("rb") as f:
            # Mapped, not read: only the pages of the headers and tables are touched.
            self.data = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
        d = self.data
        if d[:4] != b"\x7fELF" or d[4] != 2 or d[5] != 1:
            raise ValueError("not a 64-bit little-endian ELF file")
        shoff, = struct.unpack_from("<Q", d, 0x28)
        shentsize, shnum, shstrndx = struct.unpack_from("<HHH", d, 0x3A)
        headers = [struct.unpack_from("<IIQQQQIIQQ", d, shoff + i * shentsize) for i in range(shnum)]
        names_offset = headers[shstrndx][4]
        self.sections = {}
        for h in headers:
            start = names_offset + h[0]
            name = d[start:d.find(b"\0", start)].decode()
            self.sections[name] = (h[3], h[4], h[5])  # address, file offset, size

    def section(self, name):
        address, offset, size = self.sections[name]
        return address, self.data[offset:offset + size]


def read_uleb(d, i):
    value = shift = 0
    while True:
        byte = d[i]
        i += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, i


def read_encoded(d, i, encoding, here, data_base):
    """A pointer of DWARF exception-header encoding `encoding` at d[i]."""
    kind = encoding & 0x0F
    formats = {0x00: "<Q", 0x02: "<H", 0x03: "<I", 0x04: "<Q", 0x0A: "<h", 0x0B: "<i", 0x0C: "<q"}
    if kind == 0x01:
        value, end = read_uleb(d, i)
    else:
        value, = struct.unpack_from(formats[kind], d, i)
        end = i + struct.calcsize(formats[kind])
    application = encoding & 0x70
    if application == 0x10:
        value += here + i
    elif application == 0x30:
        value += data_base
    elif application != 0:
        raise ValueError(f"pointer application {application:#x} not read")
    return value & 0xFFFFFFFFFFFFFFFF, end


def frame_descriptions(elf):
    """{address of each FDE in .eh_frame: (first code address, code length)}."""
    address, d = elf.section(".eh_frame")
    cie_encoding = {}
    fdes = {}
    i = 0
    while i + 4 <= len(d):
        length, = struct.unpack_from("<I", d, i)
        if length == 0:
            break
        if length == 0xFFFFFFFF:
            raise ValueError("64-bit DWARF frame entries not read")
        start, body = i, i + 4
        cie_pointer, = struct.unpack_from("<I", d, body)
        if cie_pointer == 0:
            augmentation = d[body + 5:d.index(b"\0", body + 5)].decode()
            j = body + 5 + len(augmentation) + 1
            _, j = read_uleb(d, j)  # code alignment
            _, j = read_uleb(d, j)  # data alignment (signed; only skipped)
            _, j = read_uleb(d, j)  # return address register
            encoding = 0x00
            if augmentation.startswith("z"):
                _, j = read_uleb(d, j)
                for letter in augmentation[1:]:
                    if letter == "R":
                        encoding = d[j]
                        j += 1
                    elif letter == "L":
                        j += 1
                    elif letter == "P":
                        _, j = read_encoded(d, j + 1, d[j], address, 0)
                    elif letter not in "S":
                        raise ValueError(f"CIE augmentation {augmentation!r} not read")
            cie_encoding[start] = encoding
        else:
            encoding = cie_encoding[body - cie_pointer]
            first, j = read_encoded(d, body + 4, encoding, address, 0)
            length_of_code, _ = read_encoded(d, j, encoding & 0x0F, address, 0)
            fdes[address + start] = (first, length_of_code)
        i = body + length
    return fdes


def search_table(elf):
    """The .eh_frame_hdr table: [(first code address, FDE address)], sorted."""
    address, d = elf.section(".eh_frame_hdr")
    version, pointer_encoding, count_encoding, table_encoding = d[0:4]
    if version != 1 or table_encoding == DW_EH_PE_omit or count_encoding == DW_EH_PE_omit:
        raise ValueError(".eh_frame_hdr has no search table")
    _, i = read_encoded(d, 4, pointer_encoding, address, address)
    count, i = read_encoded(d, i, count_encoding, address, address)
    table = []
    for _ in range(count):
        first, i = read_encoded(d, i, table_encoding, address, address)
        fde, i = read_encoded(d, i, table_encoding, address, address)
        table.append((first, fde))
    return table


def unreachable_functions(elf):
    """Code addresses where a function starts that the table's lookup misses."""
    fdes = frame_descriptions(elf)
    table = search_table(elf)
    starts = [first for first, _ in table]
    missed = []
    for first, length in sorted(set(fdes.values())):
        if length == 0:
            continue
        # What the unwinder does: the last entry at or below the address.
        k = bisect.bisect_right(starts, first) - 1
        found = fdes.get(table[k][1]) if k >= 0 else None
        if found is None or not found[0] <= first < found[0] + found[1]:
            empty_beside = sum(1 for f, n in fdes.values() if f == first and n == 0)
            missed.append((first, length, empty_beside))
    return missed


def function_names(path, addresses):
    wanted = {f"{a:016x}" for a in addresses}
    names = {}
    listing = subprocess.run(["nm", "-C", str(path)], capture_output=True, text=True).stdout
    for line in listing.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[0] in wanted:
            names.setdefault(int(parts[0], 16), []).append(parts[2])
    return names


def is_program(path):
    if not path.is_file() or not path.stat().st_mode & 0o111:
        return False
    with path.open("rb") as f:
        return f.read(4) == b"\x7fELF"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", action="append", default=[], type=pathlib.Path,
                        help="a program that must be there and is checked")
    parser.add_argument("--folder", action="append", default=[], type=pathlib.Path,
                        help="a folder whose programs are all checked")
    args = parser.parse_args()

    programs = set()
    for program in args.program:
        if not is_program(program):
            print(f"{program}: no program there; build it first")
            return 1
        programs.add(program.resolve())
    for folder in args.folder:
        programs.update(p.resolve() for p in folder.iterdir() if is_program(p))

    failed = False
    for program in sorted(programs):
        missed = unreachable_functions(Elf(program))
        if not missed:
            continue
        failed = True
        names = function_names(program, [first for first, _, _ in missed])
        print(f"{program}: {len(missed)} function(s) an exception cannot be unwound through:")
        for first, length, empty_beside in missed:
            print(f"  {first:#x} ({length} bytes, {empty_beside} empty frame description(s) at the "
                  f"same start): {' / '.join(names.get(first, ['?']))}")
    print(f"{len(programs)} program(s) checked")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
