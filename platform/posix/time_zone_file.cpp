/*
 * Converts between a zone record and a TZif file. Reading loads the whole file, steps over the
 * first block with its 4-byte times to reach the second with 8-byte times, and takes the zone from
 * the footer rule behind it. A version byte of zero, or an empty footer, makes the last time type
 * the source instead. Writing builds both blocks and the footer in memory, then moves them into
 * place through a temporary file.
 */
#include "platform/posix/time_zone_file.h"

#include "platform/posix/time_zone_tz_rule.h"
#include "platform/posix/write_all.h"
#include "platform/time_zone_rule.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace {

// 4 bytes of magic, 1 of version, 15 unused and six 4-byte counts: 4 + 1 + 15 + 24 = 44.
constexpr std::size_t kHeaderSize = 44;
// Zone files are a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxFileSize = std::size_t{1} << 20;
// One transition this early makes the C library apply the footer rule from
// then on: it applies a footer only after a file's last transition, so a file
// without any would lose its daylight time.
constexpr std::int64_t kOnlyTransition = INT32_MIN;

// The header's counts are 32 bits wide in the file; holding them in 64 bits keeps BlockSize's
// products and sums from wrapping.
struct TzifCounts {
  std::uint64_t isUt = 0;
  std::uint64_t isStd = 0;
  std::uint64_t leap = 0;
  std::uint64_t time = 0;
  std::uint64_t type = 0;
  std::uint64_t chars = 0;
};

// Does no bounds check, so callers must first prove that at + size lies within the data. The cast
// keeps bytes from 0x80 up from being sign-extended into the result.
std::uint64_t ReadBigEndian(std::string_view data, std::size_t at, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(data[at + i]);
  return value;
}

// Writes the low `size` bytes, so a negative number cast to unsigned comes out as two's complement
// at either width: -3600 in 4 bytes is FF FF F1 F0.
void AppendBigEndian(std::string& out, std::uint64_t value, std::size_t size) {
  for (std::size_t i = size; i > 0; --i) out += static_cast<char>(value >> (8 * (i - 1)) & 0xFF);
}

// Refuses a block without time types, which lets LastTimeType fall back on type 0.
bool ReadHeader(std::string_view data, std::size_t at, char& version, TzifCounts& counts) {
  if (data.size() < at + kHeaderSize || data.substr(at, 4) != "TZif") return false;
  version = data[at + 4];
  std::uint64_t* const fields[] = {&counts.isUt, &counts.isStd, &counts.leap,
                                   &counts.time, &counts.type,  &counts.chars};
  // The counts start at offset 20 and must be read in the order of `fields`, which is the file's
  // order.
  for (std::size_t i = 0; i < 6; ++i) *fields[i] = ReadBigEndian(data, at + 20 + 4 * i, 4);
  return counts.type > 0;
}

// One transition, two types and 9 name bytes take 4 + 1 + 12 + 9 = 26 bytes with 4-byte times, 30
// with 8-byte ones.
std::uint64_t BlockSize(const TzifCounts& counts, std::uint64_t timeSize) {
  return counts.time * timeSize + counts.time + counts.type * 6 + counts.chars + counts.leap * (timeSize + 4) +
         counts.isStd + counts.isUt;
}

// The record of the time type in force after the block's last transition.
std::optional<TIME_ZONE_INFORMATION> LastTimeType(std::string_view block, const TzifCounts& counts,
                                                  std::uint64_t timeSize) {
  // Offsets here count from the block's start; the caller has already checked that the whole block
  // is present.
  const std::uint64_t indices = counts.time * timeSize;
  const std::uint64_t types = indices + counts.time;
  const std::uint64_t chars = types + counts.type * 6;
  // The type indices end right before the type records, so the byte at types - 1 belongs to the
  // last transition.
  const std::uint64_t type =
      counts.time > 0 ? static_cast<unsigned char>(block[static_cast<std::size_t>(types - 1)]) : 0;
  if (type >= counts.type) return std::nullopt;
  const auto info = static_cast<std::size_t>(types + type * 6);
  const auto utcOffset = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadBigEndian(block, info, 4)));
  // Byte 4 of the record, the daylight flag, is passed over; byte 5 says where the name starts
  // among the designations.
  const std::uint64_t abbreviation = static_cast<unsigned char>(block[info + 5]);
  if (abbreviation >= counts.chars) return std::nullopt;
  const std::string_view designations = block.substr(static_cast<std::size_t>(chars), counts.chars);
  // Without a closing NUL the length is still huge, and substr cuts it at the end of the
  // designations.
  const std::string_view name = designations.substr(abbreviation, designations.find('\0', abbreviation) - abbreviation);
  TIME_ZONE_INFORMATION zone;
  // Bias is in minutes and counts the other way: 19800 seconds east gives -330.
  zone.Bias = -utcOffset / 60;
  name.copy(zone.StandardName, kZoneNameSize - 1);
  return zone;
}

// Reads what the file holds and no more: zone files are a few kilobytes, and
// this runs on every local clock reading whose zone file has changed.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string data;
  char piece[4096];
  // The last, short piece makes read() fail but leaves gcount() above zero, so it is still
  // appended.
  while (file.read(piece, sizeof piece) || file.gcount() > 0) {
    data.append(piece, static_cast<std::size_t>(file.gcount()));
    if (data.size() > kMaxFileSize) return std::nullopt;
  }
  if (file.bad()) return std::nullopt;
  return data;
}

// Builds one header with its block; only the width of the transition time differs between the two
// calls in WriteTimeZoneFile.
std::string TzifData(const TIME_ZONE_INFORMATION& zone, std::uint64_t timeSize) {
  const bool hasDaylight = HasDaylightTime(zone);
  // StandardBias counts only in a zone with daylight time, as in ToTzRule; the two must agree or
  // block and footer would contradict each other.
  const std::int64_t standardBias = hasDaylight ? std::int64_t{zone.Bias} + zone.StandardBias : zone.Bias;
  const std::int64_t daylightBias = std::int64_t{zone.Bias} + zone.DaylightBias;
  const std::string standardName = ZoneAbbreviation(zone.StandardName, standardBias);
  std::string designations = standardName + '\0';
  if (hasDaylight) designations += ZoneAbbreviation(zone.DaylightName, daylightBias) + '\0';

  std::string out = "TZif2";
  out.append(15, '\0');
  // In header order: no UT flags, no standard flags, no leap seconds, one transition, then the
  // types and the name bytes.
  for (std::uint64_t count : {std::uint64_t{0}, std::uint64_t{0}, std::uint64_t{0}, std::uint64_t{1},
                              std::uint64_t{hasDaylight ? 2u : 1u}, std::uint64_t{designations.size()}}) {
    AppendBigEndian(out, count, 4);
  }
  AppendBigEndian(out, static_cast<std::uint64_t>(kOnlyTransition), timeSize);
  // The single transition leads to type 0, standard time.
  out += '\0';
  AppendBigEndian(out, static_cast<std::uint64_t>(-standardBias * 60), 4);
  out += '\0';
  out += '\0';
  if (hasDaylight) {
    AppendBigEndian(out, static_cast<std::uint64_t>(-daylightBias * 60), 4);
    out += '\1';
    // The daylight name starts after the standard name and its NUL: at 4 when that name is "CET".
    out += static_cast<char>(standardName.size() + 1);
  }
  return out + designations;
}

}  // namespace

std::string SystemZoneFilePath() {
  const char* path = std::getenv(kZoneFileVariable);
  return path != nullptr && *path != '\0' ? path : "/etc/localtime";
}

std::optional<TIME_ZONE_INFORMATION> ReadTimeZoneFile(const std::string& path) {
  const std::optional<std::string> file = ReadWholeFile(path);
  if (!file) return std::nullopt;
  const std::string_view data = *file;
  char version = 0;
  TzifCounts counts;
  if (!ReadHeader(data, 0, version, counts)) return std::nullopt;
  std::uint64_t blockSize = BlockSize(counts, 4);
  // The subtraction cannot wrap, because ReadHeader has found the header complete. Checking here
  // also keeps the cast and sum below within the file's size.
  if (data.size() - kHeaderSize < blockSize) return std::nullopt;
  if (version == '\0') return LastTimeType(data.substr(kHeaderSize), counts, 4);

  const std::size_t secondHeader = kHeaderSize + static_cast<std::size_t>(blockSize);
  // Overwrites the counts with the second block's own, which may differ from the first's.
  if (!ReadHeader(data, secondHeader, version, counts)) return std::nullopt;
  blockSize = BlockSize(counts, 8);
  const std::size_t block = secondHeader + kHeaderSize;
  if (data.size() - block < blockSize) return std::nullopt;
  const std::size_t footer = block + static_cast<std::size_t>(blockSize);
  const std::size_t footerEnd = data.find('\n', footer + 1);
  // The footer is a newline, the rule and another newline; a file cut off before either newline is
  // refused.
  if (footer >= data.size() || data[footer] != '\n' || footerEnd == std::string_view::npos) return std::nullopt;
  const std::string_view rule = data.substr(footer + 1, footerEnd - footer - 1);
  if (rule.empty()) return LastTimeType(data.substr(block), counts, 8);
  return FromTzRule(rule);
}

bool WriteTimeZoneFile(const std::string& path, const TIME_ZONE_INFORMATION& zone) {
  const std::string data = TzifData(zone, 4) + TzifData(zone, 8) + "\n" + ToTzRule(zone) + "\n";
  // A name beside the target keeps both on one file system, which rename() needs to swap them in
  // one step.
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  // mkstemp creates the file for its owner alone, so the mode is widened for other readers.
  // Syncing before the rename puts the contents on disk before the name leads to them.
  const bool written = WriteAll(fd, data) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  // close() comes first so that the descriptor is released after a failed write too; the rename is
  // reached only when everything before it succeeded.
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}
