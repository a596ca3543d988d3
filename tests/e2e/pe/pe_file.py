"""Reads a PE executable's headers, import list and resources, and the version block, with
nothing but the standard library."""

import struct

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24

MACHINES = {0x8664: "x86_64", 0x14C: "i686"}
SUBSYSTEM_WINDOWS_GUI = 2


class PeError(ValueError):
    pass


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise PeError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise PeError("no PE signature")
        coff = pe + 4
        self.machine, sections, _, _, _, optional_size, self.characteristics = struct.unpack_from(
            "<HHIIIHH", data, coff)
        optional = coff + 20
        magic = struct.unpack_from("<H", data, optional)[0]
        if magic not in (0x10B, 0x20B):
            raise PeError(f"unknown optional header magic 0x{magic:x}")
        self.pe32_plus = magic == 0x20B
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        self.os_version = struct.unpack_from("<HH", data, optional + 40)
        self.subsystem_version = struct.unpack_from("<HH", data, optional + 48)
        count_at, directories_at = (108, 112) if self.pe32_plus else (92, 96)
        count = struct.unpack_from("<I", data, optional + count_at)[0]
        self.directories = [struct.unpack_from("<II", data, optional + directories_at + 8 * i)
                            for i in range(count)]
        table = optional + optional_size
        self.sections = []
        for i in range(sections):
            name, vsize, va, raw_size, raw_ptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode("latin-1"), va, max(vsize, raw_size),
                                  raw_ptr, raw_size))

    @classmethod
    def load(cls, path):
        with open(path, "rb") as f:
            return cls(f.read())

    @property
    def machine_name(self):
        return MACHINES.get(self.machine, f"0x{self.machine:x}")

    def offset(self, rva):
        for _, va, size, raw_ptr, raw_size in self.sections:
            if va <= rva < va + size:
                if rva - va >= raw_size:
                    raise PeError(f"RVA 0x{rva:x} lies in uninitialised data")
                return raw_ptr + rva - va
        raise PeError(f"RVA 0x{rva:x} is in no section")

    def read(self, rva, size):
        start = self.offset(rva)
        return self.data[start:start + size]

    def c_string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("latin-1")

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    # --- imports --------------------------------------------------------------------------------

    def _entries(self, index, layout, in_use):
        """The entries of data directory index, each unpacked by layout, up to the first that
        in_use(fields) finds empty: the table's end."""
        rva, _ = self.directory(index)
        if not rva:
            return
        at = self.offset(rva)
        while True:
            fields = struct.unpack_from(layout, self.data, at)
            if not in_use(fields):
                return
            yield fields
            at += struct.calcsize(layout)

    def _imports(self):
        """(lookup, name, thunks) of each DLL in the import directory."""
        for lookup, _, _, name, thunks in self._entries(1, "<IIIII",
                                                        lambda f: f[0] or f[3] or f[4]):
            yield lookup, name, thunks

    def imported_dlls(self):
        """Names of the DLLs in the import directory, as written in the file."""
        return [self.c_string(name) for _, name, _ in self._imports()]

    def imported_functions(self):
        """[(dll, function)] of the import directory, the DLL names lower-cased; a function
        imported by ordinal reads "#<ordinal>"."""
        found = []
        width, ordinal_flag = (8, 1 << 63) if self.pe32_plus else (4, 1 << 31)
        for lookup, name, thunks in self._imports():
            dll = self.c_string(name).lower()
            entry = self.offset(lookup or thunks)
            while True:
                value = int.from_bytes(self.data[entry:entry + width], "little")
                if value == 0:
                    break
                if value & ordinal_flag:
                    found.append((dll, f"#{value & 0xFFFF}"))
                else:
                    found.append((dll, self.c_string((value & 0x7FFFFFFF) + 2)))
                entry += width
        return found

    def delay_imported_dlls(self):
        return [self.c_string(fields[1]) for fields in self._entries(13, "<8I", any)]

    # --- resources ------------------------------------------------------------------------------

    def resources(self):
        """{(type, name, language): bytes}; type and name are ints, or strings for named ones."""
        rva, _ = self.directory(2)
        if not rva:
            return {}
        base = self.offset(rva)
        found = {}

        def entries(at):
            named, ids = struct.unpack_from("<HH", self.data, base + at + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from("<II", self.data, base + at + 16 + 8 * i)
                if name & 0x80000000:
                    length = struct.unpack_from("<H", self.data, base + (name & 0x7FFFFFFF))[0]
                    start = base + (name & 0x7FFFFFFF) + 2
                    name = self.data[start:start + 2 * length].decode("utf-16-le")
                yield name, target

        for kind, kind_dir in entries(0):
            for name, name_dir in entries(kind_dir & 0x7FFFFFFF):
                for language, leaf in entries(name_dir & 0x7FFFFFFF):
                    if leaf & 0x80000000:
                        raise PeError("resource tree deeper than type/name/language")
                    data_rva, size, _, _ = struct.unpack_from("<IIII", self.data, base + leaf)
                    found[(kind, name, language)] = self.read(data_rva, size)
        return found

    def resource(self, kind, name):
        """The resource's bytes in its (first) language, or None."""
        for (k, n, _), data in sorted(self.resources().items(), key=lambda item: str(item[0])):
            if k == kind and n == name:
                return data
        return None


def parse_version_info(data):
    """The VS_VERSIONINFO block as {"fixed": {...}, "strings": {table: {key: value}},
    "translations": [(language, code page)]}."""
    result = {"fixed": None, "strings": {}, "translations": []}

    def node(at):
        length, value_length, kind = struct.unpack_from("<HHH", data, at)
        end = at + length
        key_end = at + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[at + 6:key_end].decode("utf-16-le")
        value_at = _align4(key_end + 2)
        if kind == 1:  # text: value_length counts characters, the end marker included
            text_end = value_at
            while text_end < end and data[text_end:text_end + 2] != b"\0\0":
                text_end += 2
            value = data[value_at:text_end].decode("utf-16-le")
            children_at = _align4(min(end, value_at + 2 * value_length))
        else:
            value = data[value_at:value_at + value_length]
            children_at = _align4(value_at + value_length)
        children = []
        at = children_at
        while at + 6 <= end:
            child, at = node(at)
            children.append(child)
        return (key, value, children), _align4(end)

    (key, fixed, children), _ = node(0)
    if key != "VS_VERSION_INFO":
        raise PeError(f"version block named {key!r}")
    if fixed:
        names = ["signature", "struct_version", "file_version_ms", "file_version_ls",
                 "product_version_ms", "product_version_ls", "file_flags_mask", "file_flags",
                 "file_os", "file_type", "file_subtype", "file_date_ms", "file_date_ls"]
        result["fixed"] = dict(zip(names, struct.unpack_from("<13I", fixed)))
    for block_key, _, block_children in children:
        if block_key == "StringFileInfo":
            for table, _, strings in block_children:
                result["strings"][table] = {k: v for k, v, _ in strings}
        elif block_key == "VarFileInfo":
            for var_key, value, _ in block_children:
                if var_key == "Translation":
                    result["translations"] += [struct.unpack_from("<HH", value, i)
                                               for i in range(0, len(value) - 3, 4)]
    return result


def version_text(ms, ls):
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"


def _align4(n):
    return (n + 3) & ~3
