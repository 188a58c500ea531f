#include "progress/JsonXmlHelper.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform.h"

namespace fs = std::filesystem;

const std::string& JsonXmlHelper::DataFolder() { return eng::Platform::DataFolder(); }

std::optional<std::string> JsonXmlHelper::PathFor(const std::string& folder,
                                                  const std::string& fileName,
                                                  const std::string& extension) {
  // Names come from callers that may pass outside text; keep them inside the data folders.
  const bool leaves = fileName.find_first_of("/\\") != std::string::npos ||
                      fileName.find("..") != std::string::npos ||
                      fileName.find('\0') != std::string::npos;
  if (leaves) {
    eng::Log::Error("Data file name refused: {}", fileName);
    return std::nullopt;
  }
  return DataFolder() + folder + fileName + extension;
}

std::optional<std::string> JsonXmlHelper::ReadFile(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool JsonXmlHelper::WriteFile(const std::string& path, const std::string& text) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    eng::Log::Error("Could not write {}", path);
    return false;
  }
  return true;
}

void JsonXmlHelper::LogFailure(const std::string& what, const std::string& detail) {
  eng::Log::Error("Could not read {}: {}", what, detail);
}

void JsonXmlHelper::LogFileNotExist() { eng::Log::Error("File Not Exist"); }
