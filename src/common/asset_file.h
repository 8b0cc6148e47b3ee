#pragma once

#include <irrlicht.h>

// The engine reads every asset with a plain fopen: from a mounted archive,
// else as a loose file in the working directory. A FIFO there would hold the
// game for good, and a folder or a device holds no asset. True when `path`
// may be handed to the engine: it is in a mounted archive, or there is no
// such loose file (the engine then reports it missing, as ever), or it is a
// regular file; a font's page images are checked with its XML. Otherwise
// logs "<path> is not a regular file; the game goes on without it", once per
// path, and the caller treats the asset as missing.
bool assetReadable(irr::io::IFileSystem& files, const irr::io::path& path);
