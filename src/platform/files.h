#pragma once

#include <string>

namespace kiv {
// mkdir -p with the given mode for the folders it makes.
bool makeDirectories(const std::string& path, unsigned mode = 0700);
// mkdir -p with mode 0700, then true only when the folder is a real one (not
// a link) of this user: one another user made first is never ours to use.
bool makeOwnFolder(const std::string& path);
// As makeOwnFolder, and nobody else may enter it either.
bool makePrivateFolder(const std::string& path);
}  // namespace kiv
