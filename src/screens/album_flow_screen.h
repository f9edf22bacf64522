// The album flow screen's own state. Its covers and their cache belong to
// the media side; what the screen itself keeps arrives with its chrome.
#pragma once

namespace kiv {

struct AlbumFlowScreen {
  bool infoPanelOpen = false;  // the info panel replaces the centre cover
};

}  // namespace kiv
