// SPDX-License-Identifier: GPL-3.0-or-later
// Which file stands for a folder, and the folder.jpg saved from a song.
#include "media/folder_picture.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "media/art_fixtures.h"
#include "media/embedded_picture.h"
#include "media/folder_cache.h"

namespace kiv {
namespace {

using namespace test;

// Exercises the folder-picture functions on real temporary folders, checking both what they return
// and what they leave on disk. Lookup tests fill a folder with tiny files and compare the chosen
// path. Save tests write an extracted picture into the cache folder, then ask for it to be saved
// as the album's folder.jpg. Counting directory entries, rather than looking for one name, also
// catches a temporary left behind by a failed or finished save.
size_t entriesIn(const std::string& folder) {
  return size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(FolderPicture, TheLookupOrder) {
  const struct {
    std::vector<std::string> files;
    const char* expected;  // "" for none
  } cases[] = {
      {{"cover.jpg", "folder.jpg"}, "folder.jpg"},
      {{"AlbumArt_{1}_Large.jpg", "cover.jpg"}, "cover.jpg"},
      {{"AlbumArt_{1}_Small.jpg", "AlbumArt_{2}_Large.jpg"}, "AlbumArt_{2}_Large.jpg"},
      {{"AlbumArt_{1}_Small.jpg"}, "AlbumArt_{1}_Small.jpg"},
      {{"AlbumArt_b_Large.jpg", "AlbumArt_a_Large.jpg"}, "AlbumArt_a_Large.jpg"},
      {{"AlbumArt__Large.jpg"}, "AlbumArt__Large.jpg"},  // the '*' may be empty
      {{"AlbumArt_Large.jpg", "AlbumArtLarge.jpg", "folder.jpeg", "front.jpg"}, ""},
      // Names from systems that ignore case; the exact spelling first.
      {{"Folder.JPG", "cover.jpg"}, "Folder.JPG"},
      {{"Folder.jpg", "folder.jpg"}, "folder.jpg"},
      {{"COVER.JPG", "albumart_{1}_large.jpg"}, "COVER.JPG"},
      {{"albumart_{1}_LARGE.JPG", "AlbumArt_{1}_Small.jpg"}, "albumart_{1}_LARGE.JPG"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    // The single byte is no picture, so these cases pass only because the lookup goes by name and
    // file type and does not decode what it finds.
    for (const std::string& name : c.files) folder.write(name, {1});
    std::string path;
    bool found = findFolderPicture(folder.path(), path);
    EXPECT_EQ(found, *c.expected != '\0') << c.expected;
    // A failed lookup has to leave the path empty as well as return false.
    EXPECT_EQ(path, found ? folder.file(c.expected) : "") << c.expected;
  }
}

TEST(FolderPicture, OnlyReadableRegularFilesCount) {
  TempFolder folder;
  std::filesystem::create_directory(folder.file("folder.jpg"));
  // A FIFO without a writer blocks a plain read-only open, so a lookup that opened it that way
  // would hang here instead of moving on.
  mkfifo(folder.file("cover.jpg").c_str(), 0644);
  folder.write("AlbumArt_{1}_Small.jpg", {1});
  std::vector<std::string> lines;
  std::string path;
  ASSERT_TRUE(findFolderPicture(folder.path(), path, [&](const std::string& l) { lines.push_back(l); }));
  EXPECT_EQ(path, folder.file("AlbumArt_{1}_Small.jpg"));
  // The callback gets one line per candidate in the order tried, the path followed by 1 if
  // accepted or 0 if rejected. Both unusable names are therefore reported before the match.
  EXPECT_EQ(lines, (std::vector<std::string>{folder.file("folder.jpg") + " 0",
                                             folder.file("cover.jpg") + " 0", path + " 1"}));
  // The album-art search alone passes over folder.jpg and cover.jpg.
  folder.write("AlbumArt_{1}_Large.jpg", {1});
  // With a regular file in place of the directory, folder.jpg would now win the full lookup, so
  // the result below shows that the narrower search ignores that name altogether.
  std::filesystem::remove(folder.file("folder.jpg"));
  folder.write("folder.jpg", {1});
  ASSERT_TRUE(findAlbumArtFile(folder.path(), path));
  EXPECT_EQ(path, folder.file("AlbumArt_{1}_Large.jpg"));
  EXPECT_FALSE(findFolderPicture(folder.file("missing"), path));
}

TEST(FolderPicture, FoldersOfSongs) {
  const struct {
    const char *song, *folder;
  } cases[] = {
      {"/Music/Band - Album/a.mp3", "/Music/Band - Album"}, {"/a.mp3", "/"}, {"/x/a.mp3", "/x"}};
  for (const auto& c : cases) EXPECT_EQ(songFolder(c.song), c.folder) << c.song;
  // The root already ends in a slash, so joining must not produce "//folder.jpg".
  EXPECT_EQ(folderFile("/", "folder.jpg"), "/folder.jpg");
  EXPECT_EQ(folderFile("/x", "folder.jpg"), "/x/folder.jpg");
}

TEST(FolderPicture, SavedOnlyWhereNoFolderJpgIs) {
  ArtFolders f;
  std::string extracted = f.cache + "/kiv.bmp";
  writeFile(extracted, jpegOf(4, 4));
  ASSERT_TRUE(saveFolderPicture(extracted, f.album));
  EXPECT_EQ(readBytes(f.album + "/folder.jpg"), jpegOf(4, 4));

  // A different picture size makes an overwrite visible: the bytes must still be those of the
  // first 4 x 4 picture.
  writeFile(extracted, jpegOf(8, 8));
  EXPECT_FALSE(saveFolderPicture(extracted, f.album));
  EXPECT_EQ(readBytes(f.album + "/folder.jpg"), jpegOf(4, 4));
  EXPECT_EQ(entriesIn(f.album), 1u);

  EXPECT_FALSE(saveFolderPicture(f.cache + "/none.bmp", f.root.file("empty")));
}

TEST(FolderPicture, SavedOnlyWhenThePictureDecodes) {
  const uint8_t grey[4] = {};
  const struct {
    const char* name;
    Bytes bytes;
    bool saved;
  } cases[] = {
      {"jpeg", jpegOf(4, 4), true},
      {"png", encodePng(grey, 2, 2, PNG_FORMAT_GRAY), true},
      {"garbage", bytesOf("twenty-two bytes: junk"), false},
      {"jpeg marks only", bytesOf("\xFF\xD8\xFF broken picture\xFF\xD9"), false},
      {"png signature only", bytesOf("\x89PNG\r\n\x1A\n"), false},
  };
  // The kiv.bmp name is the same for each case, so acceptance depends on the bytes. Right marks at
  // both ends of a JPEG are not enough without a decodable picture between them.
  for (const auto& c : cases) {
    ArtFolders f;
    std::string extracted = f.cache + "/kiv.bmp";
    writeFile(extracted, c.bytes);
    EXPECT_EQ(saveFolderPicture(extracted, f.album), c.saved) << c.name;
    EXPECT_EQ(exists(f.album + "/folder.jpg"), c.saved) << c.name;
  }
}

TEST(FolderPicture, WhatGoesIntoAMusicFolderOthersMayReadAndTheExtractionStaysTheUsers) {
  ArtFolders f;
  // The umask belongs to the whole process, so it is put back before the modes are checked. The
  // calls in between use EXPECT, since a failing ASSERT would return early and leave 022 set for
  // later tests.
  mode_t before = umask(022);
  // This is an APIC body: encoding 0, the MIME type and its terminator, picture type 3, an empty
  // description, then the image.
  Bytes body = Bytes{0} + bytesOf("image/jpeg") + Bytes{0, 3, 0} + jpegOf(4, 4);
  std::string extracted = f.cache + "/kiv.bmp";
  EXPECT_TRUE(extractPicture(body, false, true, extracted));
  EXPECT_TRUE(saveFolderPicture(extracted, f.album));
  EXPECT_TRUE(writeFolderNameCache(f.album + "/kiv1.tag", {"Album", "Artist"}));
  EXPECT_TRUE(writeTrackListCache(f.album + "/kiv2.tag", {{"Title", 3}}));
  umask(before);
  auto mode = [](const std::string& path) {
    struct stat st {};
    // A file that cannot be examined yields 0, which matches neither expected mode.
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
  };
  for (const char* name : {"folder.jpg", "kiv1.tag", "kiv2.tag"})
    EXPECT_EQ(mode(f.album + "/" + name), 0644u) << name;
  // The extraction is 0600 while the saved copy is 0644, so saving must not carry over the mode of
  // its source.
  EXPECT_EQ(mode(extracted), 0600u);
}

TEST(FolderPicture, AFolderThatCannotBeWrittenGetsNothing) {
  ArtFolders f;
  std::string extracted = f.cache + "/kiv.bmp";
  writeFile(extracted, jpegOf(4, 4));
  chmod(extracted.c_str(), 0644);
  EXPECT_TRUE(withReadOnlyFolder(f.album, [&] { return !saveFolderPicture(extracted, f.album); }));
  EXPECT_EQ(entriesIn(f.album), 0u);
}

// A write that stops part way (here at a file-size limit, as on a full
// card) leaves neither a short folder.jpg nor its temporary.
TEST(FolderPicture, AFullDiskLeavesNoPartialFile) {
  ArtFolders f;
  std::string extracted = f.cache + "/kiv.bmp";
  std::ofstream(extracted) << std::string(20000, 'p');
  pid_t child = fork();
  if (child == 0) {
    // With SIGXFSZ ignored, a write beyond the limit fails with an error instead of killing the
    // process. The limit is set in the child because it would otherwise bind the whole test run.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The exit code is inverted, 0 meaning that the save was refused. Leaving through _exit keeps
    // the child from returning into the test runner.
    _exit(saveFolderPicture(extracted, f.album) ? 1 : 0);
  }
  // If the fork or the wait fails, status stays -1, which does not count as a normal exit, so the
  // check fails.
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(entriesIn(f.album), 0u);
}

}  // namespace
}  // namespace kiv
