// A device folder of the test's own in place of /dev (MERIDANE_DEVICE_DIR,
// serial_device_list.h), whose stable names under serial/by-id lead to
// simulated receivers on pseudo-terminals, as udev names USB receivers.
// The folder, the receivers and the variable go on destruction.
#pragma once

#include "sim/simulator.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PrivateDeviceFolder {
 public:
  PrivateDeviceFolder();
  ~PrivateDeviceFolder();
  PrivateDeviceFolder(const PrivateDeviceFolder&) = delete;
  PrivateDeviceFolder& operator=(const PrivateDeviceFolder&) = delete;

  // A receiver, started, plugged in under serial/by-id/`stableName`; the
  // path of that name.
  std::string PlugIn(const std::string& stableName, const nmeasim::SimOptions& options);

 private:
  std::optional<std::string> m_previous;
  std::filesystem::path m_folder;
  std::vector<std::unique_ptr<nmeasim::Simulator>> m_receivers;
};
