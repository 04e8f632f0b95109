// What the program tells the user about synchronisations and monitor
// captures, as the main window shows it. Every text is kept here once, so
// that anything else that reports these results (a command line, a log)
// says exactly what the window says, spelling included.
#pragma once

#include "nmea/sync_failure.h"
#include "platform/serial_device.h"
#include "platform/system_clock.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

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

// The status of a synchronisation that set the clock from a sentence it could
// not date from its burst's start, which says how late the clock may be:
// "Synchronization OK. May be set late by up to 540 ms."; `status` as it is
// without `mayBeLateBy`.
// A status that set the clock, with the step it set it by: "Synchronization
// OK. Clock set by +153 ms." as --one-line says it; the status alone
// without a step.
std::string StatusWithStep(const std::string& status, const std::optional<std::chrono::milliseconds>& step);
std::string StatusWithLateness(const std::string& status, const std::optional<std::chrono::milliseconds>& mayBeLateBy);

// The status line of a synchronisation read that found no sentence to set
// the clock from: kSyncFailedText and the one reason that tells most, in this
// order: the port failed during the read; another talker's kind came with a
// true time, where the kind's own came without one or cut short, or not at
// all ("The receiver sends $INRMC, not $GPRMC: choose $INRMC.", or, for a
// kind Meridane does not read, that it does not); sentences of the kind
// came with a date before the build, an impossible moment or a leap second,
// the strongest reason why; sentences of the kind named another time than
// their burst; sentences of the kind had all waited in a buffer before they
// came; sentences of the kind came without a time or cut short
// ("Synchronization failed. The receiver has no valid time yet."); only
// another talker's kind came; nothing of the kind came in the reads the run
// made, which it counts. A read stopped before it made one, having seen
// none of these, gives kSyncFailedText alone.
std::string SyncFailedText(const SyncFailure& failure);

// The status line of a synchronisation still reading: the port, what has
// come of the wanted kind so far, and, once it is known, the reason why none
// of it can set the clock, as SyncFailedText would give it: "Reading COM1:
// 12 $GPRMC, none with a valid time yet. The receiver has no valid time
// yet."
std::string SyncProgressText(const SyncFailure& seen);

// The line that the command line adds on standard error after a failed
// synchronisation: what came from the port. `timeoutSeconds` is the
// command's own time limit when that ended the read, else 0. Such as
// "The port COM1 sent 30 $GPRMC sentences within 30 s, none with a valid time."
std::string SyncFailureLine(const SyncFailure& failure, int timeoutSeconds);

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

// Which receiver a run read through a gpsd that serves several, where the
// port name named none (serial_link.h's GetReceiverChoice): "gpsd at
// localhost:2947 serves 2 receivers: this run read gpsd:///dev/ttyACM0, the
// first that sent; name one to choose it: gpsd:///dev/ttyUSB0".
std::string ReceiverChoiceText(const ReceiverChoice& choice);

// The box, or on the command line the lines, for a start whose port
// `portName` (as the user chose it) could not be opened or configured:
// "The port <name> initiation failure!" and, on a line of its own when it is
// known, which device that was and why (serial_link.h's GetPortFailure).
std::string PortInitiationFailureText(const std::string& portName, const std::string& failure);

// The line under what a capture received before its port failed (a receiver
// unplugged, a far end closed).
std::string PortFailedText(const std::string& port);

// The line under a capture that its time limit ended before it had its size:
// "The port COM1 sent 3412 of 8192 bytes within 148 s: the capture is short."
std::string ShortCaptureText(const std::string& port, int received, int wanted, int timeoutSeconds);

// The line over what a capture has received so far, while it goes on:
// "Received 1234 of 4096 bytes; waiting up to 75 s more. "Read Port" again
// stops the capture and keeps them."
std::string CaptureProgressText(int received, int wanted, int secondsLeft);

// Said once when stored settings (`unlisted`, each as key=value) are not
// among their choices and their defaults are used, naming the settings file
// at `location`.
std::string UnlistedSettingsText(const std::vector<std::string>& unlisted, const std::string& location);

// The answers to "Save to File" for the file at `path`; a failure names the
// system's `reason` on a line of its own.
std::string SavedToFileText(const std::string& path);
std::string SaveFailedText(const std::string& path, const std::string& reason);
