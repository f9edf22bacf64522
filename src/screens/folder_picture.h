// The folder browser's picture: every row of the browsed folder drawn once
// into one tall Surface, so scrolling costs a single blit per frame.
#pragma once

namespace kiv {

struct App;
class FontLibrary;
struct Display;
struct Geometry;
struct Library;
struct Skin;
struct Surface;

// Draws FolderList (row 0 the folder itself, then its subfolders with the
// marker where they hold subfolders of their own) for BrowseFolder.
void buildFolderPicture(Surface& picture, Library& lib, const Geometry& g, const Display& display,
                        const Skin& skin,
                        FontLibrary& fonts);
// After the folder list was loaded: its limits, from the top, and its picture.
void folderListRebuilt(App& app);

}  // namespace kiv
