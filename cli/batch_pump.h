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

// The state of one PumpBatches run: the batch being filled, the workers once started, the writer.
template <class Reader, class RecordConverter>
class BatchPump {
 public:
  BatchPump(RecordStream<Reader>& stream, std::vector<std::unique_ptr<RecordConverter>>& converters,
            size_t first_number, Output& out, Reporter& reporter, const ConverterSources& sources)
      : stream_(stream),
        converters_(converters),
        reporter_(reporter),
        sources_(sources),
        writer_(out, reporter, stream.consumed()) {
    batch_.first_number = first_number;
  }

  // Pumps every record through and returns the run's exit status.
  int Run() {
    Record record;
    while (go_on_ && NextRecord(record))
      AddToBatch(record);
    if (go_on_)
      Push();
    if (pool_)
      pool_->Finish();
    return Status();
  }

 private:
  using Record = typename Reader::RecordType;
  struct Batch {
    std::vector<Record> records;  // the first `count` are this batch's; buffers kept for reuse
    size_t count = 0;
    size_t first_number = 1;
    std::uint64_t bytes = 0;
  };
  using Pool = OrderedWorkers<Batch, BatchResult>;

  // The next record, reading on as needed; false at the end of the input or when the run stopped
  // while the batch was handed on.
  bool NextRecord(Record& record) {
    while (!stream_.TryNext(record)) {
      if (!stream_.more())
        return false;
      // About to read: first hand on what is there when the producer makes us wait.
      if (stream_.WouldWait()) {
        Push();
        if (pool_)
          pool_->BeforeWait();
        if (!go_on_)
          return false;
      }
      stream_.ReadMore();
    }
    return true;
  }

  // Records are swapped in and out, so that their buffers are used again.
  void AddToBatch(Record& record) {
    batch_.bytes += record.Bytes();
    if (batch_.count == batch_.records.size())
      batch_.records.emplace_back();
    std::swap(batch_.records[batch_.count++], record);
    if (batch_.count >= kBatchRecords || batch_.bytes >= kBatchBytes)
      Push();
  }

  // Hands the batch to the workers, starting them with the first one.
  void Push() {
    if (batch_.count == 0)
      return;
    if (!pool_ && !StartWorkers())
      return;
    const size_t next = batch_.first_number + batch_.count;
    go_on_ = pool_->Push(std::move(batch_));
    if (!pool_->TakeSpare(batch_))
      batch_ = Batch{};
    batch_.count = 0;
    batch_.bytes = 0;
    batch_.first_number = next;
  }

  // False, stopping the run, when the reading service cannot start.
  bool StartWorkers() {
    const size_t jobs = converters_.size();
    if (!MakeConverters(sources_, jobs, engines_, reporter_)) {
      unavailable_ = true;
      go_on_ = false;
      return false;
    }
    pool_ = std::make_unique<Pool>(
        jobs, [this](size_t worker, Batch& batch) { return ConvertBatch(worker, batch); },
        [this](BatchResult& r) { return writer_.Take(r); }, [this] { writer_.Idle(); });
    return true;
  }

  // Runs on worker `worker`, with its own converter.
  BatchResult ConvertBatch(size_t worker, Batch& batch) {
    BatchResult result;
    result.records = batch.count;
    result.bytes = batch.bytes;
    try {
      for (size_t i = 0; i < batch.count; ++i) {
        if (!converters_[worker]->Convert(*engines_[worker], batch.records[i],
                                          batch.first_number + i, result)) {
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
  }

  int Status() {
    if (unavailable_)
      return kExitServiceUnavailable;
    if (stream_.failed()) {
      reporter_.Say(kReadProblem);
      return kExitUsage;
    }
    return writer_.status();
  }

  RecordStream<Reader>& stream_;
  std::vector<std::unique_ptr<RecordConverter>>& converters_;
  Reporter& reporter_;
  const ConverterSources& sources_;
  BatchWriter writer_;
  std::vector<std::unique_ptr<Converter>> engines_;  // one per worker
  Batch batch_;
  bool go_on_ = true;
  bool unavailable_ = false;
  std::unique_ptr<Pool> pool_;  // last: its threads use the members above until it ends
};

template <class Reader, class RecordConverter>
int PumpBatches(RecordStream<Reader>& stream,
                std::vector<std::unique_ptr<RecordConverter>>& converters, size_t first_number,
                Output& out, Reporter& reporter, const ConverterSources& sources) {
  return BatchPump<Reader, RecordConverter>(stream, converters, first_number, out, reporter,
                                            sources)
      .Run();
}

}  // namespace tsuzurion
