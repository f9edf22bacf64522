// SPDX-License-Identifier: GPL-3.0-or-later
// Which picture file stands for an album folder, and saving a picture found
// inside a song as that folder's "folder.jpg".
//
// Names are matched without regard to ASCII case: music copied from other
// systems often carries "Folder.jpg" or "AlbumArt_{...}_Large.JPG", and those
// systems never told the cases apart. Among names of one kind the exact
// spelling comes first, then the byte-wise smallest, so the choice does not
// depend on the order the directory lists its entries in.
#pragma once

#include <functional>
#include <string>

namespace kiv {

// Receives diagnostic lines, among them "<path> 1" or "<path> 0" for every
// file tested; null when the log is off.
using MediaLog = std::function<void(const std::string&)>;

// The folder a song lies in: the path up to its last '/', or "/" when that
// '/' comes before index 2.
std::string songFolder(const std::string& songPath);
// folder + "/" + name, without doubling the root's slash.
std::string folderFile(const std::string& folder, const std::string& name);

// The first readable regular file matching "AlbumArt_*_Large.jpg", else
// "AlbumArt_*_Small.jpg".
bool findAlbumArtFile(const std::string& folder, std::string& path, const MediaLog& log = nullptr);
// "folder.jpg", else "cover.jpg", else findAlbumArtFile.
bool findFolderPicture(const std::string& folder, std::string& path, const MediaLog& log = nullptr);

// Copies the extracted picture to the folder's "folder.jpg" unless a file of
// that name exists or the picture does not decode. The copy appears whole or not at all; a folder that
// cannot be written (read-only card, full disk) gets nothing. False when
// nothing was saved.
bool saveFolderPicture(const std::string& extractedPicture, const std::string& folder);

}  // namespace kiv
