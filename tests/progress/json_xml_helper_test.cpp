// JSON and XML records: bracket stripping, defaults and unknown members, failed reads leaving the
// record alone, and file names kept inside the data folders.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/platform.h"
#include "progress/JsonXmlHelper.h"
#include "progress/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
// Reads and writes small records as JSON and XML through the helper, from strings and from files.
// Each record lists its members in a static tuple of name and member pointer, and that list is
// what the helper matches against the text. Successful reads are compared member by member, while
// failed ones must leave the record unchanged and are counted through a log capture. Tests that
// touch files first point the platform's data folder at a temporary directory, so this must stay
// in scope for as long as files are used.
struct Inner {
  int b = 7;
  std::string name = "none";
  static constexpr auto fields =
      std::tuple{data::Field{"b", &Inner::b}, data::Field{"name", &Inner::name}};
};
struct Holder {
  Inner a;
  static constexpr auto fields = std::tuple{data::Field{"a", &Holder::a}};
};
// The list counterpart of Holder: the same member name, but here the brackets in the text have to
// survive.
struct ListHolder {
  std::vector<Inner> a;
  static constexpr auto fields = std::tuple{data::Field{"a", &ListHolder::a}};
};
// Covers a number, a flag, a fraction, a text, a list and a nested record. The scalar defaults are
// neither zero nor empty, so a member left at its default can be told from one that was cleared.
struct Settings {
  int delayInAds = 30;
  bool on = true;
  float scale = 1.5f;
  std::string link = "x";
  std::vector<std::string> tags;
  Inner inner;
  static constexpr const char* xmlName = "Settings";
  static constexpr auto fields = std::tuple{data::Field{"delayInAds", &Settings::delayInAds},
                                            data::Field{"on", &Settings::on},
                                            data::Field{"scale", &Settings::scale},
                                            data::Field{"link", &Settings::link},
                                            data::Field{"tags", &Settings::tags},
                                            data::Field{"inner", &Settings::inner}};
};

// A temporary folder that is the data folder while it lives.
struct TempFolder : test::TempDir {
  // Initialised before the constructor body runs, so it holds the folder that was set before this
  // one replaced it. The destructor puts it back before the base class is destroyed.
  std::string previous = eng::Platform::DataFolderIfSet();
  TempFolder() : test::TempDir("pd_data_") { eng::Platform::SetDataFolder(path.string()); }
  ~TempFolder() { eng::Platform::SetDataFolder(previous); }
};
}  // namespace

TEST(JsonXmlHelper, WithoutTheArrayFlagBracketsGoSoAOneElementArrayReadsAsItsObject) {
  Holder h;
  // Without the flag, [{"b":1}] is read as {"b":1}, which fits the single Inner.
  ASSERT_TRUE(JsonXmlHelper::LoadFromString(h, R"({"a":[{"b":1}]})", false));
  EXPECT_EQ(h.a.b, 1);
  EXPECT_EQ(h.a.name, "none");  // absent member: the type's default

  ListHolder l;
  ASSERT_TRUE(JsonXmlHelper::LoadFromString(l, R"({"a":[{"b":1},{"b":2,"name":"n"}]})", true));
  ASSERT_EQ(l.a.size(), 2u);
  EXPECT_EQ(l.a[1].b, 2);
  EXPECT_EQ(l.a[1].name, "n");
}

TEST(JsonXmlHelper, MembersMatchByNameUnknownOnesAreIgnoredAndNumbersMayComeAsText) {
  Settings s;
  s.link = "kept only if the text has none";
  // Three loose forms at once: a number given as text, a flag given as 0, and a member the record
  // does not have.
  ASSERT_TRUE(JsonXmlHelper::LoadJsonValue(
      s, R"({"delayInAds":"45","unknown":[1,2],"on":0,"tags":["a","b"],"inner":{"b":3}})"));
  EXPECT_EQ(s.delayInAds, 45);
  EXPECT_FALSE(s.on);
  EXPECT_EQ(s.link, "x");  // a newly read record: absent members have the type's defaults
  EXPECT_EQ(s.tags, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(s.inner.b, 3);

  Settings back;
  ASSERT_TRUE(JsonXmlHelper::LoadJsonValue(back, JsonXmlHelper::LoadFromObjToString(s)));
  EXPECT_EQ(back.delayInAds, 45);
  EXPECT_EQ(back.tags, s.tags);
}

TEST(JsonXmlHelper, AFailedReadLeavesTheRecordAsItWasAndLogsOneLine) {
  // In order: cut-off text, an array where the record should be, a word for a number, a number for
  // a nested record, and a value above the int limit of 2147483647.
  const char* bad[] = {"{\"delayInAds\": 5,", "[{\"delayInAds\": 5}]", "{\"delayInAds\":\"soon\"}",
                       "{\"inner\": 5}", "{\"delayInAds\": 99999999999}"};
  for (const char* text : bad) {
    Settings s;
    // 12 is neither the default 30 nor the 5 in some of the texts, so both a reset and a
    // half-applied read would show.
    s.delayInAds = 12;
    test::LogCapture log;
    // The flag is true so that the brackets of the second text stay and it really arrives as an
    // array.
    EXPECT_FALSE(JsonXmlHelper::LoadFromString(s, text, true)) << text;
    EXPECT_EQ(s.delayInAds, 12) << text;
    EXPECT_EQ(log.errors.size(), 1u) << text;
  }
  Settings s;
  s.delayInAds = 12;
  test::LogCapture log;
  EXPECT_FALSE(JsonXmlHelper::LoadJsonValue(s, ""));  // empty text: nothing happens at all
  EXPECT_EQ(s.delayInAds, 12);
  EXPECT_TRUE(log.all.empty());
}

TEST(JsonXmlHelper, FilesRoundTripInsideTheDataFolder) {
  TempFolder folder;
  Settings s;
  s.delayInAds = 60;
  s.scale = 0.25f;
  s.tags = {"one", "two"};
  s.inner.name = "deep";

  Settings fromJson;
  EXPECT_FALSE(JsonXmlHelper::LoadFromJson(fromJson, "settings"));  // absent: silent, unchanged
  ASSERT_TRUE(JsonXmlHelper::SetToJson(s, "settings"));
  EXPECT_TRUE(fs::exists(folder.path / "JSON" / "settings.json"));
  ASSERT_TRUE(JsonXmlHelper::LoadFromJson(fromJson, "settings"));
  EXPECT_EQ(fromJson.delayInAds, 60);
  EXPECT_EQ(fromJson.inner.name, "deep");

  Settings fromXml;
  {
    // A missing XML file is logged, unlike a missing JSON one. The inner scope ends this capture
    // before the next steps.
    test::LogCapture log;
    EXPECT_FALSE(JsonXmlHelper::LoadFromXml(fromXml, "settings"));
    EXPECT_EQ(log.errors, std::vector<std::string>{"File Not Exist"});
  }
  ASSERT_TRUE(JsonXmlHelper::SetToXml(s, "settings"));
  ASSERT_TRUE(JsonXmlHelper::LoadFromXml(fromXml, "settings"));
  EXPECT_EQ(fromXml.delayInAds, 60);
  EXPECT_FLOAT_EQ(fromXml.scale, 0.25f);
  EXPECT_EQ(fromXml.tags, s.tags);
  EXPECT_EQ(fromXml.inner.name, "deep");

  // The temporary stream closes at the end of the statement, so the whole text is on disk before
  // the read. It lacks the closing root tag and also has a word where a number belongs.
  std::ofstream(folder.path / "XML" / "settings.xml") << "<Settings><delayInAds>x</delayInAds>";
  test::LogCapture log;
  EXPECT_FALSE(JsonXmlHelper::LoadFromXml(fromXml, "settings"));
  // Still 60 from the earlier good read, so the failed one changed nothing.
  EXPECT_EQ(fromXml.delayInAds, 60);
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST(JsonXmlHelper, NamesThatWouldLeaveTheDataFoldersAreRefused) {
  TempFolder folder;
  Settings s;
  for (const char* name : {"../escape", "a/b", "..", "a\\b"}) {
    test::LogCapture log;
    EXPECT_FALSE(JsonXmlHelper::SetToJson(s, name)) << name;
    EXPECT_FALSE(JsonXmlHelper::SetToXml(s, name)) << name;
    EXPECT_FALSE(JsonXmlHelper::LoadFromJson(s, name)) << name;
    // One line for each of the three refused calls.
    EXPECT_EQ(log.errors.size(), 3u) << name;
    EXPECT_EQ(log.errors[0], std::string("Data file name refused: ") + name);
  }
  // From inside the JSON folder, "../escape" would have landed here, directly in the data folder.
  EXPECT_FALSE(fs::exists(folder.path / "escape.json"));
}

TEST(JsonXmlHelper, TextsRoundTripAsTheFormatCanHoldThem) {
  TempFolder folder;
  // Texts that XML easily changes: blanks alone, a bare carriage return, CRLF, a leading tab, and
  // markup characters next to UTF-8. An XML reader turns raw CR and CRLF into LF, so they come
  // back intact only if they were written escaped.
  const std::string texts[] = {"   ", "a\rb", "line\r\nnext\n", "\ttab", "caf\xc3\xa9 <&>"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    Settings s;
    s.link = text;
    // The empty second tag must come back as an element of its own and not vanish from the list.
    s.tags = {text, ""};
    ASSERT_TRUE(JsonXmlHelper::SetToXml(s, "t"));
    Settings back;
    ASSERT_TRUE(JsonXmlHelper::LoadFromXml(back, "t"));
    EXPECT_EQ(back.link, text);
    EXPECT_EQ(back.tags, s.tags);
    Settings fromJson;
    ASSERT_TRUE(JsonXmlHelper::LoadJsonValue(fromJson, JsonXmlHelper::LoadFromObjToString(s)));
    EXPECT_EQ(fromJson.link, text);
  }
}

TEST(JsonXmlHelper, WhatAFormatCannotHoldIsRefusedWithALogLineNeverThrown) {
  TempFolder folder;
  struct Case {
    const char* what;
    // A std::string and not a char pointer, because one case has a NUL in the middle; its length
    // of 8 is passed explicitly so the text is not cut at "cut".
    std::string link;
    float scale;
    bool json, xml;  // whether each format can hold it
    const char* error;
  } cases[] = {
      {"not UTF-8", "\xff\xfe", 1, false, false, ""},
      {"a NUL inside", std::string("cut\0here", 8), 1, true, false,
       "a text holds the control character 0, which XML cannot hold"},
      {"infinity", "x", std::numeric_limits<float>::infinity(), false, true, ""},
      {"NaN", "x", std::numeric_limits<float>::quiet_NaN(), false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings s;
    s.link = c.link;
    s.scale = c.scale;
    test::LogCapture log;
    std::string text;
    EXPECT_NO_THROW(text = JsonXmlHelper::LoadFromObjToString(s));
    // A record that JSON cannot hold gives an empty string instead of an exception.
    EXPECT_EQ(text.empty(), !c.json);
    EXPECT_EQ(JsonXmlHelper::SetToJson(s, "j"), c.json);
    bool xml = false;
    EXPECT_NO_THROW(xml = JsonXmlHelper::SetToXml(s, "x"));
    EXPECT_EQ(xml, c.xml);
    // JSON is tried twice, once to a string and once to a file, so its refusal logs two lines and
    // the XML one a single line. Bad UTF-8 therefore gives 3 and infinity 2.
    EXPECT_EQ(log.errors.size(), (c.json ? 0u : 2u) + (c.xml ? 0u : 1u));
    if (*c.error) {
      // XML is written last, so its refusal is the last line in the log.
      EXPECT_NE(log.errors.back().find(c.error), std::string::npos);
    }
    if (c.json) {
      Settings back;
      ASSERT_TRUE(JsonXmlHelper::LoadFromJson(back, "j"));
      EXPECT_EQ(back.link, c.link);
    }
    if (c.xml) {
      Settings back;
      ASSERT_TRUE(JsonXmlHelper::LoadFromXml(back, "x"));
      // NaN is not equal even to itself, so it is compared by kind; infinity can be compared by
      // value below.
      EXPECT_EQ(std::isnan(back.scale), std::isnan(c.scale));
      if (!std::isnan(c.scale)) {
        EXPECT_EQ(back.scale, c.scale);
      }
    }
  }
}
