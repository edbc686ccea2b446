// Batches converted by several workers and handed on in the order they came in. The producer
// pushes from its own thread; the sink runs on one writer thread (or, with one worker, everything
// runs inline on the caller's thread, with no thread started). At most a few batches per worker
// are in flight, so memory stays flat however long the input.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace tsuzurion {

template <class Batch, class Result>
class OrderedWorkers {
 public:
  // work(worker, batch) runs on worker `worker` (0 … workers - 1); sink(result) gets the results
  // in input order and returns false to stop the run; idle() runs on the sink's thread whenever it
  // is about to wait for the next result (the moment to flush what was written).
  using Work = std::function<Result(size_t worker, Batch& batch)>;
  using Sink = std::function<bool(Result& result)>;
  using Idle = std::function<void()>;

  OrderedWorkers(size_t workers, Work work, Sink sink, Idle idle)
      : work_(std::move(work)), sink_(std::move(sink)), idle_(std::move(idle)) {
    if (workers <= 1)
      return;
    depth_ = 2 * workers + 2;
    for (size_t w = 0; w < workers; ++w)
      workers_.emplace_back([this, w] { WorkerLoop(w); });
    writer_ = std::thread([this] { WriterLoop(); });
  }
  ~OrderedWorkers() { Finish(); }
  OrderedWorkers(const OrderedWorkers&) = delete;
  OrderedWorkers& operator=(const OrderedWorkers&) = delete;

  // Queues a batch; waits while the workers are a few batches behind. False once the sink has
  // stopped the run (the batch is dropped).
  bool Push(Batch batch) {
    if (!threaded()) {
      if (stopped_)
        return false;
      Result result = work_(0, batch);
      Spare(std::move(batch));
      stopped_ = !sink_(result);
      return !stopped_;
    }
    std::unique_lock lock(mutex_);
    space_.wait(lock, [&] { return stopped_ || pushed_ - written_ < depth_; });
    if (stopped_)
      return false;
    jobs_.emplace_back(pushed_++, std::move(batch));
    work_ready_.notify_one();
    return true;
  }

  // A batch the workers are done with, to fill again (its buffers are kept); false when none.
  bool TakeSpare(Batch& batch) {
    std::unique_lock lock(mutex_, std::defer_lock);
    if (threaded())
      lock.lock();
    if (spares_.empty())
      return false;
    batch = std::move(spares_.back());
    spares_.pop_back();
    return true;
  }

  // The producer is about to wait for more input: with one worker, flush now.
  void BeforeWait() {
    if (!threaded())
      idle_();
  }

  // Waits until every pushed batch went to the sink (or the sink stopped), then ends the threads.
  void Finish() {
    if (threaded() && !finished_) {
      {
        const std::lock_guard lock(mutex_);
        finished_ = true;
      }
      work_ready_.notify_all();
      result_ready_.notify_all();
      writer_.join();
      {
        const std::lock_guard lock(mutex_);
        closing_ = true;
      }
      work_ready_.notify_all();
      for (std::thread& t : workers_)
        t.join();
      workers_.clear();
    }
    finished_ = true;
  }

 private:
  bool threaded() const { return depth_ > 0; }

  // Keeps a done batch for TakeSpare, a few at most (the caller holds the lock when threaded).
  void Spare(Batch&& batch) {
    if (spares_.size() <= depth_)
      spares_.push_back(std::move(batch));
  }

  void WorkerLoop(size_t worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
      work_ready_.wait(lock, [&] { return closing_ || stopped_ || !jobs_.empty(); });
      if (closing_ || stopped_)
        return;
      auto [seq, batch] = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      Result result = work_(worker, batch);
      lock.lock();
      Spare(std::move(batch));
      results_.emplace(seq, std::move(result));
      if (seq == written_)
        result_ready_.notify_one();
    }
  }

  void WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      auto next = results_.find(written_);
      if (next == results_.end()) {
        if (finished_ && written_ == pushed_)
          return;
        lock.unlock();
        idle_();
        lock.lock();
        result_ready_.wait(lock, [&] {
          return results_.count(written_) > 0 || (finished_ && written_ == pushed_);
        });
        continue;
      }
      Result result = std::move(next->second);
      results_.erase(next);
      lock.unlock();
      const bool go_on = sink_(result);
      lock.lock();
      ++written_;
      space_.notify_one();
      if (!go_on) {
        stopped_ = true;
        jobs_.clear();
        space_.notify_all();
        work_ready_.notify_all();
        return;
      }
    }
  }

  Work work_;
  Sink sink_;
  Idle idle_;
  size_t depth_ = 0;  // batches in flight at most; 0 when running inline
  std::mutex mutex_;
  std::condition_variable work_ready_, result_ready_, space_;
  std::deque<std::pair<size_t, Batch>> jobs_;
  std::map<size_t, Result> results_;
  std::vector<Batch> spares_;
  size_t pushed_ = 0;
  size_t written_ = 0;
  bool stopped_ = false;
  bool finished_ = false;
  bool closing_ = false;
  std::vector<std::thread> workers_;
  std::thread writer_;
};

}  // namespace tsuzurion
