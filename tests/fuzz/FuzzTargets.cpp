/*
 * Turns raw bytes into input for one reader or command handler at a time and checks rules that
 * must hold whatever the bytes are, such as a refusal giving its reason, a decoded result keeping
 * to its limits, or written data reading back the same. Each target silences the log, runs its
 * input and returns 0, while a broken rule goes through Fail. The table at the end pairs the
 * targets with names for callers to pick from. Several targets change process-wide state such as
 * preferences or the data folder, so they must not run side by side.
 */
#include "fuzz/FuzzTargets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string_view>

#include "app/Driver.h"
#include "app/EngineSetup.h"
#include "app/Loop.h"
#include "app/ScriptedInput.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ImageDecode.h"
#include "progress/JsonXmlHelper.h"
#include "progress/PreferenceFlags.h"
#include "race/Level.h"
#include "race/LevelData.h"
#include "race/LevelLoader.h"
#include "race/LevelParts.h"
#include "race/RouteHandler.h"
#include "race/hazards/HazardProps.h"

namespace fuzz {
namespace {

// Empty until a tool sets it, and Fail then aborts the process.
FailureHandler& Handler() {
  static FailureHandler handler;  // a tool's hook, not engine state
  return handler;
}

std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

void Quiet() {
  eng::Log::SetConsoleEnabled(false);
  eng::Log::SetEnabled(false);
}

struct Inner {
  int b = 7;
  std::string name = "none";
  static constexpr auto fields =
      std::tuple{data::Field{"b", &Inner::b}, data::Field{"name", &Inner::name}};
};
// The members cover numbers, a flag, text, lists, a nested record and a list of records, so one
// input can reach the conversion of each kind.
struct Record {
  int count = 30;
  bool on = true;
  float scale = 1.5f;
  double ratio = 0.25;
  std::string link = "x";
  std::vector<std::string> tags;
  std::vector<int> numbers;
  Inner inner;
  std::vector<Inner> list;
  static constexpr const char* xmlName = "Record";
  static constexpr auto fields =
      std::tuple{data::Field{"count", &Record::count},     data::Field{"on", &Record::on},
                 data::Field{"scale", &Record::scale},     data::Field{"ratio", &Record::ratio},
                 data::Field{"link", &Record::link},       data::Field{"tags", &Record::tags},
                 data::Field{"numbers", &Record::numbers}, data::Field{"inner", &Record::inner},
                 data::Field{"list", &Record::list}};
};

// A data folder of its own for the XML files, kept for the process.
const std::string& XmlFolder() {
  static const std::string folder = [] {
    // mkdtemp writes the final name over the X characters, so it needs this changeable string
    // rather than a constant.
    std::string tmpl = (std::filesystem::temp_directory_path() / "pd_fuzz_XXXXXX").string();
    return std::string(mkdtemp(tmpl.data()));
  }();
  return folder;
}

}  // namespace

void SetFailureHandler(FailureHandler handler) { Handler() = std::move(handler); }

// An installed handler may return, and the target then carries on after the failed check. Code
// that follows a call to Fail must therefore still be able to run.
void Fail(const std::string& what) {
  if (Handler()) return Handler()(what);
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

int LevelFile(const std::uint8_t* data, std::size_t size) {
  Quiet();
  race::LevelData level;
  std::string error;
  if (!race::ParseLevel(Text(data, size), level, error)) {
    if (error.empty()) Fail("a refused level must say why");
    return 0;
  }
  race::RegisterBuiltinProps();
  race::RegisterHazardProps();
  eng::Engine engine;
  eng::GameObject& root = race::BuildLevelLayout(level, nullptr);
  root.SetActive(false);
  const auto* built = root.GetComponent<race::Level>();
  // The tests run from left to right, so a missing level or route is caught before anything is
  // read through it.
  if (!built || !built->_route || built->_route->Count() < 2 || built->endPodiums.size() != 3)
    Fail("an accepted level must build a route and three podiums");
  return 0;
}

namespace {

// The engine a driver runs on: built for each input in the replay test, kept for the whole run
// by the fuzz programs (building one costs far more than a command).
struct DriverRig {
  // Preferences, screen size and platform services are set up before the engine, and the systems
  // and scenes are added before the first scene loads. The driver comes last because it works on
  // the finished engine.
  DriverRig() {
    eng::Prefs::OpenInMemory();
    eng::Platform::SetScreenSize(1080, 1920);
    app::RunOptions options;
    options.headless = true;
    app::InstallPlatformServices(options);
    engine = std::make_unique<eng::Engine>();
    app::InstallEngineSystems(*engine, options);
    engine->RegisterScene("Start", 0, [](eng::Scene&) { eng::GameObject::Create("thing"); });
    engine->RegisterScene("Game", 4, [](eng::Scene&) {});
    engine->LoadSceneNow("Start");
    // Long steps are allowed; only the first frames of each input run real engine frames.
    driver = std::make_unique<app::Driver>(*engine, [this] {
      // The count stops real work after eight frames per input. A command that steps 1000 frames
      // still makes its calls, but the later ones only raise the counter.
      if (frames++ < 8) app::RunFrame(*engine, app::RunOptions::kFixedFrame);
    });
  }
  ~DriverRig() {
    // The driver refers to the engine, so it goes first; the platform and preferences are closed
    // only once the engine is gone.
    driver.reset();
    engine.reset();
    eng::Platform::Uninstall();
    eng::Prefs::Close();
  }
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<app::Driver> driver;
  int frames = 0;
};

bool g_keepRigs = false;

}  // namespace

// Call this before the first driver input. From then on one engine serves all inputs, so what an
// earlier input did to it can affect a later one; without it each input starts on a new engine.
void KeepEnginesAcrossInputs() { g_keepRigs = true; }

int DriverCommand(const std::uint8_t* data, std::size_t size) {
  Quiet();
  // The quit request outlives a single input, so one left by an earlier run would otherwise carry
  // over.
  app::ResetQuitRequest();
  static std::unique_ptr<DriverRig> kept;  // only under the fuzz programs (see above)
  std::unique_ptr<DriverRig> own;
  DriverRig* rig = nullptr;
  if (g_keepRigs) {
    if (!kept) kept = std::make_unique<DriverRig>();
    rig = kept.get();
  } else {
    own = std::make_unique<DriverRig>();
    rig = own.get();
  }
  rig->frames = 0;
  std::string_view all(reinterpret_cast<const char*>(data), size);
  // The <= lets empty input count as one empty command, and text ending in a newline has an empty
  // command after it: "a\n" is handled as "a" and then "".
  for (std::size_t start = 0; start <= all.size();) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    const auto reply = rig->driver->Handle(std::string(all.substr(start, end - start)));
    if (!reply.is_object() || !reply.contains("ok") || !reply["ok"].is_boolean())
      Fail("every reply is an object with a boolean \"ok\"");
    if (reply["ok"] == false && !reply["error"].is_string()) Fail("a refusal says why");
    // The text is thrown away; the point is that the reply can be written out. A reply may repeat
    // bytes from the command that are not valid UTF-8, and the replace mode keeps dump from
    // throwing on them.
    reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    start = end + 1;
  }
  return 0;
}

int ScriptLines(const std::uint8_t* data, std::size_t size) {
  Quiet();
  std::string error;
  if (!app::ScriptedInput::Parse(Text(data, size), error) && error.empty())
    Fail("a refused script must say why");
  return 0;
}

int FlagArray(const std::uint8_t* data, std::size_t size) {
  Quiet();
  eng::Prefs::OpenInMemory();
  // The first byte picks the half to test: even reads the rest as stored text, odd writes flags
  // and reads them back.
  if (size > 0 && data[0] % 2 == 0) {
    // Any stored text: the reader never fails hard and never claims more than the cap.
    eng::Prefs::SetString("k", Text(data + 1, size - 1));
    if (PreferenceFlags::GetFlagArray("k").size() > PreferenceFlags::kMaxFlags)
      Fail("a flag array over the cap was read");
  } else if (size > 0) {
    std::vector<bool> flags;
    for (std::size_t i = 1; i < size; ++i)
      for (int bit = 0; bit < 8; ++bit) flags.push_back((data[i] >> bit) & 1);
    // Drops up to seven flags so that lengths other than whole bytes are tried too: a first byte
    // of 3 with two more bytes leaves 16 - 3 = 13 flags. The min keeps the size from wrapping
    // below zero when there are no flags.
    flags.resize(flags.size() - std::min<std::size_t>(flags.size(), data[0] % 8));
    if (!PreferenceFlags::SetFlagArray("k", flags)) Fail("an in-memory write was refused");
    if (PreferenceFlags::GetFlagArray("k") != flags) Fail("flags do not round trip");
  }
  eng::Prefs::Close();
  return 0;
}

int JsonRecord(const std::uint8_t* data, std::size_t size) {
  Quiet();
  if (size == 0) return 0;
  Record r;
  if (!JsonXmlHelper::LoadFromString(r, Text(data + 1, size - 1), data[0] % 2 == 0)) return 0;
  // The comparison starts from the first written text, not from the input, because the input may
  // use other spacing or leave members out.
  const std::string once = JsonXmlHelper::LoadFromObjToString(r);
  if (once.empty()) return 0;  // refused: the record holds what JSON cannot
  Record again;
  if (!JsonXmlHelper::LoadJsonValue(again, once)) Fail("written JSON does not read back");
  if (JsonXmlHelper::LoadFromObjToString(again) != once) Fail("JSON does not round trip");
  return 0;
}

int XmlRecord(const std::uint8_t* data, std::size_t size) {
  Quiet();
  // The data folder belongs to the whole process, so the one in use is put back before returning.
  const std::string previous = eng::Platform::DataFolderIfSet();
  eng::Platform::SetDataFolder(XmlFolder());
  JsonXmlHelper::WriteFile(XmlFolder() + "/XML/in.xml", Text(data, size));
  Record r;
  if (JsonXmlHelper::LoadFromXml(r, "in") && JsonXmlHelper::SetToXml(r, "once")) {
    Record again;
    if (!JsonXmlHelper::LoadFromXml(again, "once")) Fail("written XML does not read back");
    if (!JsonXmlHelper::SetToXml(again, "twice")) Fail("a record read back cannot be written");
    if (JsonXmlHelper::ReadFile(XmlFolder() + "/XML/once.xml") !=
        JsonXmlHelper::ReadFile(XmlFolder() + "/XML/twice.xml"))
      Fail("XML does not round trip");
  }
  eng::Platform::SetDataFolder(previous);
  return 0;
}

int Picture(const std::uint8_t* data, std::size_t size) {
  Quiet();
  const std::span<const std::uint8_t> bytes(data, size);
  eng::ReadImageHeader(bytes);
  const eng::ImageLimits limits{1u << 20, 512ull * 512ull, 1024};
  if (auto image = eng::DecodeImage(bytes, limits)) {
    // Both sides are known to be positive before they are multiplied, and the cast widens the
    // product. At four bytes a pixel, a 2 by 3 picture must hold 24 bytes.
    if (image->width <= 0 || image->height <= 0 || image->width > limits.maxSide ||
        image->height > limits.maxSide ||
        image->rgba.size() != static_cast<std::size_t>(image->width) * image->height * 4)
      Fail("a decoded picture breaks the limits");
  }
  return 0;
}

int Sound(const std::uint8_t* data, std::size_t size) {
  Quiet();
  const eng::SoundLimits limits{1u << 20, 1u << 20};
  const eng::AudioClip clip = eng::AudioClip::Decode({data, size}, "fuzz", limits);
  // An empty clip counts as a refusal and passes. Otherwise there is one sample per channel in
  // each frame, so 100 stereo frames must hold 200 samples.
  if (clip && (clip.channels() < 1 || clip.channels() > 8 || clip.frequency() <= 0 ||
               clip.samples().size() > limits.maxSamples ||
               clip.samples().size() != clip.frames() * static_cast<std::size_t>(clip.channels())))
    Fail("a decoded sound breaks the limits");
  return 0;
}

const std::vector<NamedTarget>& Targets() {
  static const std::vector<NamedTarget> targets = {
      {"level_file", LevelFile},     {"driver_command", DriverCommand},
      {"script_lines", ScriptLines}, {"flag_array", FlagArray},
      {"json_record", JsonRecord},   {"xml_record", XmlRecord},
      {"picture", Picture},          {"sound", Sound},
  };
  return targets;
}

}  // namespace fuzz
