#include "report/result_texts.h"

#include "platform/system_time_validation.h"
#include "sync/sync_result.h"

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
    case SYNC_CHECKSUM_ERROR:
      return {"Cmd check sum error.", kNoReadingText, kNoReadingText};
    // The clock setter took both readings, but the clock kept its time.
    case SYNC_SET_TIME_ERROR:
      return {"System Time set error. Please check user access level.", kNoReadingText, kNoReadingText};
    default:
      throw std::invalid_argument("no synchronisation result " + std::to_string(result));
  }
}

std::string SyncFailedText(TimeSentenceFault passedOver) {
  const std::string failed = kSyncFailedText;
  switch (passedOver) {
    case TimeSentenceFault::kNone: return failed;
    case TimeSentenceFault::kNoFix: return failed + " The receiver has no valid time yet.";
    case TimeSentenceFault::kBeforeBuildDate: return failed + " The receiver's date lies before this program was built.";
    case TimeSentenceFault::kNoSuchMoment: return failed + " The receiver sent an impossible date or time.";
    case TimeSentenceFault::kLeapSecond: return failed + " The receiver sent a leap second.";
  }
  return failed;
}

std::string FormatSyncTime(const SYSTEMTIME& local) {
  if (!IsValidSystemTime(local)) return kInvalidDateTimeText;
  std::tm broken{};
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
  const std::string through = portName == gpsdName ? "" : " (" + gpsdName + ")";
  return portName + " reads the receiver through gpsd" + through +
         "; the line settings do not apply, gpsd sets up the receiver's line.";
}

std::string SavedToFileText(const std::string& path) { return "The data was saved to the file " + path + "."; }

std::string PortInitiationFailureText(const std::string& portName, const std::string& failure) {
  const std::string line = "The port " + portName + " initiation failure!";
  return failure.empty() ? line : line + "\n" + failure;
}

std::string PortFailedText(const std::string& port) { return "The port " + port + " failed during the read."; }

std::string SaveFailedText(const std::string& path) { return "Error of file " + path + " saving!"; }
