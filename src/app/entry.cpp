// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/entry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "context/app.h"
#include "app/front_commands.h"
#include "app/lifecycle.h"
#include "app/option_values.h"
#include "app/options.h"
#include "app/registration.h"
#include "app/script_runner.h"
#include "app/song_facts.h"
#include "app/state_report.h"
#include "app/user_folders.h"
#include "app/window_proc.h"
#include "library/path.h"
#include "platform/files.h"
#include "platform/headless/headless_platform.h"
#include "platform/linux/unix_instance_channel.h"
#include "platform/memory_use.h"
#include "platform/signal_watch.h"
#include "app/remote_control.h"

namespace kiv {

namespace {

// Window class or window creation failed, or the display went away under
// the window (the low byte of the platform's general failure code; an exit
// status holds one byte).
constexpr int ExitWindowFailed = 0x05;

// The service file names the program by its path where the system tells it.
std::string programOrName() {
  std::string path = programPath();
  return path.empty() ? "kiv" : path;
}

int registration(const Options& o) {
  std::string error;
  bool ok = o.registration == Options::Registration::Register
                ? registerRemoteControl(dataFolder(), programOrName(), error)
                : unregisterRemoteControl(dataFolder(), error);
  if (!ok) std::fprintf(stderr, "kiv: %s\n", error.c_str());
  return ok ? 0 : 1;
}

// Prints the running KIV's state line.
int printState() {
  std::string json;
  if (!queryControlState(controlFolder(), json)) {
    std::fprintf(stderr, "kiv: no running KIV answered\n");
    return 1;
  }
  std::printf("%s\n", json.c_str());
  return 0;
}

int sendCommand(const std::string& command) {
  if (command == "state") return printState();
  std::optional<Event> event = commandEvent(command);
  if (!event || !std::holds_alternative<CommandEvent>(*event)) {
    std::fprintf(
        stderr, "kiv: unknown command '%s' (play-pause, next, previous, volume=N, save-volume, state)\n",
        command.c_str());
    return 2;
  }
  const std::string answer = controlCommandAnswer(controlFolder(), command);
  if (answer == "ok") return 0;
  if (answer == "busy")
    std::fprintf(stderr, "kiv: the running KIV has too many requests waiting; try again\n");
  else
    std::fprintf(stderr, "kiv: no running KIV took the command\n");
  return 1;
}

// A headless run keeps its settings and words in memory unless given a folder.
std::string configDirFor(const Options& o) {
  return o.configDir.empty() && !o.headless ? configFolder() : o.configDir;
}

// What the start has to say about its folders, said only once it knows it
// is the one KIV running: a second start hands over and keeps quiet.
using FolderNotes = std::vector<std::string>;

// A folder that cannot be made, or one another user made first, or a link,
// is left alone: the run goes without what it would hold.
std::string ownFolderOrNone(const std::string& folder, const char* holding, bool written,
                            FolderNotes& notes) {
  std::string why = ownFolderProblem(folder);
  if (why.empty() && written) why = folderWriteProblem(folder);
  if (why.empty()) return folder;
  notes.push_back(folder + " " + why + "; running without " + holding);
  return {};
}

// Settings that cannot be saved are still read: they last for this run.
void noteIfSettingsStayUnsaved(const std::string& folder, FolderNotes& notes) {
  if (folder.empty()) return;
  std::string why = folderProblem(folder);
  if (why.empty()) why = folderWriteProblem(folder);
  if (!why.empty()) notes.push_back(folder + " " + why + "; settings changes are not saved");
}

// Folders given on the command line are taken from where the user stands.
std::string fromCommandLine(const std::string& folder) {
  if (folder.empty() || folder.front() == '/') return folder;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return folder;
  std::string absolute = absoluteFolderPath(folder, cwd);
  return absolute.empty() ? folder : absolute;
}

// The first song or folder of the command line that exists, absolute;
// empty when none does (each one that does not is said).
std::string pathToOpen(const Options& o) {
  char cwd[PATH_MAX];
  const bool haveCwd = getcwd(cwd, sizeof cwd) != nullptr;
  for (const std::string& given : o.open) {
    std::string path = given.rfind("file:", 0) == 0 ? pathFromFileUri(given) : given;
    if (!path.empty() && path.front() != '/' && haveCwd) path = std::string(cwd) + "/" + path;
    struct stat info {};
    if (!path.empty() && path.front() == '/' && ::stat(path.c_str(), &info) == 0 && isOpenablePath(path))
      return path;
    std::fprintf(stderr, "kiv: cannot open %s\n", given.c_str());
  }
  return {};
}

AppPaths appPaths(const Options& o, FolderNotes& notes) {
  AppPaths p;
  p.configDir = configDirFor(o);
  noteIfSettingsStayUnsaved(p.configDir, notes);
  // The log may still be written into a folder that is read-only now; its
  // opening tells.
  p.stateDir = ownFolderOrNone(o.stateDir.empty() ? stateFolder() : o.stateDir, "a log", false, notes);
  p.cacheDir = ownFolderOrNone(o.cacheDir.empty() ? cacheFolder() : o.cacheDir,
                               "a picture cache and song index", true, notes);
  p.skinDir = o.skinDir;
  p.rootFolder = fromCommandLine(o.root);
  p.defaultRoot = fromCommandLine(o.defaultRoot);
  p.output = o.output;
  return p;
}

PlatformOptions platformOptions(const Options& o) {
  PlatformOptions p;
  p.width = o.width;
  p.height = o.height;
  p.scale = o.scale;
  p.dpi = o.dpi;
  p.fullscreen = o.fullscreen;
  p.framebufferDevice = o.framebufferDevice;
  p.bareFramebuffer = o.output == "fbdev";
  p.inputDevices = o.inputDevices;
  p.turn = o.rotate;
  p.backlight = o.backlight;
  p.startTime = o.clock;
  p.audioSink = o.audioSink;
  std::string config = configDirFor(o);
  if (!config.empty()) p.settingsFile = config + "/settings.reg";
  if (!o.headless) {
    p.controlFolder = controlFolder();
    if (p.controlFolder.empty())
      std::fprintf(stderr, "kiv: no private folder for the control socket; running without it\n");
  }
  return p;
}

// The end of every run that claimed the instance, with the log's last line.
void endRun(Platform& platform, App& app, SignalWatch* signals) {
  // Its thread posts to the platform's loop, which goes before the watch.
  if (signals) signals->stop();
  platform.instance().release();
  app.log.close();
}

// Nothing may reach a display that went away: the close leaves out its
// steps, and the platform ends the process after it.
void closeWhenDisplayLost(Platform& platform, App& app, SignalWatch* signals) {
  platform.window().onDisplayLost(
      [&platform, &app, signals](const std::string& display) {
        shutdownWithoutDisplay(app);
        endRun(platform, app, signals);
        std::fprintf(stderr, "kiv: the display %s%swent away; KIV closed and saved what a quit saves\n",
                     display.c_str(), display.empty() ? "" : " ");
      },
      ExitWindowFailed);
}

// The window's whole life on the given platform.
int runWindow(Platform& platform, const Options& o, SignalWatch* signals) {
  FolderNotes notes;
  AppPaths paths = appPaths(o, notes);
  App app(platform, paths);
  if (!o.deviceRoot.empty()) app.libraryEnv.deviceRoot = fromCommandLine(o.deviceRoot);
  app.library.songIndexFile = songIndexFile(o, paths.cacheDir);
  if (!paths.stateDir.empty()) app.log.open(paths.stateDir + "/kiv.log");
  const std::string opening = pathToOpen(o);
  if (!o.open.empty() && opening.empty()) return 1;
  if (!platform.instance().claim()) {
    // Another KIV runs: it plays what was given, or comes forward; its log
    // is left alone.
    if (opening.empty()) {
      platform.instance().send("raise");
      return 0;
    }
    if (platform.instance().send("open " + opening)) return 0;
    std::fprintf(stderr, "kiv: the running KIV did not take %s\n", opening.c_str());
    return 1;
  }
  if (!paths.stateDir.empty() && !app.log.isOpen())
    notes.push_back("cannot write the log " + paths.stateDir + "/kiv.log (" + app.log.openProblem() +
                    "); running without it");
  for (const std::string& note : notes) std::fprintf(stderr, "kiv: %s\n", note.c_str());
  closeWhenDisplayLost(platform, app, signals);
  if (!platform.window().create("KIV")) {
    endRun(platform, app, signals);
    return ExitWindowFailed;
  }
  platform.loop().setHandler([&app, &platform](const Event& e) {
    handleEvent(app, e);
    // Other programs ask for the state; it is kept current, not computed for them.
    if (!platform.headless()) platform.instance().publishState(publishedState(app));
    publishRemoteState(app);
  });
  if (signals) {
    // Before the start-up's song search: a shutdown request ends a long one,
    // and the close event then restores what start-up set aside.
    signals->start(platform.loop().poster());
    app.library.hooks.stopRequested = [signals] { return signals->stopRequested(); };
  }
  // The creation event runs the start-up before the window exists for anyone.
  handleEvent(app, CreateEvent{});
  if (!opening.empty()) platform.loop().post(OpenPathEvent{opening});
  int code;
  if (o.headless) {
    auto& headless = static_cast<HeadlessPlatform&>(platform);
    if (o.script == "-") {
      code = runScript(app, headless, std::cin, std::cout, std::cerr);
    } else {
      std::ifstream script(o.script);
      if (!script) {
        std::fprintf(stderr, "kiv: cannot read the script %s\n", o.script.c_str());
        headless.virtualLoop().deliver(CloseEvent{});
        code = 1;
      } else {
        code = runScript(app, headless, script, std::cout, std::cerr);
      }
    }
  } else {
    code = platform.loop().quitting() ? app.lifecycle.exitCode : platform.loop().run();
  }
  endRun(platform, app, signals);
  return code;
}

}  // namespace

int runProgram(int argc, char** argv) {
  if (int code; answeredWithoutPlayer(argc, argv, code)) return code;
  Options o;
  std::string error;
  parseOptions(argc, argv, o, error);  // it was parsed whole above
  if (std::string problem = optionValueProblem(o); !problem.empty()) {
    std::fprintf(stderr, "kiv: %s\n", problem.c_str());
    return 2;
  }
  if (o.registration != Options::Registration::None) return registration(o);
  if (!o.listSongs.empty() || !o.listFolders.empty()) return listCommand(o);
  if (!o.command.empty()) return sendCommand(o.command);
  if (o.headless && o.script.empty()) {
    std::fprintf(stderr, "kiv: --headless needs --script FILE (or - for standard input)\n");
    return 2;
  }
  settleAllocator();  // the program runs for days from here
  PlatformOptions po = platformOptions(o);
  if (o.headless) {
    HeadlessPlatform platform(po);
    platform.simulatedPlayer().setSongFacts(songFactsFromFiles());
    return runWindow(platform, o, nullptr);
  }
  // Before any thread exists, so none of them takes the signals.
  SignalWatch signals;
  std::unique_ptr<Platform> platform = makeLinuxPlatform(po);
  return runWindow(*platform, o, &signals);
}

}  // namespace kiv
