// SPDX-License-Identifier: GPL-3.0-or-later
// The album-flow cache worker: a thread that waits for "ThreadStart" or
// "ThreadStop" and, on a start, loads the covers the shelf's window around
// the centre still lacks, nearest first, and makes the cache files of every
// other album, in index order. The thread sees only its job; each album it
// finishes reaches the main thread as an AlbumReadyEvent.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/thread_signal.h"
#include "media/album_shelf.h"
#include "media/media_info_reader.h"
#include "platform/platform.h"

namespace kiv {

// What a worker load needs besides its entry; fixed for the run.
struct CacheWorkerOptions {
  std::shared_ptr<MediaInfoReader> reader;
  int coverSide = 0;
  bool FastAlbumPic = true;
  std::string extractionFile;  // the worker's own, "kivafbg.bmp"
  bool debugLog = false;       // the diagnostic lines go to the log as notices
};

// Everything the worker thread touches, shared with its handle and nobody
// else, so a thread left running at exit reaches nothing freed.
struct CacheWorkerJob {
  enum Flag : uint32_t { Start = 1, Stop = 2, Finished = 4 };
  ThreadSignal signal;
  std::atomic<bool> cacheAbort{false};
  CacheWorkerOptions options;
  std::mutex stateLock;
  bool busy = false;                  // inside a pass; guarded by stateLock
  bool stopRequested = false;         // guarded by stateLock
  std::shared_ptr<AlbumShelf> shelf;  // the flow's entries as last built; guarded by stateLock

  // Posts to the main thread until disconnected.
  void post(Event event);
  void connect(Post post);
  void disconnect();
  void debug(const std::string& line);

 private:
  std::mutex postLock_;
  Post post_;
};

// One pass: until the shelf wants nothing more, or the abort flag. Returns
// the album it ended after, or past the last one when it ran out.
int runCachePass(CacheWorkerJob& job);

class CacheWorker {
 public:
  CacheWorker() = default;
  CacheWorker(const CacheWorker&) = delete;
  CacheWorker& operator=(const CacheWorker&) = delete;
  ~CacheWorker();

  // False when the thread could not be started.
  bool start(Post post, CacheWorkerOptions options);
  // The entries the next passes work on; a pass in progress keeps the ones
  // it began with.
  void setShelf(std::shared_ptr<AlbumShelf> shelf);
  // "ThreadStart": one pass, unless one is running already.
  void requestPass();
  // Ends the running pass after its current album.
  void abortPass();
  // No pass running and none asked for.
  bool idle();
  // Sets the abort flag and "ThreadStop" and waits up to waitMs of the
  // clock's time for a busy worker. One still busy then is disconnected and
  // left to finish its album on its own. Returns whether there was a thread.
  bool stop(Clock& clock, uint32_t waitMs);
  bool started() const { return job_ != nullptr; }

 private:
  // Whether the worker was inside a pass when asked to stop.
  bool requestStop();
  void release(bool join);

  std::shared_ptr<CacheWorkerJob> job_;
  std::thread thread_;
};

}  // namespace kiv
