// Upper-casing for NMEA text: a-z become A-Z and every other byte stays, so an
// index into the copy is an index into the original.
#pragma once

#include <string>

inline std::string ToUpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}
