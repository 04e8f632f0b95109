/*
 * Chooses between two fixed outcomes without touching the system; a separator is added only when
 * the folder lacks one, so "D:\" gives "D:\Meridane.log".
 */
#include "platform/default_save_file.h"

std::string ChooseWindowsSaveFile(bool canWriteRootFile, const std::string& documentsFolder) {
  if (canWriteRootFile || documentsFolder.empty()) return kRootSaveFile;
  const bool endsInSeparator = documentsFolder.back() == '\\' || documentsFolder.back() == '/';
  return documentsFolder + (endsInSeparator ? "" : "\\") + "Meridane.log";
}
