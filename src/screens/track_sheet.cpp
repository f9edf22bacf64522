// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/track_sheet.h"

#include <algorithm>

#include "context/app.h"
#include "graphics/draw.h"
#include "screens/song_ring.h"
#include "screens/track_rows.h"

namespace kiv {

namespace {

constexpr int RingMargin = 2;  // bands held beyond the view at either end

int rowHeight(const App& app) { return app.lists.metrics.trackRowHeight; }

int floorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The ring's slot of a band it holds, or -1.
int slotOf(const SongRing& ring, int band) {
  if (!ring.initialised || band < ring.firstRow || band >= ring.firstRow + ring.count) return -1;
  return (ring.firstSlot + band - ring.firstRow) % ring.count;
}

// The part of a band picture at y that falls in the view: copied, or keyed
// on `key` when keyed.
void blitBand(App& app, const Surface& band, const TrackListView& view, int y, bool keyed,
              uint16_t key) {
  const int from = std::max(y, view.y), to = std::min(y + band.height, view.y + view.height);
  if (!band.hasPixels() || to <= from) return;
  const int width = std::min(band.width, view.width);
  if (keyed)
    blitKeyedBy(band, app.display, view.x, from, width, to - from, 0, from - y, key, AlphaOpaque);
  else
    blit(band, app.display, view.x, from, width, to - from, 0, from - y, BlitCopy, AlphaOpaque);
}

// The whole sheet's first pixel, which a keyed blit of it would key on:
// the head's, or the background's, which no row's text reaches.
uint16_t sheetKey(const App& app, const TrackListSheet& sheet) {
  if (sheet.head != nullptr && sheet.head->hasPixels()) return sheet.head->pixels[0];
  const Surface& background = app.skin.trackListBackground;
  return background.hasPixels() ? background.pixels[0] : 0;
}

// The head's rows that fall in the band, pixel for pixel: it was drawn on
// the same background, so the band's alpha plane already matches it.
void copyHead(const Surface& head, Surface& band, int top) {
  const int from = std::max(top, 0), to = std::min(top + band.height, head.height);
  if (head.width != band.width) return;
  for (int y = from; y < to; ++y)
    std::copy_n(head.pixels.begin() + static_cast<size_t>(y) * head.width, head.width,
                band.pixels.begin() + static_cast<size_t>(y - top) * band.width);
}

}  // namespace

bool drawTrackBand(App& app, const TrackListSheet& sheet, Surface& band, int top, int height) {
  const int r = rowHeight(app);
  if (sheet.height <= 0 || r <= 0 ||
      !scaleSurfaceRows(band, app.skin.trackListBackground, sheet.width, sheet.height, top, height))
    return false;
  if (sheet.head != nullptr && sheet.head->hasPixels()) copyHead(*sheet.head, band, top);
  // Only the rows whose texts reach into the band.
  const RowReach reach = rowReach(app);
  const int first = std::max(0, floorDiv(top - sheet.rowsTop - reach.below, r) + 1);
  const int last = std::min(sheet.rowCount, static_cast<int>(sheet.rows.size())) - 1;
  const int lastReaching = floorDiv(top + height - sheet.rowsTop + reach.above - 1, r);
  TrackRowPen pen{app, band, {}};
  for (int i = first; i <= std::min(last, lastReaching); ++i)
    pen.row(i + 1, sheet.rows.row(static_cast<size_t>(i)), sheet.rowsTop + i * r - top);
  return true;
}

void paintTrackRing(App& app, SongRing& ring, const TrackListSheet& sheet, const TrackListView& view) {
  const int r = rowHeight(app);
  if (r <= 0 || view.height <= 0 || !app.skin.trackListBackground.hasPixels()) return;
  const int bands = (sheet.height + r - 1) / r;
  if (bands <= 0) return;
  const int count = std::min(bands, (view.height + r - 1) / r + 1 + 2 * RingMargin);
  if (ring.count != count || (ring.initialised && ring.labels[0].width != sheet.width))
    resetSongRing(ring, count);
  const int firstShown = std::clamp((view.y - view.listTop) / r, 0, bands - 1);
  moveSongRing(ring, std::clamp(firstShown - RingMargin, 0, bands - count),
               [&](Surface& label, int band) {
                 const int top = band * r;
                 if (!drawTrackBand(app, sheet, label, top, std::min(r, sheet.height - top)))
                   resetSurface(label, false);
               });
  for (int band = firstShown; band < ring.firstRow + count; ++band) {
    const int y = view.listTop + band * r;
    if (y >= view.y + view.height) break;
    blitBand(app, ring.labels[static_cast<size_t>(slotOf(ring, band))], view, y, false, 0);
  }
}

void paintTrackBandOver(App& app, const SongRing& ring, const TrackListSheet& sheet,
                        const TrackListView& view, int band) {
  const int slot = slotOf(ring, band);
  if (slot < 0) return;
  blitBand(app, ring.labels[static_cast<size_t>(slot)], view, view.listTop + band * rowHeight(app), true,
           sheetKey(app, sheet));
}

bool trackSheetFlipPicture(App& app, const TrackListSheet& sheet, Surface& picture, int& y) {
  const int height = app.geometry.screenHeight, total = sheet.height;
  if (total <= height) return drawTrackBand(app, sheet, picture, 0, total);
  const int start = y < 0 ? -y : 0, rows = std::min(height + height / 8, total - start);
  y = 0;
  return rows > 0 && drawTrackBand(app, sheet, picture, start, rows);
}

}  // namespace kiv
