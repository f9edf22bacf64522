// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/settings.h"

#include "base/utf16.h"

namespace kiv {

namespace {

// One row of the number table. Exactly one of the two member pointers is set and the other is
// null; code that uses a row tests word first and otherwise goes through byte, so a new row must
// fill the one that matches its field's type.
struct NumberSetting {
  const char* name;
  // Used for writing only: readNumber takes any stored width from 1 to 4 bytes.
  int bytes;  // stored width: 1 for byte settings, 4 for words
  uint32_t Settings::*word;
  uint8_t Settings::*byte;
};

// The order values are written on a first run and read afterwards.
const NumberSetting RepairedNumbers[] = {
    {"OffLCD", 1, nullptr, &Settings::OffLCD},
    {"ACOffLCD", 1, nullptr, &Settings::ACOffLCD},
    {"RepeatAlbum", 1, nullptr, &Settings::RepeatAlbum},
    {"PlayShuffle", 1, nullptr, &Settings::PlayShuffle},
    {"AlwaysLoadEmbedAlbumPic", 1, nullptr, &Settings::AlwaysLoadEmbedAlbumPic},
    {"SaveLastMusic", 1, nullptr, &Settings::SaveLastMusic},
    {"LastPaused", 1, nullptr, &Settings::LastPaused},
    {"LastDuration", 4, &Settings::LastDuration, nullptr},
    {"SafeMode", 1, nullptr, &Settings::SafeMode},
    {"ResumeAfterCall", 1, nullptr, &Settings::ResumeAfterCall},
    {"FullScreenAlbum", 1, nullptr, &Settings::FullScreenAlbum},
    {"FastAlbumPic", 1, nullptr, &Settings::FastAlbumPic},
    {"NoSoftKey", 1, nullptr, &Settings::NoSoftKey},
};

// The stored type is not checked: a value is its data bytes.
bool readNumber(SettingsStore& store, const char* key, const char* name, uint32_t& out) {
  // A value that is missing, empty or longer than 4 bytes gives false and leaves out untouched, so
  // the caller's field keeps its default.
  StoredValue v;
  if (!store.read(key, name, v) || v.dataBytes > NumberFieldBytes || v.dataBytes == 0) return false;
  if (v.type == ValueType::Number) {
    out = v.number;
    return true;
  }
  // Data of another type is taken as raw UTF-16 bytes, low byte first, and not parsed as digits.
  // The text "1" with its terminator is the bytes 31 00 00 00 and gives 0x31, which is 49.
  std::u16string units = toUtf16(v.text);
  // dataBytes counts the terminator, so the loop needs this unit to index.
  units.push_back(0);
  out = 0;
  for (uint32_t i = 0; i < v.dataBytes; ++i)
    out |= uint32_t((units[i / 2] >> (8 * (i % 2))) & 0xFF) << (8 * i);
  return true;
}

// A value of another type still counts as read, with out emptied and dataBytes set to its stored
// size. Both outputs stay as they were only when the result is false.
bool readString(SettingsStore& store, const char* key, const char* name, std::string& out,
                uint32_t& dataBytes) {
  StoredValue v;
  if (!store.read(key, name, v) || v.dataBytes > StringFieldBytes) return false;
  out = v.type == ValueType::String ? v.text : std::string();
  dataBytes = v.dataBytes;
  return true;
}

// Writes whatever the field holds now. In a repair that is the default from the record's
// initialiser, because the failed read left it alone.
void writeNumberSetting(SettingsStore& store, const NumberSetting& s, const Settings& settings) {
  uint32_t value = s.word ? settings.*(s.word) : settings.*(s.byte);
  store.writeNumber(SettingsKey, s.name, value, s.bytes);
}

// LastFolder must be set before this call, since its default comes from the caller and not from
// the record's initialiser.
void writeDefaults(SettingsStore& store, const Settings& s) {
  store.writeString(SettingsKey, "LastFolder", s.LastFolder);
  store.writeString(SettingsKey, "LastMusic", s.LastMusic);
  store.writeNumber(SettingsKey, "MusicVolume", s.MusicVolume, 4);
  for (const NumberSetting& n : RepairedNumbers) writeNumberSetting(store, n, s);
}

// The companion key is only looked for, not created. An empty TimeFormat makes refreshClock use
// the platform's short time picture.
void readCompanionKey(SettingsStore& store, Settings& settings) {
  settings.TimeFormat.clear();
  if (!store.keyExists(CompanionKey)) return;
  uint32_t bytes = 0;
  if (!readString(store, CompanionKey, "TimeFormat", settings.TimeFormat, bytes))
    settings.TimeFormat.clear();
}

}  // namespace

// There are three ways through: without a key the defaults stand and nothing is written; a new key
// is filled with the defaults; an existing key is read value by value and its gaps are repaired.
// The record must hold its defaults on entry, because an unreadable number leaves its field as it
// is.
void loadSettings(SettingsStore& store, const std::string& storageCardFolder, Settings& settings) {
  bool created = false;
  if (!store.createKey(SettingsKey, created)) {
    settings.LastFolder = storageCardFolder;
    settings.TimeFormat.clear();
    return;
  }
  if (created) {
    settings.LastFolder = storageCardFolder;
    writeDefaults(store, settings);
    store.flush();
    readCompanionKey(store, settings);
    return;
  }
  uint32_t number = 0;
  // These three are not repaired when missing. The byte fields keep the low byte only, so a stored
  // 257 reads as 1.
  if (readNumber(store, SettingsKey, "DebugOn", number)) settings.DebugOn = number & 0xFF;
  if (readNumber(store, SettingsKey, "ReplayGain", number)) settings.ReplayGain = number & 0xFF;
  if (readNumber(store, SettingsKey, "TagCodePage", number)) settings.TagCodePage = number;

  uint32_t bytes = 0;
  std::string folder;
  // Fewer than 3 bytes is an empty text with its terminator.
  if (readString(store, SettingsKey, "LastFolder", folder, bytes) && bytes >= 3)
    settings.LastFolder = folder;
  else
    settings.LastFolder = storageCardFolder;

  std::string music;
  // Unlike LastFolder, an empty text is accepted here: saveLastSong stores one when no song was
  // ever loaded.
  if (readString(store, SettingsKey, "LastMusic", music, bytes)) settings.LastMusic = music;

  // Collects the repairs so that one flush covers them all, and none happens when every repairable
  // value could be read.
  bool repaired = false;
  if (readNumber(store, SettingsKey, "MusicVolume", number)) {
    settings.MusicVolume = number;
  } else {
    store.writeNumber(SettingsKey, "MusicVolume", settings.MusicVolume, 4);
    repaired = true;
  }
  // Caps the record only: a stored 150 is used as 100 and stays 150 in the store.
  if (settings.MusicVolume > 100) settings.MusicVolume = 100;

  for (const NumberSetting& n : RepairedNumbers) {
    if (readNumber(store, SettingsKey, n.name, number)) {
      if (n.word)
        settings.*(n.word) = number;
      else
        settings.*(n.byte) = number & 0xFF;
    } else {
      writeNumberSetting(store, n, settings);
      repaired = true;
    }
  }
  if (repaired) store.flush();
  readCompanionKey(store, settings);
}

// Writes 4 bytes even for settings the table stores in one; readNumber accepts both widths. The
// chain stops at the first failure, so a failed write is not flushed.
bool writeSetting(SettingsStore& store, const std::string& name, uint32_t value) {
  bool created;
  return store.createKey(SettingsKey, created) && store.writeNumber(SettingsKey, name, value, 4) &&
         store.flush();
}

// The created flag is ignored: a key made here lacks the other values, and the next loadSettings
// repairs those.
static bool writeText(SettingsStore& store, const char* name, const std::string& text) {
  bool created;
  return store.createKey(SettingsKey, created) && store.writeString(SettingsKey, name, text) &&
         store.flush();
}

bool writeLastFolder(SettingsStore& store, const std::string& rootFolder) {
  return writeText(store, "LastFolder", rootFolder);
}
bool writeCurrentTitle(SettingsStore& store, const std::string& text) {
  return writeText(store, "CurrentTitle", text);
}
bool writeCurrentAlbum(SettingsStore& store, const std::string& text) {
  return writeText(store, "CurrentAlbum", text);
}

// Only LastMusic is changed in the record as well; LastPaused and LastDuration go to the store
// alone, so the record keeps what was loaded at start-up. One flush covers the three writes.
bool saveLastSong(SettingsStore& store, Settings& settings, const std::string& currentSong, bool paused,
                  uint32_t positionSeconds) {
  bool created;
  if (!store.createKey(SettingsKey, created)) return false;
  settings.LastMusic = currentSong;
  store.writeString(SettingsKey, "LastMusic", settings.LastMusic);
  store.writeNumber(SettingsKey, "LastPaused", paused ? 1 : 0, 1);
  store.writeNumber(SettingsKey, "LastDuration", positionSeconds, 4);
  return store.flush();
}

}  // namespace kiv
