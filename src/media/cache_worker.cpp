#include "media/cache_worker.h"

#include <system_error>

namespace kiv {

void CacheWorkerJob::post(Event event) {
  std::lock_guard lock(postLock_);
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

void runCachePass(CacheWorkerJob& job) { job.cacheAbort = false; }

namespace {

void workerLoop(std::shared_ptr<CacheWorkerJob> job) {
  for (;;) {
    job->signal.wait(CacheWorkerJob::Start | CacheWorkerJob::Stop);
    {
      std::lock_guard lock(job->stateLock);
      if (job->stopRequested) break;
      job->busy = true;
    }
    // A start given while a pass runs is not remembered.
    job->signal.clear(CacheWorkerJob::Start);
    job->pass(*job);
    std::lock_guard lock(job->stateLock);
    job->busy = false;
  }
  job->signal.raise(CacheWorkerJob::Finished);
}

}  // namespace

bool CacheWorker::start(Post post, std::shared_ptr<MediaInfoReader> reader, CachePass pass) {
  auto job = std::make_shared<CacheWorkerJob>();
  job->reader = std::move(reader);
  job->pass = pass;
  job->connect(std::move(post));
  try {
    thread_ = std::thread(workerLoop, job);
  } catch (const std::system_error&) {
    return false;
  }
  job_ = std::move(job);
  return true;
}

void CacheWorker::requestPass() {
  if (job_) job_->signal.raise(CacheWorkerJob::Start);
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
  release(!busy || clock.waitFor(job_->signal, CacheWorkerJob::Finished, waitMs));
  return true;
}

// The shutdown did not run: nobody waits for a pass in progress.
CacheWorker::~CacheWorker() {
  if (job_) release(!requestStop());
}

}  // namespace kiv
