/*
 * Words the outcome of synchronisations and captures for the user, from plain values and from the
 * counts and flags in SyncFailure. SyncFailedText picks one reason by testing the causes in a
 * fixed order and returning at the first that holds, so moving a test changes which reason wins.
 * SyncProgressText reuses that choice while a read still runs, cutting off the leading words about
 * failure. SyncFailureLine tests the same record in an order of its own and tells what the port
 * sent. No function here keeps state between calls.
 */
#include "report/result_texts.h"

#include "nmea/time_sentence_kinds.h"
#include "platform/system_time_validation.h"
#include "serial/serial_link.h"
#include "sync/sync_result.h"

#include <cstdio>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

SyncResultTexts DescribeSyncResult(int result, const std::string& timeBefore, const std::string& timeAfter) {
  switch (result) {
    case SYNC_OK:
      return {"Synchronization OK.", timeBefore, timeAfter};
    case SYNC_OK_CHECKSUM_IGNORED:
      return {"Synchro OK. Check sum error ignored.", timeBefore, timeAfter};
    // A result that did not set the clock shows the placeholder for both times, whatever readings
    // were passed in.
    case SYNC_CHECKSUM_ERROR:
      return {"Cmd check sum error.", kNoReadingText, kNoReadingText};
    // The clock setter took both readings, but the clock kept its time.
    case SYNC_SET_TIME_ERROR:
      return {"System Time set error. Please check user access level.", kNoReadingText, kNoReadingText};
    default:
      throw std::invalid_argument("no synchronisation result " + std::to_string(result));
  }
}

std::string StatusWithStep(const std::string& status, const std::optional<std::chrono::milliseconds>& step) {
  if (!step) return status;
  const long long ms = step->count();
  // The sign is written apart from the magnitude so that a forward step gets its plus: -153 gives
  // "-153 ms", 153 gives "+153 ms", and a step of zero gives "+0 ms".
  return status + " Clock set by " + (ms < 0 ? "-" : "+") + std::to_string(ms < 0 ? -ms : ms) + " ms.";
}

std::string StatusWithLateness(const std::string& status, const std::optional<std::chrono::milliseconds>& mayBeLateBy) {
  if (!mayBeLateBy) return status;
  return status + " May be set late by up to " + std::to_string(mayBeLateBy->count()) + " ms.";
}

namespace {

std::string FaultReason(TimeSentenceFault fault) {
  switch (fault) {
    // No fault gives an empty text; SyncFailedText tests for kNone before it asks for a reason.
    case TimeSentenceFault::kNone: break;
    case TimeSentenceFault::kCutShort: return "The receiver sent time sentences cut short.";
    case TimeSentenceFault::kNoFix: return "The receiver has no valid time yet.";
    case TimeSentenceFault::kBeforeBuildDate: return "The receiver's date lies before this program was built.";
    case TimeSentenceFault::kNoSuchMoment: return "The receiver sent an impossible date or time.";
    case TimeSentenceFault::kLeapSecond: return "The receiver sent a leap second.";
  }
  return {};
}

std::string SentencesOfKind(int count, const std::string& kind) {
  return count == 1 ? "1 " + kind + " sentence" : std::to_string(count) + " " + kind + " sentences";
}

}  // namespace

namespace {

// "12:35:19.500", or "12:35:19" for a whole second.
std::string TimeOfDayText(std::chrono::milliseconds sinceMidnight) {
  const long long ms = sinceMidnight.count();
  char text[16];
  // Each unit is divided out and reduced by the next larger one: 45,319,500 ms gives hour 12,
  // minute 755 % 60 = 35 and second 45,319 % 60 = 19, and the remaining 500 ms are added below.
  // Hours wrap at 24.
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", ms / 3'600'000 % 24, ms / 60'000 % 60, ms / 1000 % 60);
  std::string shown = text;
  if (ms % 1000 != 0) {
    std::snprintf(text, sizeof text, ".%03lld", ms % 1000);
    shown += text;
  }
  return shown;
}

// Another talker's sentence: the one to choose, where Meridane reads it.
std::string TwinKindText(const SyncFailure& failure) {
  const std::string sends = "The receiver sends " + failure.twinKind + ", not " + failure.kind;
  // A kind with no known layout cannot be chosen, so the advice to choose it is given only for
  // kinds that have one.
  if (LayoutOfTimeSentence(failure.twinKind) == TimeSentenceLayout::kNone) {
    return sends + "; Meridane does not read " + failure.twinKind + ".";
  }
  return sends + ": choose " + failure.twinKind + ".";
}

// Weak faults say only that no usable time has come yet, so more telling reasons go before them.
// kNone is not weak; callers that want "no fault or a weak one" must test for it as well.
bool IsWeakFault(TimeSentenceFault fault) {
  return fault == TimeSentenceFault::kNoFix || fault == TimeSentenceFault::kCutShort;
}

}  // namespace

std::string SyncFailedText(const SyncFailure& failure) {
  const std::string failed = std::string(kSyncFailedText) + " ";
  // A failed port outranks whatever was counted before it failed.
  if (failure.portFailed) return failed + PortFailedText(failure.port);
  // Another talker's true time outranks sentences of the kind that had no
  // time yet or were cut short: the receiver knows the time, in another
  // talker's sentences.
  const bool twinFirst = !failure.twinKind.empty() && failure.twinHasTrueTime &&
                         (failure.strongest == TimeSentenceFault::kNone || IsWeakFault(failure.strongest));
  if (twinFirst) return failed + TwinKindText(failure);
  // The strong faults are settled here: a date before the build, an impossible moment or a leap
  // second. Past this point `strongest` is either kNone or a weak fault.
  if (failure.strongest != TimeSentenceFault::kNone && !IsWeakFault(failure.strongest)) {
    return failed + FaultReason(failure.strongest);
  }
  if (failure.notBurstsOwn > 0) {
    return failed + "The receiver's " + failure.kind + " names " + TimeOfDayText(failure.namedNotOwn) +
           " in a burst of " + TimeOfDayText(failure.burstsOwn) +
           ": it does not name the second its burst was sent in; choose another time sentence.";
  }
  if (failure.waited > 0) {
    return failed + "The port " + failure.port + " handed over " + SentencesOfKind(failure.waited, failure.kind) +
           " at once that had waited in a buffer (a relay or an adapter that kept them while nothing read the "
           "port): when they were sent is not known.";
  }
  // Only a weak fault can be left here. It waits until after the burst and buffer reasons, because
  // those concern sentences that did carry a time.
  if (failure.strongest != TimeSentenceFault::kNone) return failed + FaultReason(failure.strongest);
  // The other talker had no true time if this is reached: with one, and no fault of the wanted
  // kind, twinFirst would have returned already.
  if (!failure.twinKind.empty()) return failed + TwinKindText(failure);
  // Without a single read there is no count to give, and the bare failure text is returned.
  if (failure.reads > 0) {
    return failed + "No " + failure.kind + " sentence came in " + std::to_string(failure.reads) +
           (failure.reads == 1 ? " read." : " reads.");
  }
  return kSyncFailedText;
}

std::string SyncProgressText(const SyncFailure& seen) {
  std::string text = "Reading " + seen.port + ": ";
  // All sentences of the wanted kind: those passed over and those with a true time. With 10 passed
  // over and 2 true, the text says 12 came and 2 had a valid time.
  const int ofKind = seen.passedOver + seen.trueTimes;
  // True times that neither named their burst's own second nor had waited
  // in a buffer: those a burst's start may date.
  const bool datable = seen.trueTimes > seen.notBurstsOwn + seen.waited;
  const std::string came = std::to_string(ofKind) + " " + seen.kind + ", ";
  if (seen.bytes == 0) {
    text += "nothing has come yet.";
  } else if (ofKind == 0) {
    text += std::to_string(seen.bytes) + " bytes, no " + seen.kind + " yet.";
  } else if (seen.trueTimes == 0) {
    text += came + "none with a valid time yet.";
  } else {
    // With 3 true times, of which 1 named another second and 1 had waited, 3 > 2 leaves one to
    // compare; with 2 and 1 none is left, and the text says that they cannot set the clock.
    text += came + std::to_string(seen.trueTimes) + " with a valid time" +
            (datable ? "; comparing their bursts." : " that cannot set the clock.");
  }
  // The reason, once something has come that tells it, and while nothing
  // that came can set the clock.
  const bool told = seen.strongest != TimeSentenceFault::kNone || !seen.twinKind.empty() || seen.notBurstsOwn > 0 ||
                    seen.waited > 0;
  // While a true time may still be dated the read can succeed, so no reason for failure is shown.
  if (!told || datable) return text;
  const std::string reason = SyncFailedText(seen);
  const std::string failed = std::string(kSyncFailedText) + " ";
  // SyncFailedText starts with the failure text and a space whenever it has a reason; that prefix
  // is cut because the read has not failed yet. `failed` must stay the same as the prefix built
  // there, or the reason is silently left out.
  return reason.starts_with(failed) ? text + " " + reason.substr(failed.size()) : text;
}

std::string SyncFailureLine(const SyncFailure& failure, int timeoutSeconds) {
  const std::string port = "The port " + failure.port;
  if (failure.portFailed) return PortFailedText(failure.port);
  // A time limit of 0 means that the limit did not end the read, so the number of reads is told
  // instead.
  const std::string within = timeoutSeconds != 0 ? "within " + std::to_string(timeoutSeconds) + " s"
                                                 : "in " + std::to_string(failure.reads) + " reads";
  // Sentences without a usable time are told first here, even when others had waited or named
  // another second; SyncFailedText puts a weak fault after those.
  if (failure.passedOver > 0) {
    return port + " sent " + SentencesOfKind(failure.passedOver, failure.kind) + " " + within +
           ", none with a valid time.";
  }
  if (failure.bytes == 0) return port + " sent nothing " + within + ".";
  if (failure.waited > 0) {
    return port + " sent " + SentencesOfKind(failure.waited, failure.kind) + " " + within +
           ", all of them kept in a buffer before they came.";
  }
  if (failure.notBurstsOwn > 0) {
    return port + " sent " + SentencesOfKind(failure.notBurstsOwn, failure.kind) + " " + within +
           ", none naming its burst's own second.";
  }
  if (!failure.twinKind.empty()) {
    return port + " sent no " + failure.kind + " sentence " + within + " but " + failure.twinKind +
           " sentences: choose " + failure.twinKind + ".";
  }
  return port + " sent no " + failure.kind + " sentence " + within + ".";
}

std::string FormatSyncTime(const SYSTEMTIME& local) {
  // Checked before the fields are used, so that a reading that is no calendar time is not
  // formatted.
  if (!IsValidSystemTime(local)) return kInvalidDateTimeText;
  std::tm broken{};
  // std::tm counts years from 1900 and months from 0, so July 2007 becomes 107 and 6. The weekday
  // stays zero, as the format does not print it.
  broken.tm_year = local.wYear - 1900;
  broken.tm_mon = local.wMonth - 1;
  broken.tm_mday = local.wDay;
  broken.tm_hour = local.wHour;
  broken.tm_min = local.wMinute;
  broken.tm_sec = local.wSecond;
  // The month names are the C library's default ones in every locale the
  // process may run in (the toolkit sets the C locale from the environment).
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << std::put_time(&broken, "%b %d,%Y %H:%M:%S");
  return text.str();
}

std::string ZdaDetectedText(int detected) { return detected != 0 ? "Yes" : "No"; }

std::string FormatCaptureHeader(int bytesReceived) {
  return "========= Bytes Recieved: " + std::to_string(bytesReceived) + " =========\r\n";
}

std::string GpsdLineSettingsText(const std::string& portName, const std::string& gpsdName) {
  // The gpsd name is added only where it differs from the port's name, so that the same name is
  // not said twice.
  const std::string through = portName == gpsdName ? "" : " (" + gpsdName + ")";
  return portName + " reads the receiver through gpsd" + through +
         "; the line settings do not apply, gpsd sets up the receiver's line.";
}

std::string ReceiverChoiceText(const ReceiverChoice& choice) {
  std::string others;
  for (const std::string& other : choice.others) others += (others.empty() ? "" : ", ") + other;
  // `others` leaves out the receiver that was read, hence the 1 added: one other makes 2
  // receivers.
  return choice.relay + " serves " + std::to_string(choice.others.size() + 1) + " receivers: this run read " +
         choice.chosen + ", the first that sent; name one to choose it: " + others;
}

// Expects at least one setting; the count only chooses between "is" and "are".
std::string UnlistedSettingsText(const std::vector<std::string>& unlisted, const std::string& location) {
  std::string settings;
  for (const std::string& setting : unlisted) settings += (settings.empty() ? "" : ", ") + setting;
  return "The stored " + settings + " in " + location + (unlisted.size() == 1 ? " is" : " are") +
         " not among the choices; the default is used.";
}

std::string SavedToFileText(const std::string& path) { return "The data was saved to the file " + path + "."; }

std::string PortInitiationFailureText(const std::string& portName, const std::string& failure) {
  const std::string line = "The port " + portName + " initiation failure!";
  // Without a known cause the text is one line, with no line break at its end.
  return failure.empty() ? line : line + "\n" + failure;
}

std::string PortFailedText(const std::string& port) { return "The port " + port + " failed during the read."; }

std::string ShortCaptureText(const std::string& port, int received, int wanted, int timeoutSeconds) {
  return "The port " + port + " sent " + std::to_string(received) + " of " + std::to_string(wanted) +
         " bytes within " + std::to_string(timeoutSeconds) + " s: the capture is short.";
}

std::string CaptureProgressText(int received, int wanted, int secondsLeft) {
  return "Received " + std::to_string(received) + " of " + std::to_string(wanted) + " bytes; waiting up to " +
         std::to_string(secondsLeft) + " s more. \"Read Port\" again stops the capture and keeps them.";
}

std::string SaveFailedText(const std::string& path, const std::string& reason) {
  // The path is repeated on the second line so that the system's reason stands next to the file it
  // concerns.
  return "Error of file " + path + " saving!\n" + path + ": " + reason;
}
