#pragma once
// Text to data records and back: JSON from a string or from the data folder's "/JSON/" files,
// XML from its "/XML/" files. A read that fails leaves the caller's record as it was and logs
// one line; file names that would reach outside those folders are refused.

#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "progress/DataFields.h"

class JsonXmlHelper {
 public:
  /// Reads JSON text into obj; unless isArray, every '[' and ']' is removed first. Returns
  /// whether obj was replaced.
  template <class T>
  static bool LoadFromString(T& obj, const std::string& fileText, bool isArray);
  /// Reads JSON text into obj when the text is not empty.
  template <class T>
  static bool LoadJsonValue(T& obj, const std::string& fileText);
  /// obj as JSON text; empty (and one log line) when obj holds what JSON cannot: a text that is
  /// not UTF-8, or an infinite or NaN number.
  template <class T>
  static std::string LoadFromObjToString(const T& obj);
  /// Reads "<data folder>/JSON/<fileName>.json" into obj when it exists.
  template <class T>
  static bool LoadFromJson(T& obj, const std::string& fileName);
  /// Writes obj as JSON to that file, creating or replacing it.
  template <class T>
  static bool SetToJson(const T& obj, const std::string& fileName);
  /// Reads "<data folder>/XML/<fileName>.xml" into obj; a missing file logs "File Not Exist".
  template <class T>
  static bool LoadFromXml(T& obj, const std::string& fileName);
  /// Writes obj as XML to that file, creating or replacing it.
  template <class T>
  static bool SetToXml(const T& obj, const std::string& fileName);

  /// The folder the "/JSON/" and "/XML/" folders live in: the app's data folder.
  static const std::string& DataFolder();

  /// The file's path, or nullopt (logged) when the name holds a path separator or "..".
  static std::optional<std::string> PathFor(const std::string& folder, const std::string& fileName,
                                            const std::string& extension);
  /// The file's text, or nullopt when it does not exist or cannot be read.
  static std::optional<std::string> ReadFile(const std::string& path);
  /// Writes text to the file, creating its folder; logs and returns false on failure.
  static bool WriteFile(const std::string& path, const std::string& text);
  /// "Could not read <what>: <detail>" at error level.
  static void LogFailure(const std::string& what, const std::string& detail);
  static void LogFileNotExist();
  /// JSON text of `j`, or empty with a log line when JSON cannot hold it. Never throws.
  static std::string JsonText(const nlohmann::json& j);
  /// Reads XML text whole (NUL bytes included) keeping carriage returns and texts of spaces.
  static pugi::xml_parse_result ParseXml(pugi::xml_document& doc, const std::string& text);

 private:
  template <class T>
  static bool ReadJsonText(T& obj, const std::string& text);
};

template <class T>
bool JsonXmlHelper::ReadJsonText(T& obj, const std::string& text) {
  try {
    const auto j = nlohmann::json::parse(text);
    if (!j.is_object()) throw data::DataError("the top level is not an object");
    T fresh{};  // members the text does not name keep the type's defaults
    data::ReadJson(j, fresh);
    obj = std::move(fresh);
    return true;
  } catch (const std::exception& e) {
    LogFailure("JSON", e.what());
    return false;
  }
}

template <class T>
bool JsonXmlHelper::LoadFromString(T& obj, const std::string& fileText, bool isArray) {
  if (isArray) return ReadJsonText(obj, fileText);
  std::string text;
  text.reserve(fileText.size());
  for (char c : fileText)
    if (c != '[' && c != ']') text += c;
  return ReadJsonText(obj, text);
}

template <class T>
bool JsonXmlHelper::LoadJsonValue(T& obj, const std::string& fileText) {
  if (fileText.empty()) return false;
  return ReadJsonText(obj, fileText);
}

template <class T>
std::string JsonXmlHelper::LoadFromObjToString(const T& obj) {
  return JsonText(data::WriteJson(obj));
}

template <class T>
bool JsonXmlHelper::LoadFromJson(T& obj, const std::string& fileName) {
  auto path = PathFor("/JSON/", fileName, ".json");
  if (!path) return false;
  auto text = ReadFile(*path);
  if (!text) return false;
  return ReadJsonText(obj, *text);
}

template <class T>
bool JsonXmlHelper::SetToJson(const T& obj, const std::string& fileName) {
  auto path = PathFor("/JSON/", fileName, ".json");
  if (!path) return false;
  const std::string text = LoadFromObjToString(obj);
  return !text.empty() && WriteFile(*path, text);
}

template <class T>
bool JsonXmlHelper::LoadFromXml(T& obj, const std::string& fileName) {
  auto path = PathFor("/XML/", fileName, ".xml");
  if (!path) return false;
  auto text = ReadFile(*path);
  if (!text) {
    LogFileNotExist();
    return false;
  }
  pugi::xml_document doc;
  auto parsed = ParseXml(doc, *text);
  if (!parsed) {
    LogFailure("XML", *path + ": " + parsed.description());
    return false;
  }
  try {
    pugi::xml_node root = doc.document_element();
    if (!root) throw data::DataError("no root element");
    T fresh{};
    data::ReadXml(root, fresh);
    obj = std::move(fresh);
    return true;
  } catch (const std::exception& e) {
    LogFailure("XML", *path + ": " + e.what());
    return false;
  }
}

template <class T>
bool JsonXmlHelper::SetToXml(const T& obj, const std::string& fileName) {
  auto path = PathFor("/XML/", fileName, ".xml");
  if (!path) return false;
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  try {
    data::WriteXml(doc.append_child(data::XmlName<T>()), obj);
  } catch (const std::exception& e) {
    eng::Log::Error("Could not write XML {}: {}", *path, e.what());
    return false;
  }
  struct Sink : pugi::xml_writer {
    std::string out;
    void write(const void* d, size_t n) override { out.append(static_cast<const char*>(d), n); }
  } sink;
  doc.save(sink, "  ");
  return WriteFile(*path, sink.out);
}
