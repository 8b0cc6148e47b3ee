#include "common/asset_file.h"

#include <sys/stat.h>

#include <cwchar>
#include <set>
#include <string>

#include "common/log.h"

using namespace irr;

namespace {

// Paths already refused, so that an asset asked for again logs nothing more.
std::set<std::string> refused;

bool inArchive(io::IFileSystem& files, const io::path& path) {
    for (u32 i = 0; i < files.getFileArchiveCount(); ++i) {
        if (files.getFileArchive(i)->getFileList()->findFile(path) >= 0) {
            return true;
        }
    }
    return false;
}

bool looseFileUsable(const io::path& path) {
    const std::string name(path.c_str());
    if (refused.count(name) > 0) {
        return false;
    }
    // Looked at by name only: nothing is opened, so nothing can block.
    struct stat status {};
    if (stat(name.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
        return true;
    }
    refused.insert(name);
    logMessage((name + " is not a regular file; the game goes on without it").c_str());
    return false;
}

bool usable(io::IFileSystem& files, const io::path& path) { return inArchive(files, path) || looseFileUsable(path); }

// A bitmap font names its page images in its XML, relative to its folder;
// the engine opens them as it loads the font.
bool fontPagesUsable(io::IFileSystem& files, const io::path& fontPath) {
    io::IXMLReader* xml = files.createXMLReader(fontPath);
    if (!xml) {
        return true;
    }
    bool pagesUsable = true;
    const io::path folder = files.getFileDir(fontPath);
    while (xml->read()) {
        if (xml->getNodeType() == io::EXN_ELEMENT && std::wcscmp(xml->getNodeName(), L"Texture") == 0) {
            const io::path page = folder + "/" + io::path(xml->getAttributeValueSafe(L"filename"));
            pagesUsable = usable(files, page) && pagesUsable;
        }
    }
    xml->drop();
    return pagesUsable;
}

}  // namespace

bool assetReadable(io::IFileSystem& files, const io::path& path) {
    if (!usable(files, path)) {
        return false;
    }
    const bool font = core::hasFileExtension(path, "xml");
    return !font || fontPagesUsable(files, path);
}
