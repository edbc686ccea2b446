// The pump under --lines and --csv: the input is split into records as it arrives, gathered
// into batches, converted on the workers (each with its own reading service and converter,
// started with the first record, so an empty input needs none) and written in input order by
// one writer, which also says the messages and keeps the run's status.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/ordered_workers.h"
#include "cli/stream_io.h"
#include "reading/converter.h"

namespace tsuzurion {

inline constexpr size_t kBatchBytes = 1 << 16;
inline constexpr size_t kBatchRecords = 512;
inline constexpr char kOutOfMemoryMessage[] = "メモリが足りません (out of memory)";

// What a worker hands back for a batch: the bytes to write, the messages, and whether the run
// stops after them.
struct BatchResult {
  std::string out;
  std::vector<std::string> messages;
  int status = kExitOk;
  bool stop = false;
  size_t records = 0;
  std::uint64_t bytes = 0;

  // Raises the run's status to `at_least`.
  void Raise(int at_least) {
    if (at_least > status)
      status = at_least;
  }
};

// Input cut into records by a Reader as it arrives. A Reader has Feed(bytes), Finish() (the input
// ended), Next(record) (false while no record is complete) and Stopped() (a record passed its
// limit: no more come, and nothing more is read); its records tell their size in input bytes
// with Bytes().
template <class Reader>
class RecordStream {
 public:
  using Record = typename Reader::RecordType;

  // `opening`: input read already (the bytes that told the encoding); `more`: input goes on;
  // `consumed`: input bytes before `opening` (a byte-order mark).
  RecordStream(Input& in, Reader reader, std::string_view opening, bool more,
               std::uint64_t consumed)
      : in_(in), reader_(std::move(reader)), more_(more), consumed_(consumed) {
    reader_.Feed(opening);
    if (!more_ && !in_.failed())
      reader_.Finish();
  }

  // The next record that is complete, without reading; false when none is.
  bool TryNext(Record& record) {
    if (held_) {
      std::swap(record, *held_);
      held_.reset();
      return true;
    }
    if (!reader_.Next(record))
      return false;
    consumed_ += record.Bytes();
    return true;
  }
  // The next record, reading on as needed; false at the end of the input (or a read error).
  bool Next(Record& record) {
    while (!TryNext(record)) {
      if (!more())
        return false;
      ReadMore();
    }
    return true;
  }
  // Hands `record` back: it comes next again.
  void PutBack(Record&& record) { held_ = std::make_unique<Record>(std::move(record)); }
  // Reads what the producer has ready, waiting for at least one byte or the end. After a read
  // error the record in progress is left unfinished: its end may be what was lost.
  void ReadMore() {
    chunk_.clear();
    more_ = in_.Read(chunk_);
    reader_.Feed(chunk_);
    if (!more_ && !in_.failed())
      reader_.Finish();
  }
  bool more() const { return more_ && !reader_.Stopped(); }
  bool failed() const { return in_.failed(); }
  bool WouldWait() { return in_.WouldWait(); }
  // Input bytes of the records taken so far (and of what came before them).
  std::uint64_t consumed() const { return consumed_; }
  Reader& reader() { return reader_; }

 private:
  Input& in_;
  Reader reader_;
  bool more_;
  std::uint64_t consumed_;
  std::string chunk_;
  std::unique_ptr<Record> held_;
};

// Makes `count` converters; false (with the message said) when the reading service cannot start.
bool MakeConverters(const ConverterSources& sources, size_t count,
                    std::vector<std::unique_ptr<Converter>>& converters, Reporter& reporter);

// Feeds the results to the output in order, says their messages, keeps the highest status and
// counts for the progress bar. Runs on the thread that owns the output.
class BatchWriter {
 public:
  BatchWriter(Output& out, Reporter& reporter, std::uint64_t bytes_before)
      : out_(out), reporter_(reporter), bytes_(bytes_before) {}
  // False when the run stops here (a write failed, or the batch asked to stop).
  bool Take(BatchResult& result);
  void Idle() { out_.Flush(); }
  int status() const { return status_; }

 private:
  Output& out_;
  Reporter& reporter_;
  int status_ = kExitOk;
  size_t records_ = 0;
  std::uint64_t bytes_;
};

// Converts every record still in `stream`, numbered from `first_number`, on one worker for each
// of `converters`, and writes the results in input order. A converter has
//   bool Convert(Converter& converter, const Record& record, size_t number, BatchResult& result)
// which appends the record's output and messages to `result` and returns false to stop the run.
// Returns the exit status: the highest of the batches', or that of a service that could not
// start or a read that failed.
template <class Reader, class RecordConverter>
int PumpBatches(RecordStream<Reader>& stream,
                std::vector<std::unique_ptr<RecordConverter>>& converters, size_t first_number,
                Output& out, Reporter& reporter, const ConverterSources& sources);

template <class Reader, class RecordConverter>
int PumpBatches(RecordStream<Reader>& stream,
                std::vector<std::unique_ptr<RecordConverter>>& converters, size_t first_number,
                Output& out, Reporter& reporter, const ConverterSources& sources) {
  using Record = typename Reader::RecordType;
  struct Batch {
    std::vector<Record> records;  // the first `count` are this batch's; buffers kept for reuse
    size_t count = 0;
    size_t first_number = 1;
    std::uint64_t bytes = 0;
  };
  using Pool = OrderedWorkers<Batch, BatchResult>;
  const size_t jobs = converters.size();
  std::vector<std::unique_ptr<Converter>> engines;  // one per worker
  const auto work = [&](size_t worker, Batch& batch) {
    BatchResult result;
    result.records = batch.count;
    result.bytes = batch.bytes;
    try {
      for (size_t i = 0; i < batch.count; ++i) {
        if (!converters[worker]->Convert(*engines[worker], batch.records[i], batch.first_number + i,
                                         result)) {
          result.stop = true;
          break;
        }
      }
    } catch (const std::bad_alloc&) {
      // On a worker thread nothing would catch it: the run stops with its message instead.
      result = BatchResult{};
      result.messages.emplace_back(kOutOfMemoryMessage);
      result.status = kExitUsage;
      result.stop = true;
    }
    return result;
  };
  BatchWriter writer(out, reporter, stream.consumed());
  std::unique_ptr<Pool> pool;
  Batch batch;
  batch.first_number = first_number;
  bool go_on = true;
  bool unavailable = false;
  // Hands the batch to the workers, starting them with the first one.
  const auto push = [&] {
    if (batch.count == 0)
      return;
    if (!pool) {
      if (!MakeConverters(sources, jobs, engines, reporter)) {
        unavailable = true;
        go_on = false;
        return;
      }
      pool = std::make_unique<Pool>(
          jobs, work, [&](BatchResult& r) { return writer.Take(r); }, [&] { writer.Idle(); });
    }
    const size_t next = batch.first_number + batch.count;
    go_on = pool->Push(std::move(batch));
    if (!pool->TakeSpare(batch))
      batch = Batch{};
    batch.count = 0;
    batch.bytes = 0;
    batch.first_number = next;
  };
  Record record;
  while (go_on) {
    if (!stream.TryNext(record)) {
      if (!stream.more())
        break;
      // About to read: first hand on what is there when the producer makes us wait.
      if (stream.WouldWait()) {
        push();
        if (pool)
          pool->BeforeWait();
        if (!go_on)
          break;
      }
      stream.ReadMore();
      continue;
    }
    batch.bytes += record.Bytes();
    // Records are swapped in and out, so that their buffers are used again.
    if (batch.count == batch.records.size())
      batch.records.emplace_back();
    std::swap(batch.records[batch.count++], record);
    if (batch.count >= kBatchRecords || batch.bytes >= kBatchBytes)
      push();
  }
  if (go_on)
    push();
  if (pool)
    pool->Finish();
  if (unavailable)
    return kExitServiceUnavailable;
  if (stream.failed()) {
    reporter.Say(kReadProblem);
    return kExitUsage;
  }
  return writer.status();
}

}  // namespace tsuzurion
