#include "app/headless_settings.h"

#include "app/demo_receiver.h"
#include "app/options.h"
#include "nmea/time_sentence_kinds.h"
#include "serial/port_map.h"
#include "ui/result_texts.h"

namespace {

std::string StoredSentence(std::ostream& notes) {
  const int index = theOptions.GetTimeCmd();
  if (index >= 0 && static_cast<std::size_t>(index) < kTimeSentenceKinds.size()) {
    return std::string(kTimeSentenceKinds[static_cast<std::size_t>(index)]);
  }
  const std::string fallback(kTimeSentenceKinds[static_cast<std::size_t>(COptions().GetTimeCmd())]);
  notes << "Zentrik: the stored nTimeCmd " << index << " names no sentence; using " << fallback << "\n";
  return fallback;
}

int StoredBufferSize(std::ostream& notes) {
  const int size = theOptions.GetBuffSize();
  if (size >= kMinCaptureSize && size <= kMaxCaptureSize) return size;
  const int fallback = COptions().GetBuffSize();
  notes << "Zentrik: the stored nBuffSize " << size << " is no capture size; using " << fallback << "\n";
  return fallback;
}

}  // namespace

HeadlessSettings ResolveHeadlessSettings(const CommandLineOptions& options, std::ostream& notes) {
  HeadlessSettings settings;
  settings.port = options.port.value_or(options.simulate ? CDemoReceiver::kPortName : theOptions.GetPort());
  settings.lineParams = "baud=" + options.baud.value_or(theOptions.GetBaud()) +
                        " parity=" + options.parity.value_or(theOptions.GetParity()) +
                        " data=" + options.data.value_or(theOptions.GetData()) +
                        " stop=" + options.stop.value_or(theOptions.GetStop());
  if (const auto gpsdName = PortGpsdSource(settings.port)) {
    notes << "Zentrik: " << GpsdLineSettingsText(settings.port, *gpsdName) << "\n";
  }
  if (options.mode == RunMode::Calibrate) {
    settings.sentence = options.sentence ? *options.sentence : StoredSentence(notes);
  }
  if (options.mode == RunMode::SyncOnce) {
    settings.sentence = options.sentence ? *options.sentence : StoredSentence(notes);
    settings.zdaMode = options.zdaMode.value_or(theOptions.GetZDAType());
  }
  if (options.mode == RunMode::ReadPort) {
    settings.bufferSize = options.bufferSize ? *options.bufferSize : StoredBufferSize(notes);
    if (options.save) settings.saveFile = options.saveFile.value_or(theOptions.GetSaveFile());
  }
  return settings;
}
