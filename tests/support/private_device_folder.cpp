/*
 * Points the device-folder variable at a temporary directory and links started simulated receivers
 * into it; the constructor saves the variable's previous value, and the destructor restores it
 * before deleting the directory.
 */
#include "tests/support/private_device_folder.h"

#include "platform/serial_device_list.h"
#include "tests/support/scoped_environment.h"

#include <cstdlib>

namespace fs = std::filesystem;

PrivateDeviceFolder::PrivateDeviceFolder()
    : m_previous(EnvironmentValue(kDeviceDirVariable)), m_folder(MakeTempDirectory("meridane-dev")) {
  setenv(kDeviceDirVariable, m_folder.c_str(), 1);
  fs::create_directories(m_folder / "serial" / "by-id");
}

PrivateDeviceFolder::~PrivateDeviceFolder() {
  RestoreEnvironment(kDeviceDirVariable, m_previous);
  std::error_code ignored;
  fs::remove_all(m_folder, ignored);
}

std::string PrivateDeviceFolder::PlugIn(const std::string& stableName, const nmeasim::SimOptions& options) {
  m_receivers.push_back(std::make_unique<nmeasim::Simulator>(options));
  m_receivers.back()->Start();
  const fs::path link = m_folder / "serial" / "by-id" / stableName;
  // Linked only after Start, so the name never leads to a receiver not yet started.
  fs::create_symlink(m_receivers.back()->DevicePath(), link);
  return link.string();
}
