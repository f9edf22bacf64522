// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cache_worker.h"

#include <cstdio>
#include <system_error>

#include "media/album_entry.h"

namespace kiv {

void CacheWorkerJob::post(Event event) {
  std::lock_guard lock(postLock_);
  // Called with postLock_ held, so disconnect waits for a post in progress and none gets through
  // after it. The receiver must not call back into post, connect or disconnect, as the mutex is
  // not recursive.
  if (post_) post_(std::move(event));
}

void CacheWorkerJob::connect(Post post) {
  std::lock_guard lock(postLock_);
  post_ = std::move(post);
}

void CacheWorkerJob::disconnect() {
  std::lock_guard lock(postLock_);
  post_ = nullptr;
}

void CacheWorkerJob::debug(const std::string& line) {
  if (options.debugLog) post(ServiceNoticeEvent{line});
}

int runCachePass(CacheWorkerJob& job) {
  job.cacheAbort = false;
  job.debug("AF cache start");
  std::shared_ptr<AlbumShelf> shelf;
  {
    std::lock_guard lock(job.stateLock);
    shelf = job.shelf;
  }
  AlbumLoadOptions load;
  load.reader = job.options.reader.get();
  load.FastAlbumPic = job.options.FastAlbumPic;
  load.extractionFile = job.options.extractionFile;
  load.coverSide = job.options.coverSide;
  // The last album worked on; past the last one when the pass ran out.
  int j = shelf ? shelf->albumCount() + 1 : 1;
  bool keep = false;
  while (shelf && !job.cacheAbort) {
    int next = shelf->claimNextForWorker(keep);
    if (next == 0) {
      j = shelf->albumCount() + 1;
      break;
    }
    j = next;
    job.debug("AF cacheing " + std::to_string(j));
    const std::string& song = shelf->firstSong(j);
    load.firstSong = [&song](const std::string&) { return song; };
    load.placeholderCover = &shelf->entry(0).cover;
    shelf->release(j,
                   loadAlbumEntry(shelf->entry(j), keep ? AlbumLoad::Worker : AlbumLoad::Prepare, load));
    if (keep) job.post(AlbumReadyEvent{j});
  }
  job.debug("AF cache end " + std::to_string(j));
  return j;
}

namespace {

void workerLoop(std::shared_ptr<CacheWorkerJob> job) {
  for (;;) {
    job->signal.wait(CacheWorkerJob::Start | CacheWorkerJob::Stop);
    {
      std::lock_guard lock(job->stateLock);
      // The test and the setting of busy share one lock, so requestStop either prevents the next
      // pass or learns that one is running.
      if (job->stopRequested) break;
      job->busy = true;
    }
    // A start given while a pass runs is not remembered.
    job->signal.clear(CacheWorkerJob::Start);
    runCachePass(*job);
    std::lock_guard lock(job->stateLock);
    job->busy = false;
  }
  job->signal.raise(CacheWorkerJob::Finished);
}

}  // namespace

bool CacheWorker::start(Post post, CacheWorkerOptions options) {
  auto job = std::make_shared<CacheWorkerJob>();
  job->options = std::move(options);
  job->connect(std::move(post));
  try {
    thread_ = std::thread(workerLoop, job);
  } catch (const std::system_error&) {
    return false;
  }
  // Set only once the thread exists: after a failed start, started() is false and there is nothing
  // to join.
  job_ = std::move(job);
  return true;
}

void CacheWorker::setShelf(std::shared_ptr<AlbumShelf> shelf) {
  if (!job_) return;
  std::lock_guard lock(job_->stateLock);
  job_->shelf = std::move(shelf);
}

void CacheWorker::requestPass() {
  if (job_) job_->signal.raise(CacheWorkerJob::Start);
}

void CacheWorker::abortPass() {
  if (job_) job_->cacheAbort = true;
}

bool CacheWorker::idle() {
  if (!job_) return true;
  std::lock_guard lock(job_->stateLock);
  // Start is cleared only after busy is set, so a requested pass shows in one or the other and
  // idle sees no gap between them.
  return !job_->busy && !(job_->signal.raised() & CacheWorkerJob::Start);
}

bool CacheWorker::requestStop() {
  job_->cacheAbort = true;
  bool busy;
  {
    std::lock_guard lock(job_->stateLock);
    job_->stopRequested = true;
    busy = job_->busy;
  }
  // Raised, not pulsed: a worker inside a pass sees it when it looks again.
  job_->signal.raise(CacheWorkerJob::Stop);
  return busy;
}

void CacheWorker::release(bool join) {
  if (join) {
    thread_.join();
  } else {
    // Disconnected before the thread is let go, so a worker still finishing its album can no
    // longer reach the receiver. Either join or detach is required, since destroying a joinable
    // std::thread ends the program.
    job_->disconnect();
    thread_.detach();
  }
  job_.reset();
}

bool CacheWorker::stop(Clock& clock, uint32_t waitMs) {
  if (!job_) return false;
  // An idle worker wakes on the flag and ends at once; only a busy one is
  // given the time.
  bool busy = requestStop();
  // An idle worker is joined without the timed wait. For a busy one waitFor decides: Finished in
  // time means join, otherwise detach.
  release(!busy || clock.waitFor(job_->signal, CacheWorkerJob::Finished, waitMs));
  return true;
}

// The shutdown did not run: nobody waits for a pass in progress.
CacheWorker::~CacheWorker() {
  if (job_) release(!requestStop());
}

}  // namespace kiv
