// The user's settings: the receiver's port and line parameters, the interval
// and sentence kind of the automatic synchronisation, the monitor's capture
// size, the checksum policy, the ZDA time-zone mode and the receiver's output
// delay. The program has one record, theOptions.
//
// Eleven of the fields persist in the per-user settings store of the application
// object, each under its own field name in section sSection. Setters never
// save; a change reaches the store at the next Save. No value is range-checked
// here: the main window decides what to do with an odd stored value.
#pragma once

#include "platform/default_save_file.h"

#include <string>

class COptions {
 public:
  COptions() = default;
  COptions(const COptions&) = delete;
  COptions& operator=(const COptions&) = delete;

  // Replaces each stored field with its stored value. A value that is missing
  // or unreadable leaves its field as it is, so a first run keeps the
  // defaults. Without an application object nothing changes.
  void Load();
  // Writes the eleven stored fields, all at once. A store that cannot be written
  // keeps its previous settings, and nothing is reported.
  void Save();

  int GetEvery() const { return nEvery; }
  void SetEvery(int every) { nEvery = every; }
  const std::string& GetPort() const { return sPort; }
  void SetPort(const std::string& port) { sPort = port; }
  const std::string& GetBaud() const { return sBaud; }
  void SetBaud(const std::string& baud) { sBaud = baud; }
  const std::string& GetParity() const { return sParity; }
  void SetParity(const std::string& parity) { sParity = parity; }
  const std::string& GetData() const { return sData; }
  void SetData(const std::string& data) { sData = data; }
  const std::string& GetStop() const { return sStop; }
  void SetStop(const std::string& stop) { sStop = stop; }
  int GetBuffSize() const { return nBuffSize; }
  void SetBuffSize(int buffSize) { nBuffSize = buffSize; }
  // Non-zero: a time sentence with a wrong checksum still sets the clock.
  int GetIgnorCheckSumError() const { return IgnorCheckSumError; }
  void SetIgnorCheckSumError(int ignore) { IgnorCheckSumError = ignore; }
  // 0 "$GPRMC", 1 "$GPZDA", 2 "$ZQZDA", 3 "$GNRMC", 4 "$GNZDA", 5 "$INRMC", 6 "$INZDA".
  int GetTimeCmd() const { return nTimeCmd; }
  void SetTimeCmd(int timeCmd) { nTimeCmd = timeCmd; }
  // ZDA_PLAIN 0, ZDA_MINUS_DST_HOUR 1, ZDA_PC_ZONE 2.
  int GetZDAType() const { return nZDAType; }
  void SetZDAType(int zdaType) { nZDAType = zdaType; }
  // Milliseconds from the start of a second to the start of the receiver's
  // burst of sentences for that second; the clock setter takes it off.
  int GetReceiverDelay() const { return nReceiverDelay; }
  void SetReceiverDelay(int receiverDelay) { nReceiverDelay = receiverDelay; }
  // Where "Save to File" writes the monitor's capture.
  const std::string& GetSaveFile() const { return sSaveFile; }

 private:
  int nEvery = 10;  // minutes between automatic synchronisations
  std::string sPort = "COM1";
  std::string sBaud = "4800";
  std::string sParity = "N";
  std::string sData = "8";
  std::string sStop = "1";
  int nBuffSize = 1024;  // bytes in one monitor capture
  int IgnorCheckSumError = 0;
  int nTimeCmd = 0;
  int nZDAType = 0;
  int nReceiverDelay = 0;  // ms
  const std::string sSaveFile = DefaultSaveFilePath();
  const std::string sSection = "Options";
};

extern COptions theOptions;
