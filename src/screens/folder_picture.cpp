#include "screens/folder_picture.h"

#include <algorithm>

#include "app/app.h"
#include "graphics/draw.h"
#include "graphics/text.h"
#include "library/folder_browser.h"
#include "screens/list_geometry.h"
#include "screens/scroll_limits.h"

namespace kiv {

namespace {

using G = ListGeometry;
constexpr int HeaderExtraWidth = -16;

}  // namespace

void buildFolderPicture(Surface& picture, Library& lib, const Geometry& g, const Display& display,
                        const Skin& skin,
                        FontLibrary& fonts) {
  const int s = g.uiScale;
  const int r = G::RowHeight * s;
  const int rows = static_cast<int>(lib.FolderList.size());
  if (!sizeSurface(picture, g.screenWidth, g.screenHeight + r * (rows + 2))) return;
  picture.alphaSize = 0;
  std::fill(picture.pixels.begin(), picture.pixels.begin() + size_t(picture.width) * picture.height, 0xFFFF);
  // The background repeats down the whole picture.
  const Surface& back = skin.folderListBackground;
  if (back.hasPixels())
    for (int y = 0; y < picture.height; y += back.height)
      blitOnto(picture, &display, back, 0, y, 0, 0, 0, 0, BlitCopy, AlphaOpaque);

  const Surface& marker = skin.subfolderMarker;
  Surface label;
  for (int i = 0; i < rows; ++i) {
    int top = s * (g.touchHeight / 2 + G::FolderRowsTop) + i * r;
    int textHeight = (i == 0 ? G::LabelTextHeight : G::RowTextHeight) * s;
    int ok = i == 0 ? renderText(label, fonts, textHeight, G::HeadingWeight, G::TextColour, lib.BrowseFolder,
                                 TextWordBreak, g.screenWidth, g.screenHeight, HeaderExtraWidth, G::White)
                    : renderText(label, fonts, textHeight, G::RowTextWeight, G::TextColour,
                                 "   " + std::string(lib.FolderList[i]), TextLeft, 0, 0, 0, G::White);
    if (ok)
      blitOnto(picture, &display, label, G::FolderTextX * s, top + (r / 2 - textHeight) / 2, 0, 0, 0, 0,
               BlitKeyed, AlphaOpaque);
    if (i > 0 && marker.hasPixels() && hasSubfolders(lib, folderRowPath(lib, i)))
      blitOnto(picture, &display, marker, s * (g.touchWidth - G::MarkerRight) - marker.width,
               top + (r / 2 - marker.height) / 2, 0, 0, 0, 0, BlitKeyed, AlphaOpaque);
  }
}

void folderListRebuilt(App& app) {
  setListLimits(app, app.lists.folderLimits, app.pointer.folderList, app.library.FolderListRows, "nF");
  app.debug("loaded folder");
  buildFolderPicture(app.lists.folderPicture, app.library, app.geometry, app.display, app.skin,
                     app.fonts);
}

}  // namespace kiv
