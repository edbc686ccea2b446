/*
 * Starts the converters a run needs and turns each batch's result into messages, exit status,
 * progress and output.
 */
#include "cli/batch_pump.h"

#include "text/codec.h"

namespace tsuzurion {

bool MakeConverters(const ConverterSources& sources, size_t count,
                    std::vector<std::unique_ptr<Converter>>& converters, Reporter& reporter) {
  // Converters already in the vector count, so TextStreamer can call this for each line and start
  // just one.
  while (converters.size() < count) {
    auto converter = std::make_unique<Converter>(sources);
    if (std::u16string error; !converter->Start(error)) {
      reporter.Say(Utf16ToUtf8(error));
      return false;
    }
    converters.push_back(std::move(converter));
  }
  return true;
}

bool BatchWriter::Take(BatchResult& result) {
  for (const std::string& message : result.messages)
    reporter_.Say(message);
  if (result.status > status_)
    status_ = result.status;
  records_ += result.records;
  bytes_ += result.bytes;
  reporter_.Progress(records_, bytes_);
  // The write comes before the look at `stop`, so a batch that ends the run still gets its output
  // out.
  return out_.Write(result.out) && !result.stop;
}

}  // namespace tsuzurion
