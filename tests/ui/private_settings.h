// A fresh, empty settings store for one test, so that nothing of it reaches
// the user's settings or the next test: while the object lives, the store of
// the maker "Tarnwick" and this test program is the test's alone.
#pragma once

#include <memory>
#include <string>

class PrivateSettings {
 public:
  PrivateSettings();
  ~PrivateSettings();
  PrivateSettings(const PrivateSettings&) = delete;
  PrivateSettings& operator=(const PrivateSettings&) = delete;

  // Where the store is, as the program names it to the user.
  std::string Location() const;

 private:
  struct Place;
  std::unique_ptr<Place> m_place;
};
