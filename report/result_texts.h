// What the program tells the user about synchronisations and monitor
// captures, as the main window shows it. Every text is kept here once, so
// that anything else that reports these results (a command line, a log)
// says exactly what the window says, spelling included.
#pragma once

#include "nmea/time_validity.h"
#include "platform/system_clock.h"

#include <string>

// The status line while a synchronisation read is under way.
inline constexpr char kManualSyncStartText[] = "Starting manual syncho.";
inline constexpr char kAutoSyncStartText[] = "Starting Auto Sync ...";
// The status line when no sentence of the wanted kind came.
inline constexpr char kSyncFailedText[] = "Synchronization failed.";
// In place of a clock reading that is not shown.
inline constexpr char kNoReadingText[] = "Null";
// The time stamp of a reading that is no calendar time.
inline constexpr char kInvalidDateTimeText[] = "Invalid DateTime";

// The buffer field while a monitor capture is under way: three lines with
// CR LF between them and none at the end.
inline constexpr char kPortReadingNotice[] =
    "Please wait. Port reading.\r\n"
    "Waiting time is about 2-3 seconds.\r\n"
    "If you are waiting more please exit the program and check communications.";

// What one CTimeSync::Synchronize result shows.
struct SyncResultTexts {
  std::string status;
  std::string timeBefore;
  std::string timeAfter;
};

// The status for `result` (SYNC_OK to SYNC_SET_TIME_ERROR) with the clock
// setter's two readings, or kNoReadingText for both when the clock was not
// set. Throws std::invalid_argument for any other result.
SyncResultTexts DescribeSyncResult(int result, const std::string& timeBefore, const std::string& timeAfter);

// The status line of a synchronisation that found no sentence to set the
// clock from: kSyncFailedText, and, when sentences of the wanted kind came
// but none held a true time, why the latest was passed over, such as
// "Synchronization failed. The receiver has no valid time yet."
std::string SyncFailedText(TimeSentenceFault passedOver);

// The time stamp of a result from a local clock reading, such as
// "Jul 04,2007 20:15:30" ("%b %d,%Y %H:%M:%S"), with the English month
// abbreviations whatever the user's locale; kInvalidDateTimeText for a
// reading the clock would refuse (system_time_validation.h).
std::string FormatSyncTime(const SYSTEMTIME& local);

// The "$PGZDA detected:" field for the window's IsZdaDetected answer.
std::string ZdaDetectedText(int detected);

// The line shown above a capture, with the number of bytes the read
// delivered: "========= Bytes Recieved: 42 =========" and CR LF.
std::string FormatCaptureHeader(int bytesReceived);

// Said where the line settings are shown or given when the port `portName`
// reads the receiver through gpsd at `gpsdName`: gpsd sets up that line.
std::string GpsdLineSettingsText(const std::string& portName, const std::string& gpsdName);

// The box, or on the command line the lines, for a start whose port
// `portName` (as the user chose it) could not be opened or configured:
// "The port <name> initiation failure!" and, on a line of its own when it is
// known, which device that was and why (serial_link.h's GetPortFailure).
std::string PortInitiationFailureText(const std::string& portName, const std::string& failure);

// The line under what a capture received before its port failed (a receiver
// unplugged, a far end closed).
std::string PortFailedText(const std::string& port);

// The answers to "Save to File" for the file at `path`.
std::string SavedToFileText(const std::string& path);
std::string SaveFailedText(const std::string& path);
