#include "cli/batch_pump.h"

#include "platform/text_codec.h"

namespace tsuzurion {

bool MakeServices(IFELanguageFactory& factory, size_t count,
                  std::vector<std::unique_ptr<IFELanguage>>& services, Reporter& reporter) {
  while (services.size() < count) {
    std::u16string error;
    std::unique_ptr<IFELanguage> service = factory.Create(error);
    if (!service) {
      reporter.Say(Utf16ToUtf8(error));
      return false;
    }
    services.push_back(std::move(service));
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
  return out_.Write(result.out) && !result.stop;
}

}  // namespace tsuzurion
