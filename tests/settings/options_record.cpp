/*
 * Carries the eleven settings between a COptions and a plain value, and spells that value as the
 * lines of the settings file. Of and the three constants fill the struct by position, so they
 * depend on the order in which its fields are declared. ApplyTo, FileLines and the output operator
 * name each field, and a new setting has to be added to them by hand.
 */
#include "tests/settings/options_record.h"

#include <climits>

const OptionsRecord kDefaultRecord{10, "COM1", "4800", "N", "8", "1", 1024, 0, 0, 0, 0};
// Differs from the defaults in every field, so a value that was not loaded shows. kRecordB shares
// IgnorCheckSumError 0 with the defaults.
const OptionsRecord kRecordA{15, "COM3", "9600", "E", "7", "2", 2048, 1, 1, 2, 120};
// Stored values are never range-checked, so the extremes of a 32-bit number
// must survive too.
const OptionsRecord kRecordB{1440, "/dev/ttyUSB0", "115200", "O", "5", "1.5", INT_MAX, 0, 2, INT_MIN, -7};

OptionsRecord OptionsRecord::Of(const COptions& options) {
  return {options.GetEvery(),    options.GetPort(),     options.GetBaud(),
          options.GetParity(),   options.GetData(),     options.GetStop(),
          options.GetBuffSize(), options.GetIgnorCheckSumError(),
          options.GetTimeCmd(),  options.GetZDAType(),
          options.GetReceiverDelay()};
}

void OptionsRecord::ApplyTo(COptions& options) const {
  options.SetEvery(every);
  options.SetPort(port);
  options.SetBaud(baud);
  options.SetParity(parity);
  options.SetData(data);
  options.SetStop(stop);
  options.SetBuffSize(buffSize);
  options.SetIgnorCheckSumError(ignorCheckSumError);
  options.SetTimeCmd(timeCmd);
  options.SetZDAType(zdaType);
  options.SetReceiverDelay(receiverDelay);
}

// A multiset leaves the order of the keys in the file open, yet a key written twice still makes
// the comparison fail.
std::multiset<std::string> OptionsRecord::FileLines() const {
  return {"[Options]",
          "nEvery=" + std::to_string(every),
          "sPort=" + port,
          "sBaud=" + baud,
          "sParity=" + parity,
          "sData=" + data,
          "sStop=" + stop,
          "nBuffSize=" + std::to_string(buffSize),
          "IgnorCheckSumError=" + std::to_string(ignorCheckSumError),
          "nTimeCmd=" + std::to_string(timeCmd),
          "nZDAType=" + std::to_string(zdaType),
          "nReceiverDelay=" + std::to_string(receiverDelay)};
}

// GoogleTest prints records through this operator when a comparison fails. The quotes make an
// empty text visible.
std::ostream& operator<<(std::ostream& out, const OptionsRecord& record) {
  return out << "{nEvery " << record.every << ", sPort \"" << record.port << "\", sBaud \"" << record.baud
             << "\", sParity \"" << record.parity << "\", sData \"" << record.data << "\", sStop \"" << record.stop
             << "\", nBuffSize " << record.buffSize << ", IgnorCheckSumError " << record.ignorCheckSumError
             << ", nTimeCmd " << record.timeCmd << ", nZDAType " << record.zdaType << ", nReceiverDelay "
             << record.receiverDelay << "}";
}
