/*
 * Settles the settings of a run without a window from the command line first, then the stored
 * options, then the defaults of a freshly built COptions. The helpers test one stored value each;
 * a value they reject is added as key=value to a shared list and replaced by its default. The
 * resolver prints that list as one note after the last helper has run. The port, line parameters
 * and capture size are settled before the gpsd note and the capture's timeout, which are worked
 * out from them.
 */
#include "app/headless_settings.h"

#include "app/demo_receiver.h"
#include "framework/win_app.h"
#include "nmea/time_sentence_kinds.h"
#include "report/result_texts.h"
#include "serial/port_map.h"
#include "settings/line_setting_choices.h"
#include "settings/options.h"
#include "sync/sync_history.h"

#include <array>
#include <vector>

namespace {

// Where the stored settings live, for a note that names one of them.
std::string SettingsLocation() {
  const CWinApp* app = AfxGetApp();
  return app != nullptr ? app->GetProfileLocation() : "the stored settings";
}

// Stored settings that the window's lists do not have, as key=value, for
// one note as the window gives it.
using Unlisted = std::vector<std::string>;

// The stored value is an index into kTimeSentenceKinds. An index of -1 or one equal to the table's
// size is noted, such as "nTimeCmd=-1", and the default index is used in its place. That default
// is not tested here, so it must stay within the table.
std::string StoredSentence(Unlisted& unlisted) {
  const int index = theOptions.GetTimeCmd();
  if (index >= 0 && static_cast<std::size_t>(index) < kTimeSentenceKinds.size()) {
    return std::string(kTimeSentenceKinds[static_cast<std::size_t>(index)]);
  }
  unlisted.push_back("nTimeCmd=" + std::to_string(index));
  return std::string(kTimeSentenceKinds[static_cast<std::size_t>(COptions().GetTimeCmd())]);
}

int StoredBufferSize(Unlisted& unlisted) {
  const int size = theOptions.GetBuffSize();
  // Both bounds are inclusive: a size equal to either limit is kept.
  if (size >= kMinCaptureSize && size <= kMaxCaptureSize) return size;
  unlisted.push_back("nBuffSize=" + std::to_string(size));
  return COptions().GetBuffSize();
}

// A stored port that names no port (empty, or a name this system has no
// port for) is listed by the window as none of its ports either.
std::string StoredPort(Unlisted& unlisted) {
  const std::string& port = theOptions.GetPort();
  if (!port.empty() && PortDevicePath(port)) return port;
  unlisted.push_back("sPort=" + port);
  // Returned by value, so the text outlives the temporary COptions it is read from.
  return COptions().GetPort();
}

// N lets one function serve choice lists of different lengths. `key` only names the setting in the
// note; it looks nothing up.
template <std::size_t N>
std::string StoredLineSetting(const char* key, const std::string& stored, const std::string& fallback,
                              const std::array<LineSettingChoice, N>& choices, Unlisted& unlisted) {
  if (IsOffered(choices, stored)) return stored;
  unlisted.push_back(std::string(key) + "=" + stored);
  return fallback;
}

}  // namespace

HeadlessSettings ResolveHeadlessSettings(const CommandLineOptions& options, std::ostream& notes) {
  // Unreadable settings do not stop the run: it goes on with whatever was loaded and the defaults.
  if (const CWinApp* app = AfxGetApp(); app != nullptr && app->IsProfileReadable() == FALSE) {
    notes << "Zentrik: the stored settings in " << app->GetProfileLocation()
          << " cannot be read; what cannot be read takes its default\n";
  }
  const COptions defaults;
  Unlisted unlisted;
  HeadlessSettings settings;
  // For the other modes the sentence stays empty, and a stored index out of range is not noted.
  const bool sentenceNeeded = options.mode == RunMode::SyncOnce || options.mode == RunMode::Calibrate ||
                              options.mode == RunMode::FeedChrony || options.mode == RunMode::FeedShm;
  // In the window's order, so that the note reads as the window's.
  if (sentenceNeeded) settings.sentence = options.sentence ? *options.sentence : StoredSentence(unlisted);
  if (options.port) {
    settings.port = *options.port;
  } else {
    // The demonstration's port skips StoredPort, so a bad stored port is not noted under
    // --simulate.
    settings.port = options.simulate ? CDemoReceiver::kPortName : StoredPort(unlisted);
  }
  // A given value is returned before the stored one is tested, so a bad stored setting that the
  // command line overrides adds nothing to the note.
  const auto stored = [&](const std::optional<std::string>& given, const char* key, const std::string& value,
                          const std::string& fallback, const auto& choices) {
    return given ? *given : StoredLineSetting(key, value, fallback, choices, unlisted);
  };
  // One at a time, so that the note names them in the window's order.
  const std::string baud = stored(options.baud, "sBaud", theOptions.GetBaud(), defaults.GetBaud(), kBaudChoices);
  const std::string parity =
      stored(options.parity, "sParity", theOptions.GetParity(), defaults.GetParity(), kParityChoices);
  const std::string data = stored(options.data, "sData", theOptions.GetData(), defaults.GetData(), kDataBitsChoices);
  const std::string stop = stored(options.stop, "sStop", theOptions.GetStop(), defaults.GetStop(), kStopBitsChoices);
  // With 9600 given and N, 8 and 1 stored, this becomes "baud=9600 parity=N data=8 stop=1".
  settings.lineParams = "baud=" + baud + " parity=" + parity + " data=" + data + " stop=" + stop;
  if (options.mode == RunMode::ReadPort) {
    settings.bufferSize = options.bufferSize ? *options.bufferSize : StoredBufferSize(unlisted);
  }
  // A stored setting tested below this point would be missing from the note.
  if (!unlisted.empty()) notes << "Zentrik: " << UnlistedSettingsText(unlisted, SettingsLocation()) << "\n";
  if (const auto gpsdName = PortGpsdSource(settings.port)) {
    notes << "Zentrik: " << GpsdLineSettingsText(settings.port, *gpsdName) << "\n";
  }
  const bool feed = options.mode == RunMode::FeedChrony || options.mode == RunMode::FeedShm;
  if (options.mode == RunMode::Calibrate || feed) {
    // Each burst measured or fed is one synchronisation read, bounded as one.
    settings.timeoutSeconds = options.timeoutSeconds.value_or(kSyncTimeoutSeconds);
  }
  // A calibration gets only its timeout above; its checksum flag and receiver delay keep the
  // struct's false and 0.
  if (feed) {
    settings.ignoreChecksumError = theOptions.GetIgnorCheckSumError() != 0;
    settings.receiverDelay = options.receiverDelay.value_or(theOptions.GetReceiverDelay());
  }
  if (options.mode == RunMode::SyncOnce) {
    settings.zdaMode = options.zdaMode.value_or(theOptions.GetZDAType());
    settings.ignoreChecksumError = theOptions.GetIgnorCheckSumError() != 0;
    settings.receiverDelay = options.receiverDelay.value_or(theOptions.GetReceiverDelay());
    settings.timeoutSeconds = options.timeoutSeconds.value_or(kSyncTimeoutSeconds);
    if (!options.simulate && !options.dryRun) settings.historyFile = SyncHistoryPath();
  }
  if (options.mode == RunMode::ReadPort) {
    // Without a save request the file stays unset; a request without a name takes the stored file.
    if (options.save) settings.saveFile = options.saveFile.value_or(theOptions.GetSaveFile());
    // value_or works out its argument even when a timeout is given, so the size and line
    // parameters must be complete here in either case.
    settings.timeoutSeconds =
        options.timeoutSeconds.value_or(DefaultCaptureTimeoutSeconds(settings.bufferSize, settings.lineParams));
  }
  return settings;
}
