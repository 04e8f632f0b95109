// One application's per-user settings store, as the profile functions of the
// application object use it. Each system keeps the values in its own form (a
// settings file, the registry); what all of them hold is a text or a 32-bit
// number under a section and an entry name.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

using ProfileValue = std::variant<std::string, std::int32_t>;

class CProfileStore {
 public:
  CProfileStore() = default;
  virtual ~CProfileStore() = default;
  CProfileStore(const CProfileStore&) = delete;
  CProfileStore& operator=(const CProfileStore&) = delete;

  // The stored value, or nothing when it is missing or cannot be read. Reads
  // see the writes made on this store before its commit.
  virtual std::optional<ProfileValue> Read(const std::string& section, const std::string& entry) const = 0;
  virtual void Write(const std::string& section, const std::string& entry, const ProfileValue& value) = 0;
  // Puts the writes into the store; false when they did not all get there.
  virtual bool Commit() = 0;
  // False when the store is there but cannot be read, wholly or in part; a
  // missing store is readable.
  virtual bool Readable() const = 0;
};

// The store of `application` under the maker's name, for the calling user.
std::unique_ptr<CProfileStore> OpenProfileStore(const std::string& maker, const std::string& application);
// Where that store is kept (a settings file, a registry key), for messages.
std::string ProfileStoreLocation(const std::string& maker, const std::string& application);
