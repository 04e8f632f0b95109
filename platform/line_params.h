// The line settings of a serial port as the line-parameter text names them:
//   "baud=4800 parity=N data=8 stop=1"
// The text follows the Windows device-control form: `key=value` items
// separated by blanks, in any order; a key given twice takes its later value.
// A setting the text leaves out is not changed on the port.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class Parity { None, Odd, Even, Mark, Space };

enum class StopBits { One, OneAndHalf, Two };

struct LineParams {
  std::optional<std::uint32_t> baudRate;  // bits per second, never 0
  std::optional<Parity> parity;
  std::optional<int> dataBits;  // 5 to 8
  std::optional<StopBits> stopBits;

  bool operator==(const LineParams&) const = default;
};

// The settings the text names, or nullopt when the text is not of that form:
// an unknown key, a value outside the ones below, or no item at all.
//   baud=   a decimal rate; the two-digit abbreviations of the form stand for
//           their rates (11 110, 15 150, 30 300, 60 600, 12 1200, 24 2400,
//           48 4800, 96 9600, 19 19200)
//   parity= N, E, O, M or S, either case ("Y" is no parity letter)
//   data=   5, 6, 7 or 8
//   stop=   1, 1.5 or 2
// Keys are matched regardless of letter case, as the form does.
std::optional<LineParams> ParseLineParams(const std::string& text);
