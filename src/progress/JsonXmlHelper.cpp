/*
 * Holds the parts of the JSON and XML reading and writing that do not depend on the record type,
 * for the templates in the header to build on. A load or save first gets its path from PathFor,
 * then goes through ReadFile or WriteFile, with JsonText and ParseXml converting between text and
 * document. Failures come back as nullopt, false, an empty string or a parse result.
 */
#include "progress/JsonXmlHelper.h"

#include <cmath>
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
  // The pieces are joined with no separator added, so the folder must bring its own slashes:
  // "/JSON/" + "save" + ".json".
  return DataFolder() + folder + fileName + extension;
}

std::optional<std::string> JsonXmlHelper::ReadFile(const std::string& path) {
  std::error_code ec;
  // The error_code overload reports a failed lookup as "not a regular file" instead of throwing; a
  // directory of that name is turned away too.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool JsonXmlHelper::WriteFile(const std::string& path, const std::string& text) {
  std::error_code ec;
  // The error code is not looked at here: if the folder could not be made, the stream fails to
  // open and the check below reports it.
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffered text, so a full disk may show only now; the stream must be tested
  // after this, not before.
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

namespace {

bool AllFinite(const nlohmann::json& j) {
  if (j.is_number_float()) return std::isfinite(j.get<double>());
  if (j.is_structured())
    for (const auto& item : j)
      if (!AllFinite(item)) return false;
  return true;
}

}  // namespace

std::string JsonXmlHelper::JsonText(const nlohmann::json& j) {
  // dump() would write NaN or infinity as null without an error, so the tree is searched first.
  if (!AllFinite(j)) {
    eng::Log::Error("Could not write JSON: a number is infinite or NaN, which JSON cannot hold");
    return {};
  }
  try {
    return j.dump();
  } catch (const nlohmann::json::exception&) {
    eng::Log::Error("Could not write JSON: a text is not valid UTF-8");
    return {};
  }
}

pugi::xml_parse_result JsonXmlHelper::ParseXml(pugi::xml_document& doc, const std::string& text) {
  // What the writer wrote comes back: carriage returns stay (no end-of-line folding) and a text
  // of spaces alone is kept.
  const unsigned flags = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
  return doc.load_buffer(text.data(), text.size(), flags);
}
