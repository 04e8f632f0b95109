#include "report/capture_file.h"

#include "platform/file_replacement.h"

bool SaveCaptureFile(const std::string& path, const std::string& bytes) { return ReplaceFileContents(path, bytes); }
