// On Linux the store is a file under XDG_CONFIG_HOME, which points into a
// new temporary directory while the object lives.
#include "tests/ui/private_settings.h"

#include "tests/ui/private_settings_home.h"

struct PrivateSettings::Place {
  PrivateSettingsHome home;
};

PrivateSettings::PrivateSettings() : m_place(std::make_unique<Place>()) {}

PrivateSettings::~PrivateSettings() = default;

std::string PrivateSettings::Location() const { return m_place->home.SettingsFile().string(); }
