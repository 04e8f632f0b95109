/*
 * Maps an executable file once and answers questions about it until the object is destroyed.
 * Resources and messages are looked up through the module handle, while the subsystem and the
 * imports are read by walking the PE headers from the module's base address. Only the version text
 * goes back to the file by its path. The load can fail and leave the handle null, so Loaded() must
 * be checked first: the header walks dereference the base.
 */
#include "tests/win32/executable_image.h"

#include <windows.h>

#include <cstring>

namespace {

HMODULE Module(void* module) { return static_cast<HMODULE>(module); }

// One entry of an icon group resource (GRPICONDIRENTRY), packed.
#pragma pack(push, 2)
struct IconGroupEntry {
  BYTE width;
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bitCount;
  DWORD bytes;
  // Ends the entry at 14 bytes; default alignment would pad it to 16 and misplace each entry after
  // the first.
  WORD id;
};
struct IconGroupHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
#pragma pack(pop)

// Copies the bytes out, so the result outlives the module. A missing resource and an empty one
// both give an empty string.
std::string ResourceBytes(HMODULE module, LPCSTR type, LPCSTR name) {
  const HRSRC found = FindResourceA(module, name, type);
  if (found == nullptr) return {};
  const HGLOBAL loaded = LoadResource(module, found);
  const auto* data = static_cast<const char*>(LockResource(loaded));
  return data == nullptr ? std::string() : std::string(data, SizeofResource(module, found));
}

}  // namespace

// This flag maps sections at their virtual addresses, which the header walks rely on, yet neither
// runs DllMain nor loads the imported DLLs.
CExecutableImage::CExecutableImage(const std::string& path)
    : m_path(path),
      m_module(LoadLibraryExA(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES)) {}

CExecutableImage::~CExecutableImage() {
  if (m_module != nullptr) FreeLibrary(Module(m_module));
}

std::vector<int> CExecutableImage::IconSizes(int id) const {
  std::vector<int> sizes;
  const std::string group = ResourceBytes(Module(m_module), RT_GROUP_ICON, MAKEINTRESOURCEA(id));
  if (group.size() < sizeof(IconGroupHeader)) return sizes;
  IconGroupHeader header{};
  std::memcpy(&header, group.data(), sizeof header);
  for (WORD i = 0; i < header.count; ++i) {
    // Entries follow the 6-byte header: the second starts at 6 + 14 = 20 and needs a group of at
    // least 34 bytes, else the loop stops with the sizes read so far.
    const std::size_t at = sizeof header + i * sizeof(IconGroupEntry);
    if (at + sizeof(IconGroupEntry) > group.size()) break;
    IconGroupEntry entry{};
    std::memcpy(&entry, group.data() + at, sizeof entry);
    sizes.push_back(entry.width == 0 ? 256 : entry.width);
  }
  return sizes;
}

bool CExecutableImage::HasBitmap(int id) const {
  return FindResourceA(Module(m_module), MAKEINTRESOURCEA(id), RT_BITMAP) != nullptr;
}

std::optional<std::string> CExecutableImage::EventMessage(unsigned id, const std::string& insert) const {
  char text[512];
  // FormatMessage takes the inserts as an array of pointer-sized values.
  DWORD_PTR inserts[] = {reinterpret_cast<DWORD_PTR>(insert.c_str())};
  // The array holds one value, so the message may refer to %1 alone. A text too long for the
  // buffer also returns 0, and so nullopt.
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY, m_module, id,
                                      MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, sizeof text,
                                      reinterpret_cast<va_list*>(inserts));
  if (length == 0) return std::nullopt;
  return std::string(text, length);
}

std::string CExecutableImage::Manifest() const {
  return ResourceBytes(Module(m_module), RT_MANIFEST, MAKEINTRESOURCEA(1));
}

std::optional<std::string> CExecutableImage::VersionText(const std::string& name) const {
  const DWORD size = GetFileVersionInfoSizeA(m_path.c_str(), nullptr);
  if (size == 0) return std::nullopt;
  std::string data(size, '\0');
  if (GetFileVersionInfoA(m_path.c_str(), 0, size, data.data()) == FALSE) return std::nullopt;
  char* value = nullptr;
  UINT length = 0;
  const std::string query = "\\StringFileInfo\\040904B0\\" + name;
  if (VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) == FALSE) {
    return std::nullopt;
  }
  // The length counts the terminating null: "1.2" is reported as 4 and copied as 3 characters.
  return std::string(value, length > 0 ? length - 1 : 0);
}

bool CExecutableImage::IsWindowedProgram() const {
  const auto* base = static_cast<const BYTE*>(m_module);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI;
}

// The mapped image's import directory lists one descriptor per DLL, ended by
// an empty one.
std::vector<std::string> CExecutableImage::ImportedDlls() const {
  std::vector<std::string> dlls;
  const auto* base = static_cast<const BYTE*>(m_module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  // The directory's offset differs between 32-bit and 64-bit headers, so the image must have the
  // test program's own bitness.
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return dlls;
  for (const auto* descriptor = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       descriptor->Name != 0; ++descriptor) {
    dlls.emplace_back(reinterpret_cast<const char*>(base + descriptor->Name));
  }
  return dlls;
}

std::string BesideTestProgram(const std::string& relative) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  // Keeps the separator: "C:\t\a.exe" becomes "C:\t\". With no separator, npos + 1 wraps to 0 and
  // the relative path is returned alone.
  folder.resize(folder.find_last_of("\\/") + 1);
  return folder + relative;
}
