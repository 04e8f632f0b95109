// What Windows reads from an executable file without running it: its
// resources and the DLLs it imports. Behind a header free of windows.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

class CExecutableImage {
 public:
  // Maps the file as an image whose code never runs; Loaded() says whether
  // Windows took it.
  explicit CExecutableImage(const std::string& path);
  ~CExecutableImage();
  CExecutableImage(const CExecutableImage&) = delete;
  CExecutableImage& operator=(const CExecutableImage&) = delete;

  bool Loaded() const { return m_module != nullptr; }
  // The pixel widths of icon group `id`'s images (256 where the file says 0).
  std::vector<int> IconSizes(int id) const;
  bool HasBitmap(int id) const;
  // Message `id` of its message table, as the Event Viewer shows an event
  // whose one inserted text is `insert`; nullopt without such a message.
  std::optional<std::string> EventMessage(unsigned id, const std::string& insert) const;
  // The process manifest (resource 1 of type RT_MANIFEST).
  std::string Manifest() const;
  // A value of the version resource's US English, Unicode string table.
  std::optional<std::string> VersionText(const std::string& name) const;
  // Whether Windows starts it as a windowed program (no console of its own).
  bool IsWindowedProgram() const;
  // The DLLs named in the import table, as written there.
  std::vector<std::string> ImportedDlls() const;

 private:
  std::string m_path;
  void* m_module = nullptr;
};

// The path of a file relative to the folder of the running test program.
std::string BesideTestProgram(const std::string& relative);
