#pragma once

#include <irrlicht.h>

// The engine reads every asset with a plain fopen, from a mounted archive or
// else as a loose file in the working directory, and trusts whatever sizes
// the file declares. True when `path` may be handed to the engine:
// - it is neither in a mounted archive nor a loose file (the engine then
//   reports it missing, as ever), or the loose file cannot be opened;
// - or it is within the limit of its kind (common/file_limits.h): its size
//   as the first archive that has it lists it, else as a loose file, which
//   must be a regular file (a FIFO would hold the game for good);
// - and an image (.png) is a PNG within its kind's pixels; a font (.xml)
//   names page images that pass the same checks, within the limit of a
//   font's pages together.
// Otherwise logs one line naming the file, once per path, and the caller
// treats the asset as missing.
bool assetReadable(irr::io::IFileSystem& files, const irr::io::path& path);
