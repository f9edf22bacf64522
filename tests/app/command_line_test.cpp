// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "app/options.h"
#include "app/registration.h"
#include "support/temp_dir.h"

using namespace kiv;

namespace {
// Checks how command lines become Options, and what registration writes to the D-Bus service file.
// parse puts a program name before the arguments, so a case lists only what a user would type
// after it. Refused input must give false and, where checked, a reason in error. The registration
// tests each work in a temporary directory, calling registerRemoteControl and comparing the whole
// file it leaves there.
bool parse(std::vector<std::string> args, Options& o, std::string& error) {
  std::vector<char*> argv = {const_cast<char*>("kiv")};
  // Taken by reference because argv keeps pointers into the strings: a copy would be gone after
  // each turn, leaving them dangling.
  for (auto& a : args) argv.push_back(a.data());
  return parseOptions(int(argv.size()), argv.data(), o, error);
}
}  // namespace

TEST(CommandLine, RegistrationSwitchesTakeEitherIntroducerAndAnyCase) {
  struct Case {
    const char* arg;
    Options::Registration expected;
  } cases[] = {{"-RegServer", Options::Registration::Register},
               {"/regserver", Options::Registration::Register},
               {"-UNREGSERVER", Options::Registration::Unregister},
               {"/UnregServer", Options::Registration::Unregister}};
  for (const Case& c : cases) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({c.arg}, o, error)) << c.arg << ": " << error;
    EXPECT_EQ(o.registration, c.expected) << c.arg;
  }
  Options o;
  std::string error;
  // One letter short of the switch, and with a dash it is refused instead of being taken for a
  // path.
  EXPECT_FALSE(parse({"-regserve"}, o, error));
  // With a slash it is a path to open, which the start then cannot find.
  ASSERT_TRUE(parse({"/regserve"}, o, error));
  EXPECT_EQ(o.registration, Options::Registration::None);
  EXPECT_EQ(o.open, std::vector<std::string>{"/regserve"});
}

TEST(CommandLine, SongsFoldersAndUrisAreKeptInOrderAsGiven) {
  Options o;
  std::string error;
  ASSERT_TRUE(parse({"--root", "/music", "A/1.mp3", "file:///music/B%20b", "/music/C"}, o, error))
      << error;
  EXPECT_EQ(o.root, "/music");
  // Arguments are kept as typed: the relative path is not joined to the root, %20 stays encoded,
  // and the value of --root is not among them.
  EXPECT_EQ(o.open, (std::vector<std::string>{"A/1.mp3", "file:///music/B%20b", "/music/C"}));
  EXPECT_NE(std::string(usageText()).find("[SONG|FOLDER|file://URI]"), std::string::npos);
}

// Each case fails for its own reason: a value just past a limit (49 and 1201 for --dpi), trailing
// letters, a missing or empty value, an unknown switch. 2026 is not a leap year, so 29 February is
// refused even beside --headless and --script; the last case has a date that exists but lacks
// those two switches.
TEST(CommandLine, BadValuesAreRefusedWithAReason) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"--size", "480"},
           {"--size", "0x5"},
           {"--scale", "0"},
           {"--scale", "5"},
           {"--dpi", "49"},
           {"--dpi", "1201"},
           {"--dpi", "300dpi"},
           {"--dpi"},
           {"--clock", "2026-13-01"},
           {"--output", "gl"},
           {"--script", "x"},
           {"--root"},
           {"--audio-sink"},
           {"--frobnicate"},
           {"--root", ""},
           {"--list-songs", ""},
           {"--command", ""},
           {""},
           {"--headless", "--script", "-", "--clock", "2026-02-29 10:00:00"},
           {"--clock", "2026-02-28 10:00:00"}}) {
    Options o;
    std::string error;
    // parse takes its own copy of args, so args[0] is still there to print, and no case is an
    // empty list.
    EXPECT_FALSE(parse(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
  Options o;
  std::string error;
  // The counterpart of the refusals: scale 4 passes where 5 did not, and --clock and --script are
  // accepted beside --headless. The sink's text holds a space but is one argument, so it must come
  // back whole.
  ASSERT_TRUE(parse({"--headless", "--size", "720x1440", "--scale", "4", "--dpi", "283", "--clock",
                     "2026-03-04 05:06:07", "--script", "-", "--audio-sink", "fakesink sync=true"},
                    o, error))
      << error;
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.scale, 4);
  EXPECT_EQ(o.dpi, 283);
  EXPECT_EQ(o.audioSink, "fakesink sync=true");
  EXPECT_EQ(o.clock.hour, 5);
  EXPECT_EQ(o.clock.day, 4);
}

TEST(CommandLine, NulSwitchTakesEitherSpellingAndIsInTheHelp) {
  for (const char* flag : {"-0", "--null"}) {
    Options o;
    std::string error;
    // The switch takes no value of its own, so --list-songs after it still gets its path.
    ASSERT_TRUE(parse({flag, "--list-songs", "/music"}, o, error)) << flag << ": " << error;
    EXPECT_TRUE(o.nullAfterPath) << flag;
    EXPECT_EQ(o.listSongs, "/music");
  }
  Options o;
  std::string error;
  ASSERT_TRUE(parse({"--list-folders", "/music"}, o, error));
  EXPECT_FALSE(o.nullAfterPath);
  EXPECT_NE(std::string(usageText()).find("-0, --null"), std::string::npos);
}

TEST(Registration, WritesAndRemovesTheServiceFile) {
  kiv::test::TempDir dir;
  std::string error;
  ASSERT_TRUE(registerRemoteControl(dir.path(), "/opt/my apps/kiv", error)) << error;
  EXPECT_EQ(kiv::test::readFile(serviceFilePath(dir.path())),
            "[D-BUS Service]\nName=org.mpris.MediaPlayer2.kiv\nExec=\"/opt/my apps/kiv\"\n");
  ASSERT_TRUE(unregisterRemoteControl(dir.path(), error));
  EXPECT_TRUE(kiv::test::readFile(serviceFilePath(dir.path())).empty());
  EXPECT_TRUE(unregisterRemoteControl(dir.path(), error));  // nothing there is fine
}

// The path is escaped twice. Inside double quotes the shell split needs a backslash before a
// quote, a dollar sign, a backtick or a backslash; the key file then needs each of those
// backslashes doubled. So the one backslash in a\b becomes two, then four, and a quote ends up
// behind two. Apostrophes and UTF-8 letters pass unchanged.
TEST(Registration, ExecQuotesThePathForTheKeyFileAndTheShellSplit) {
  struct Case {
    const char* program;
    const char* exec;
  } cases[] = {
      {"/usr/bin/kiv", R"("/usr/bin/kiv")"},
      {"/opt/it's \"kiv\"", R"("/opt/it's \\"kiv\\"")"},
      {"/opt/$HOME/`id`", R"("/opt/\\$HOME/\\`id\\`")"},
      {"/opt/a\\b", R"("/opt/a\\\\b")"},
      {"/opt/m\xC3\xBCsik/kiv", "\"/opt/m\xC3\xBCsik/kiv\""},
  };
  for (const Case& c : cases) {
    kiv::test::TempDir dir;
    std::string error;
    ASSERT_TRUE(registerRemoteControl(dir.path(), c.program, error)) << c.program << ": " << error;
    EXPECT_EQ(kiv::test::readFile(serviceFilePath(dir.path())),
              std::string("[D-BUS Service]\nName=org.mpris.MediaPlayer2.kiv\nExec=") + c.exec + "\n")
        << c.program;
  }
}

// A line feed in the path would end the Exec line and start a second one of the path's choosing.
// The other cases are control characters and a byte that cannot occur in UTF-8.
TEST(Registration, APathThatCannotBeWrittenSafelyWritesNothing) {
  for (const char* program :
       {"/opt/kiv\nExec=/bin/sh", "/opt/kiv\r", "/opt/k\tiv", "/opt/k\x7Fiv", "/opt/k\xFFiv"}) {
    kiv::test::TempDir dir;
    std::string error;
    EXPECT_FALSE(registerRemoteControl(dir.path(), program, error)) << program;
    EXPECT_FALSE(error.empty());
    // Not even the directory may appear, so the path has to be checked before anything is created.
    EXPECT_FALSE(std::filesystem::exists(dir / "dbus-1")) << program;
  }
}

TEST(CommandLine, PanelOptionsTakeDevicesAndATurn) {
  Options o;
  std::string error;
  ASSERT_TRUE(parse({"--output", "fbdev", "--fb", "/dev/fb1", "--input", "/dev/input/event0",
                     "/dev/input/event3", "--rotate", "270", "--input", "/dev/input/event5"},
                    o, error))
      << error;
  EXPECT_EQ(o.framebufferDevice, "/dev/fb1");
  // One --input takes every device up to the next switch, and a later --input adds to the list
  // instead of replacing it.
  EXPECT_EQ(o.inputDevices,
            (std::vector<std::string>{"/dev/input/event0", "/dev/input/event3", "/dev/input/event5"}));
  EXPECT_EQ(o.rotate, Rotation::Left);

  // 45 is not a quarter turn, --rotate and --input are refused without the fbdev output, and
  // --input needs at least one device.
  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{"--output", "fbdev", "--rotate", "45"},
                                             {"--rotate", "90"},
                                             {"--input", "/dev/input/event0"},
                                             {"--output", "fbdev", "--input"}}) {
    Options bad;
    EXPECT_FALSE(parse(args, bad, error)) << args.back();
    EXPECT_FALSE(error.empty());
  }
}
