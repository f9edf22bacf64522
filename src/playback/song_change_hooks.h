// What a song change asks of the album art, the album flow, the track list
// and the backlight. Each arrives with its own screen or service; until
// then these do nothing, so the song moves already call them in their place.
#pragma once

#include <string>

namespace kiv {

struct App;

// The album picture for the song's folder.
void showSongPicture(App& app, const std::string& songPath);
// The info bar's height from the new title, album and artist texts.
void layoutTitlePanel(App& app);
// Turns the album flow to the playing album.
void followPlayingAlbum(App& app);
// The album flow's albums from the music folders of a new queue.
void buildAlbumFlowList(App& app);
// The track list panel from the album list.
void buildTrackListPanel(App& app);
// Brings the lists' and the album flow's glides to rest.
void stopGlides(App& app);

}  // namespace kiv
