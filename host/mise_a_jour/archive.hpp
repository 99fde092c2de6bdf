#pragma once
// Unpacking an application archive (tar, gzip-compressed or not) into an empty folder. Only
// regular files and folders are taken; a link, a device, an absolute name or a name climbing
// out with ".." refuses the whole archive. Only ever called on a package whose signature holds.
#include <filesystem>

namespace kemora::maj {

// Throws Refus with a French reason; the folder may then hold part of the archive.
void deballer(const std::filesystem::path& archive, const std::filesystem::path& dossier);

}  // namespace kemora::maj
