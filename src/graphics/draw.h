// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing into the Display: a frame is beginDraw, usually clearBackBuffer(0),
// blits and fills, endDraw (which presents). Blits work in view coordinates;
// fills, the clear and the fades on the physical back buffer. Results are
// 1 for done (also when clipping leaves nothing) and 0 for failure.
#pragma once

#include <cstdint>

#include "graphics/display.h"
#include "graphics/surface.h"

namespace kiv {

// 1, or 0 with lastError 105 while suspended.
int beginDraw(Display& display);
// Presents the back buffer; 0 with lastError 105 while suspended.
int endDraw(Display& display);
// Hands the whole back buffer to the output: 1, or 0 with lastError 105
// while suspended.
int present(Display& display);

// width/height 0 mean the whole source. 0 only when the source has no pixels.
int blit(const Surface& source, Display& display, int dstX, int dstY, int width, int height, int srcX,
         int srcY, uint32_t mode, int globalAlpha);
// As a BlitKeyed blit, keyed on `key`: for a part cut from a larger picture
// whose first pixel is the key.
int blitKeyedBy(const Surface& source, Display& display, int dstX, int dstY, int width, int height,
                int srcX, int srcY, uint16_t key, int globalAlpha);
// For a panel of factor (2 to MaxEnlargement) times the caller's
// resolution: destination coordinates in blocks of factor pixels, every
// source pixel becomes a factor x factor block.
constexpr int MaxEnlargement = 4;
int blitEnlarged(const Surface& source, Display& display, int factor, int dstX, int dstY, int width,
                 int height, int srcX, int srcY, uint32_t mode, int globalAlpha);
// Surface onto Surface; the destination's alpha plane is left alone. 0 when
// the display is missing or the destination has no pixels.
int blitOnto(Surface& destination, const Display* display, const Surface& source, int dstX, int dstY,
             int width, int height, int srcX, int srcY, uint32_t mode, int globalAlpha);

// The source rectangle stretched onto a destination rectangle of a Surface
// as a nine-slice: the edge pixels along each side keep their size (fewer
// where either rectangle is too small for two), the middle is stretched
// nearest-neighbour; edge 0 stretches the whole. The destination's alpha
// plane is left alone; 0 when either Surface has no pixels.
int blitNineSlice(Surface& destination, const Surface& source, int srcX, int srcY, int srcWidth,
                  int srcHeight, int edge, int dstX, int dstY, int dstWidth, int dstHeight,
                  uint32_t mode, int globalAlpha);
// The same stretch made into a width x height picture of its own, alpha
// plane included, for one drawn many times. 0 when the source rectangle is
// not inside the source or memory is short.
int stretchNineSlice(Surface& destination, const Surface& source, int srcX, int srcY, int srcWidth,
                     int srcHeight, int edge, int width, int height);

// Half-open [x1, x2) x [y1, y2) in physical pixels, corners in any order,
// with the selected brush at an alpha level.
int fillRect(Display& display, int x1, int y1, int x2, int y2, int alpha);
// The same rectangle given in view coordinates of a layout of
// screenWidth x screenHeight under a rotation.
int fillRectLogical(Display& display, int screenWidth, int screenHeight, int x1, int y1, int x2, int y2,
                    int alpha, Rotation rotation);
// Every byte of the back buffer becomes the low byte of value.
int clearBackBuffer(Display& display, int value);

// Darkens the back buffer in stages from 31/32 down while above 9/32,
// presenting each; returns endDraw's result.
int fadeOut(Display& display, int step);
// Brings the current back buffer up from 8/32 to full in stages, presenting
// each. Does nothing when memory for the copy is short.
void fadeIn(Display& display, int step);

// The previously selected brush, or none; a null brush sets lastError 113.
const Brush* selectBrush(Display& display, const Brush* brush);

// All of width, height, srcX, srcY zero: an exact copy. Otherwise a crop of
// min(width, source width) x min(height, source height) from (srcX, srcY),
// first filled with the low byte of fill when fill is not 0.
int copySurface(Surface& destination, const Surface& source, int width, int height, int srcX, int srcY,
                int fill);
// Nearest-neighbour resize in 8.8 fixed point; with fit the source keeps its
// aspect ratio inside width x height.
int scaleSurface(Surface& destination, const Surface& source, int width, int height, bool fit);
// Rows [firstRow, firstRow + rows) of what scaleSurface without fit makes of
// the source at width x height, pixel for pixel; only those rows are held.
int scaleSurfaceRows(Surface& destination, const Surface& source, int width, int height, int firstRow,
                     int rows);
// Maps the source onto corners top-left (x0, y0), top-right (x1, y1),
// bottom-left (x2, y2), bottom-right (x3, y3); one pair of opposite edges
// must be axis-parallel. reflect adds a darkened mirror below; withAlpha
// makes an alpha plane that masks the shape.
int warpSurface(Surface& destination, const Surface& source, int x0, int y0, int x1, int y1, int x2,
                int y2, int x3, int y3, int fill, bool reflect, bool withAlpha);
// The bottom rows (0 = a third of the height) upside down, at alpha 20.
int makeReflection(Surface& destination, const Surface& source, int rows);
// Rotated by degrees into its bounding box filled with the low byte of fill;
// alpha outside the rotated picture is 0.
int rotateSurface(Surface& destination, const Surface& source, int degrees, int fill);

// Round-down a * b / c with a 64-bit intermediate; -1 when c is 0 or the
// result does not fit.
int mulDiv(int a, int b, int c);
// The largest size that fits boxWidth x boxHeight with the aspect ratio of
// width x height kept: the full box height when that fits, else the width.
void fitIntoBox(int width, int height, int boxWidth, int boxHeight, int& outWidth, int& outHeight);

}  // namespace kiv
