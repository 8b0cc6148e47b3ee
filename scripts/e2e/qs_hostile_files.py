"""Files that lie or swell, made from the game's own resources.zip: an
entry whose listed size is forged, zip bombs (small entries that inflate to
far more than their kind allows), an image whose header declares a huge
picture, one that is no PNG. The error cases hand them to the real game, and
the unit tests' archive of them is written by this module's command line:

    qs_hostile_files.py RESOURCES_ZIP OUT_ZIP

Every archive for the game keeps all of its entries but the one it breaks.
"""
import io
import os
import struct
import sys
import tempfile
import zipfile
import zlib

# Offsets of the uncompressed size in a ZIP's local header and in its
# central directory entry.
LOCAL_SIZE_OFFSET = 22
CENTRAL_SIZE_OFFSET = 24
CENTRAL_SIGNATURE = b"PK\x01\x02"


def forged_size(archive, name, size=None, flip_bit=None):
    """`archive` (bytes) with the uncompressed size of `name` set to `size`,
    or with bit `flip_bit` of it flipped, in both places a ZIP lists it."""
    with zipfile.ZipFile(_as_file(archive)) as z:
        info = z.getinfo(name)
    data = bytearray(archive)
    local = info.header_offset + LOCAL_SIZE_OFFSET
    listed = struct.unpack_from("<I", data, local)[0]
    new = size if size is not None else listed ^ (1 << flip_bit)
    struct.pack_into("<I", data, local, new)
    # The central entry of `name`: the one whose file name follows it.
    encoded = name.encode()
    at = data.find(CENTRAL_SIGNATURE)
    while at >= 0:
        name_length = struct.unpack_from("<H", data, at + 28)[0]
        if bytes(data[at + 46:at + 46 + name_length]) == encoded:
            struct.pack_into("<I", data, at + CENTRAL_SIZE_OFFSET, new)
            return bytes(data)
        at = data.find(CENTRAL_SIGNATURE, at + 4)
    raise ValueError("%s is not in the archive's directory" % name)


def replaced_entry(archive, name, write):
    """`archive` with the entry `name` replaced by what write(stream) writes,
    deflated, and every other entry as it was."""
    out_path = _scratch_path()
    with zipfile.ZipFile(_as_file(archive)) as source, zipfile.ZipFile(out_path, "w") as out:
        for info in source.infolist():
            if info.filename == name:
                continue
            out.writestr(info, source.read(info))
        _write_entry(out, name, write)
    with open(out_path, "rb") as f:
        data = f.read()
    os.unlink(out_path)
    return data


def _write_entry(out, name, write):
    info = zipfile.ZipInfo(name, (2026, 1, 1, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    with out.open(info, "w") as stream:
        write(stream)


def zeros(count):
    """A writer of `count` zero bytes: deflated, a zip bomb."""
    def write(stream):
        chunk = bytes(1 << 20)
        left = count
        while left > 0:
            stream.write(chunk[:min(left, len(chunk))])
            left -= len(chunk)
    return write


def content(data):
    return lambda stream: stream.write(data)


def png_header_claiming(width, height):
    """A PNG that is only a header declaring width x height RGBA pixels."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IEND", b"")


def bmp_header_claiming(width, height):
    """A BMP header (the engine reads BMPs too) declaring a huge picture."""
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, 0, 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info), 0, 0, 14 + len(info)) + info


def _as_file(data):
    return io.BytesIO(data)


def _scratch_path():
    handle, path = tempfile.mkstemp(prefix="qs_hostile_", suffix=".zip")
    os.close(handle)
    return path


GiB = 1 << 30
MiB = 1 << 20


def font_xml(pages):
    """A bitmap font's XML naming `pages` (file names beside it)."""
    textures = "".join('  <Texture index="%d" filename="%s" hasAlpha="true" />\n' % (i, page)
                       for i, page in enumerate(pages))
    return ('<?xml version="1.0"?>\n<font type="bitmap">\n%s  <c c="X" r="0, 0, 8, 8" u="0" o="0" i="0" />\n'
            '</font>\n' % textures).encode()


def unit_fixture(archive):
    """One archive of hostile entries for the unit tests, each of a kind and
    under a name of its own, beside good ones of every kind: the game's
    title image, first font, first checkmark and mesh. The game mounts its
    archive without paths, so no two file names are the same."""
    with zipfile.ZipFile(_as_file(archive)) as game:
        title = game.read("images/title_screen.png")
        font = game.read("fonts/font_comic_16.xml")
        page = game.read("fonts/font_comic_16_0.png")
        check = game.read("icons/checkmark_24.png")
        mesh = game.read("meshes/plane_1920x1200.3ds")
    entries = [("images/good.png", title), ("fonts/good.xml", font), ("fonts/font_comic_16_0.png", page),
                           ("icons/good_icon.png", check), ("meshes/good.3ds", mesh),
                           ("fonts/forged_size.xml", font), ("images/bit30.png", title),
                           ("images/huge_picture.png", png_header_claiming(65535, 65535)),
                           ("images/not_png.png", bmp_header_claiming(30000, 30000)),
                           ("fonts/huge_page.xml", font_xml(["huge_page_0.png"])),
                           ("fonts/huge_page_0.png", png_header_claiming(4096, 4096)),
                           # Five pages of 512 x 512: each within a page's
                           # limit, more than a font's pages together.
                           ("fonts/many_pages.xml", font_xml(["page_%d.png" % i for i in range(5)]))]
    entries += [("fonts/page_%d.png" % i, png_header_claiming(512, 512)) for i in range(5)]
    bombs = [("images/bomb.png", GiB), ("fonts/bomb.xml", 256 * MiB), ("meshes/bomb.3ds", 64 * MiB),
             ("icons/bomb_icon.png", 64 * MiB)]
    path = _scratch_path()
    with zipfile.ZipFile(path, "w") as out:
        for name, data in entries:
            # The forged ones deflated, as the engine inflates them to the size listed.
            deflate = name in ("fonts/forged_size.xml", "images/bit30.png")
            out.writestr(zipfile.ZipInfo(name, (2026, 1, 1, 0, 0, 0)), data,
                         zipfile.ZIP_DEFLATED if deflate else zipfile.ZIP_STORED)
        for name, count in bombs:
            _write_entry(out, name, zeros(count))
    with open(path, "rb") as f:
        data = f.read()
    os.unlink(path)
    data = forged_size(data, "fonts/forged_size.xml", size=0xF0000000)
    return forged_size(data, "images/bit30.png", flip_bit=30)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: qs_hostile_files.py RESOURCES_ZIP OUT_ZIP")
    with open(sys.argv[1], "rb") as f:
        archive = f.read()
    data = unit_fixture(archive)
    with open(sys.argv[2] + ".tmp", "wb") as f:
        f.write(data)
    os.replace(sys.argv[2] + ".tmp", sys.argv[2])


if __name__ == "__main__":
    main()
