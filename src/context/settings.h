// SPDX-License-Identifier: GPL-3.0-or-later
// The stored settings: one field per value name under "Software\Wex\KIV",
// loaded once at start-up and written back one value at a time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace kiv {

class Log;

constexpr const char* SettingsKey = "Software\\Wex\\KIV";
constexpr const char* CompanionKey = "Software\\Wex\\Dalt";
// Bytes a string value may hold, terminator included: long enough for any
// Linux path (PATH_MAX code units).
constexpr uint32_t StringFieldBytes = (4096 + 1) * 2;
constexpr uint32_t NumberFieldBytes = 4;

struct Settings {
  uint8_t DebugOn = 0;
  std::string LastFolder;  // the start folder of the folder browser
  std::string LastMusic;
  uint32_t MusicVolume = 80;
  uint8_t OffLCD = 25;
  uint8_t ACOffLCD = 0;
  uint8_t RepeatAlbum = 0;
  uint8_t PlayShuffle = 0;
  uint8_t AlwaysLoadEmbedAlbumPic = 0;
  uint8_t SaveLastMusic = 1;
  uint8_t LastPaused = 0;
  uint32_t LastDuration = 0;
  uint8_t SafeMode = 0;
  uint8_t ResumeAfterCall = 1;
  uint8_t FullScreenAlbum = 1;
  uint8_t FastAlbumPic = 1;
  uint8_t NoSoftKey = 0;
  std::string TimeFormat;
  uint8_t ReplayGain = 0;  // 0 off, 1 track gain, 2 album gain; only read
  // The code page of ID3v1 tags and of frames declared ISO-8859-1; 0 is
  // Windows-1252. Like DebugOn, read when present and never written.
  uint32_t TagCodePage = 0;
};

// Fills the record, writing back the default of every repairable value that
// is missing or unreadable. storageCardFolder is the default start folder.
void loadSettings(SettingsStore& store, const std::string& storageCardFolder, Settings& settings);

// Each writes one value (or one group) and flushes at once.
bool writeSetting(SettingsStore& store, const std::string& name, uint32_t value);
bool writeLastFolder(SettingsStore& store, const std::string& rootFolder);
bool writeCurrentTitle(SettingsStore& store, const std::string& text);
bool writeCurrentAlbum(SettingsStore& store, const std::string& text);
// currentSong is empty when no song was ever loaded.
bool saveLastSong(SettingsStore& store, Settings& settings, const std::string& currentSong, bool paused,
                  uint32_t positionSeconds);

}  // namespace kiv
