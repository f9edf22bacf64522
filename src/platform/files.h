// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kiv {
// mkdir -p with the given mode for the folders it makes.
bool makeDirectories(const std::string& path, unsigned mode = 0700);

enum class FileRead { Read, Missing, Failed };

// Reads a whole regular file, following links. Anything else (a folder, a
// FIFO, a device) is refused without waiting on it. why tells a failure in
// words for the log.
FileRead readRegularFile(const std::string& path, std::string& bytes, std::string& why);
// Why path (links followed) is not a regular file this user may read, in
// words; empty when it is one. A FIFO or a device in its place is told
// without waiting on it.
std::string regularFileProblem(const std::string& path);

// Who may read a file written below: this user alone, or whoever the umask
// lets read a new file (what other programs and users share, such as the
// files in music folders).
enum class FileAccess { Private, Shared };

// Puts bytes in place of the file at path, or of the file its links lead
// to: written to a temporary in the same folder, put on storage and renamed
// over it, so a crash leaves either the old file or the new one.
bool replaceFile(const std::string& path, const std::string& bytes,
                 FileAccess access = FileAccess::Private);
// As above, the file's bytes given as pieces in order, for a large file that
// is never held whole.
using FilePieces = std::span<const std::string_view>;
bool replaceFile(const std::string& path, FilePieces pieces, FileAccess access = FileAccess::Private);
// As replaceFile (private), but never through a link: false, and nothing
// written, unless path is missing or a plain file of this user.
bool replaceOwnFile(const std::string& path, FilePieces pieces);
// As replaceFile, but only where nothing is at path yet (a link there counts
// as taken); its temporaries are those removeStaleTemporaries(path) clears.
bool createFile(const std::string& path, const std::string& bytes,
                FileAccess access = FileAccess::Private);

// Removes what killed writers of replaceFile left beside path.
void removeStaleTemporaries(const std::string& path);
// mkdir -p with mode 0700 for what is missing; empty when path is a folder
// then (links followed), else why not in words: "cannot be made (...)",
// "is not a folder".
std::string folderProblem(const std::string& path);
// As folderProblem, and the folder must be a real one (not a link) of this
// user: one another user made first is never ours to use.
std::string ownFolderProblem(const std::string& path);
// As ownFolderProblem, true when there is none and nobody else may enter it.
bool makePrivateFolder(const std::string& path);
// Why nothing can be made inside the folder at path (read-only, no
// permission); empty when something can.
std::string folderWriteProblem(const std::string& path);
// Why the folder at path cannot be listed, or the file read (anything that
// gives bytes: a file, a pipe, a device); empty when it can. Neither waits.
std::string folderReadProblem(const std::string& path);
std::string fileReadProblem(const std::string& path);
// The running program's file; empty when the system does not tell.
std::string programPath();
// The local file a "file://" URI names; empty for any other URI or a
// malformed one.
std::string pathFromFileUri(const std::string& uri);
// What another program may have opened: a folder, or a file whose name is a
// music file's.
bool isSongOrFolder(const std::string& path);
}  // namespace kiv
