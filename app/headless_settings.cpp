#include "app/headless_settings.h"

#include "app/demo_receiver.h"
#include "framework/win_app.h"
#include "nmea/time_sentence_kinds.h"
#include "platform/line_params.h"
#include "report/result_texts.h"
#include "serial/port_map.h"
#include "settings/options.h"
#include "sync/sync_history.h"


namespace {

// Where the stored settings live, for a note that names one of them.
std::string SettingsLocation() {
  const CWinApp* app = AfxGetApp();
  return app != nullptr ? app->GetProfileLocation() : "the stored settings";
}

void NoteUnlisted(std::ostream& notes, const char* key, int stored) {
  notes << "Zentrik: " << UnlistedSettingsText({std::string(key) + "=" + std::to_string(stored)}, SettingsLocation())
        << "\n";
}

std::string StoredSentence(std::ostream& notes) {
  const int index = theOptions.GetTimeCmd();
  if (index >= 0 && static_cast<std::size_t>(index) < kTimeSentenceKinds.size()) {
    return std::string(kTimeSentenceKinds[static_cast<std::size_t>(index)]);
  }
  NoteUnlisted(notes, "nTimeCmd", index);
  return std::string(kTimeSentenceKinds[static_cast<std::size_t>(COptions().GetTimeCmd())]);
}

int StoredBufferSize(std::ostream& notes) {
  const int size = theOptions.GetBuffSize();
  if (size >= kMinCaptureSize && size <= kMaxCaptureSize) return size;
  NoteUnlisted(notes, "nBuffSize", size);
  return COptions().GetBuffSize();
}

}  // namespace

HeadlessSettings ResolveHeadlessSettings(const CommandLineOptions& options, std::ostream& notes) {
  if (const CWinApp* app = AfxGetApp(); app != nullptr && app->IsProfileReadable() == FALSE) {
    notes << "Zentrik: the stored settings in " << app->GetProfileLocation()
          << " cannot be read; what cannot be read takes its default\n";
  }
  HeadlessSettings settings;
  settings.port = options.port.value_or(options.simulate ? CDemoReceiver::kPortName : theOptions.GetPort());
  settings.lineParams = "baud=" + options.baud.value_or(theOptions.GetBaud()) +
                        " parity=" + options.parity.value_or(theOptions.GetParity()) +
                        " data=" + options.data.value_or(theOptions.GetData()) +
                        " stop=" + options.stop.value_or(theOptions.GetStop());
  if (const auto gpsdName = PortGpsdSource(settings.port)) {
    notes << "Zentrik: " << GpsdLineSettingsText(settings.port, *gpsdName) << "\n";
  }
  if (options.mode == RunMode::Calibrate || options.mode == RunMode::FeedChrony) {
    settings.sentence = options.sentence ? *options.sentence : StoredSentence(notes);
    // Each burst measured or fed is one synchronisation read, bounded as one.
    settings.timeoutSeconds = options.timeoutSeconds.value_or(kSyncTimeoutSeconds);
  }
  if (options.mode == RunMode::FeedChrony) {
    settings.ignoreChecksumError = theOptions.GetIgnorCheckSumError() != 0;
    settings.receiverDelay = options.receiverDelay.value_or(theOptions.GetReceiverDelay());
  }
  if (options.mode == RunMode::SyncOnce) {
    settings.sentence = options.sentence ? *options.sentence : StoredSentence(notes);
    settings.zdaMode = options.zdaMode.value_or(theOptions.GetZDAType());
    settings.ignoreChecksumError = theOptions.GetIgnorCheckSumError() != 0;
    settings.receiverDelay = options.receiverDelay.value_or(theOptions.GetReceiverDelay());
    settings.timeoutSeconds = options.timeoutSeconds.value_or(kSyncTimeoutSeconds);
    if (!options.simulate && !options.dryRun) settings.historyFile = SyncHistoryPath();
  }
  if (options.mode == RunMode::ReadPort) {
    settings.bufferSize = options.bufferSize ? *options.bufferSize : StoredBufferSize(notes);
    if (options.save) settings.saveFile = options.saveFile.value_or(theOptions.GetSaveFile());
    settings.timeoutSeconds =
        options.timeoutSeconds.value_or(DefaultCaptureTimeoutSeconds(settings.bufferSize, settings.lineParams));
  }
  return settings;
}
