#include "common/asset_file.h"

#include <unistd.h>

#include <cstring>
#include <cwchar>
#include <optional>
#include <set>
#include <string>

#include "common/file_limits.h"
#include "common/log.h"
#include "common/regular_file.h"

using namespace irr;

namespace {

const char* const GoesOnWithout = "the game goes on without it";

// Paths already refused, so that an asset asked for again logs nothing more.
std::set<std::string> refused;

bool refuse(const std::string& path, const std::string& line) {
    if (refused.insert(path).second) {
        logMessage(line.c_str());
    }
    return false;
}

AssetLimit limitFor(const io::path& path) {
    if (core::hasFileExtension(path, "xml")) {
        return FontXmlLimit;
    }
    if (core::hasFileExtension(path, "3ds")) {
        return MeshLimit;
    }
    const std::string name(path.c_str());
    return name.rfind("icons/", 0) == 0 ? IconLimit : ScreenImageLimit;
}

// The size the first archive that has `path` lists for it: what the engine
// inflates the entry to.
std::optional<uint64_t> archivedSize(io::IFileSystem& files, const io::path& path) {
    for (u32 i = 0; i < files.getFileArchiveCount(); ++i) {
        const io::IFileList* list = files.getFileArchive(i)->getFileList();
        const s32 index = list->findFile(path);
        if (index >= 0) {
            return list->getFileSize(static_cast<u32>(index));
        }
    }
    return std::nullopt;
}

// The size the engine will read `path` at, or nothing if it will find no
// file to read (it then says so itself). Refuses a file past `maxBytes`,
// and a loose one that is not a regular file.
std::optional<uint64_t> sizeWithin(io::IFileSystem& files, const io::path& path, uint64_t maxBytes, bool& ok) {
    const std::string name(path.c_str());
    ok = refused.count(name) == 0;
    if (!ok) {
        return std::nullopt;
    }
    std::optional<uint64_t> bytes = archivedSize(files, path);
    if (bytes) {
        if (*bytes > maxBytes) {
            ok = refuse(name, fileProblemLine(name.c_str(), FileCheck::TooLarge, maxBytes, GoesOnWithout));
        }
        return bytes;
    }
    const CheckedFile loose = openCheckedFile(name.c_str(), maxBytes);
    if (loose.check == FileCheck::Regular) {
        bytes = static_cast<uint64_t>(lseek(loose.fd, 0, SEEK_END));
        close(loose.fd);
    } else if (loose.check == FileCheck::NotRegular || loose.check == FileCheck::TooLarge) {
        ok = refuse(name, fileProblemLine(name.c_str(), loose.check, maxBytes, GoesOnWithout));
    }
    return bytes;
}

uint32_t bigEndian32(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// Width x height as a PNG's header declares them; nothing if the file is
// no PNG. The engine would also try its other image readers on it, each
// with its own header to trust: only PNG is let through.
std::optional<uint64_t> pngPixels(io::IFileSystem& files, const io::path& path) {
    static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char header[24] = {};
    io::IReadFile* file = files.createAndOpenFile(path);
    if (!file) {
        return std::nullopt;
    }
    const s32 got = file->read(header, sizeof header);
    file->drop();
    if (got != static_cast<s32>(sizeof header) || std::memcmp(header, Signature, sizeof Signature) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    return uint64_t{bigEndian32(header + 16)} * bigEndian32(header + 20);
}

// Checks an image past its size check; `pixelsLeft` is what its kind still allows.
bool imageWithin(io::IFileSystem& files, const io::path& path, uint64_t& pixelsLeft) {
    const std::optional<uint64_t> pixels = pngPixels(files, path);
    if (pixels && *pixels <= pixelsLeft) {
        pixelsLeft -= *pixels;
        return true;
    }
    const std::string name(path.c_str());
    return refuse(
        name, name + " is not a PNG image of at most " + std::to_string(pixelsLeft) + " pixels; " + GoesOnWithout);
}

// An asset within `limit`, of which `bytesLeft` and `pixelsLeft` remain (less
// than the whole for the second page of a font).
bool withinLimit(io::IFileSystem& files, const io::path& path, uint64_t& bytesLeft, uint64_t& pixelsLeft,
                 bool image) {
    bool ok = true;
    const std::optional<uint64_t> bytes = sizeWithin(files, path, bytesLeft, ok);
    if (!ok || !bytes) {
        return ok;
    }
    bytesLeft -= *bytes;
    return !image || imageWithin(files, path, pixelsLeft);
}

// A bitmap font names its page images in its XML, relative to its folder;
// the engine opens them as it loads the font.
bool fontPagesUsable(io::IFileSystem& files, const io::path& fontPath) {
    io::IXMLReader* xml = files.createXMLReader(fontPath);
    if (!xml) {
        return true;
    }
    uint64_t bytesLeft = FontPagesLimit.bytes;
    uint64_t pixelsLeft = FontPagesLimit.pixels;
    bool pagesUsable = true;
    const io::path folder = files.getFileDir(fontPath);
    while (pagesUsable && xml->read()) {
        if (xml->getNodeType() == io::EXN_ELEMENT && std::wcscmp(xml->getNodeName(), L"Texture") == 0) {
            const io::path page = folder + "/" + io::path(xml->getAttributeValueSafe(L"filename"));
            pagesUsable = withinLimit(files, page, bytesLeft, pixelsLeft, true);
        }
    }
    xml->drop();
    return pagesUsable;
}

}  // namespace

bool assetReadable(io::IFileSystem& files, const io::path& path) {
    const AssetLimit limit = limitFor(path);
    uint64_t bytesLeft = limit.bytes;
    uint64_t pixelsLeft = limit.pixels;
    const bool image = core::hasFileExtension(path, "png");
    if (!withinLimit(files, path, bytesLeft, pixelsLeft, image)) {
        return false;
    }
    return !core::hasFileExtension(path, "xml") || fontPagesUsable(files, path);
}
