// publisher-server: the publisher's settings, games list and advert pictures on a loopback port,
// for playing and testing the game without the real service. Prints the service base address
// on its first line of output, then serves until it is stopped.

#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "PublisherServer.h"

namespace {
// A signal handler may portably do little more than set a flag of this type, so the real shutdown
// is left to the loop in main.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Local publisher server for Podium Dash"};
  std::string content = PD_SOURCE_DIR "/content/publisher";
  int port = 0;
  std::string faultName = "none";
  int slowMs = 20000;
  std::string writePictures;
  cli.add_option("--content", content, "folder with settings.json and games.json");
  cli.add_option("--port", port, "port on 127.0.0.1 (0: a free one)");
  cli.add_option("--faults", faultName,
                 "error-status, slow, oversize, invalid-json, not-found, not-a-picture, "
                 "huge-picture");
  cli.add_option("--slow-ms", slowMs, "how long a slow answer waits");
  cli.add_option("--write-pictures", writePictures, "write every picture into this folder, exit");
  // Returns from main by itself after --help or a bad option.
  CLI11_PARSE(cli, argc, argv);

  publisher::Fault fault;
  // fault has no value until this succeeds. A bad name exits with 2, content or bind trouble with
  // 1.
  if (!publisher::ParseFault(faultName, fault)) {
    std::cerr << "publisher-server: unknown fault " << faultName << "\n";
    return 2;
  }
  auto data = publisher::PublisherContent::Load(content);
  if (!data) return 1;
  // The server gets its own copy, as the picture loop below still reads data.
  publisher::PublisherServer server(*data);

  // Picture needs no listening server, so this branch finishes without binding a port, and
  // --faults has no effect on the files.
  if (!writePictures.empty()) {
    for (const char* folder : {"bigadportrait", "bigadlandscape", "icons", "moregames"})
      for (const auto& g : data->games) {
        std::filesystem::create_directories(writePictures + "/" + folder);
        std::ofstream(writePictures + "/" + folder + "/" + g.packageName + ".jpg", std::ios::binary)
            << server.Picture(folder, g.packageName);
      }
    return 0;
  }

  // Set before Start so that even the first request meets the chosen fault.
  server.SetFault(fault);
  server.SetSlowMs(slowMs);
  if (!server.Start(port)) {
    std::cerr << "publisher-server: cannot bind 127.0.0.1:" << port << "\n";
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Printed only once the server is listening, and flushed by endl, so a program reading this
  // through a pipe can connect straight away.
  std::cout << server.BaseUrl() << std::endl;
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  server.Stop();
  return 0;
}
