// No other program posts window messages to ours here: the numbers are this
// process's own, one per name.
#include "framework/registered_message.h"

#include <map>
#include <mutex>

UINT RegisterWindowMessage(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, UINT> numbers;
  const std::lock_guard lock(mutex);
  return numbers.try_emplace(name, static_cast<UINT>(0xC000 + numbers.size())).first->second;
}
