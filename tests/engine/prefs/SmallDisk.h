#pragma once
// A data folder on its own small file system (a tmpfs of a few kilobytes) that a test can fill
// or switch to read-only, to meet a full or read-only disk for real. Needs the right to mount.

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test {

class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pd_disk_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return;
    path_ = tmpl;
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  /// False where the test may not mount (not root); the caller skips.
  bool Ready() const { return mounted_; }
  const std::string& Path() const { return path_; }
  std::string Db() const { return path_ + "/prefs.db"; }
  bool SetReadOnly(bool on) {
    const unsigned long flags = MS_REMOUNT | (on ? MS_RDONLY : 0);
    return mount("tmpfs", path_.c_str(), "tmpfs", flags, nullptr) == 0;
  }

 private:
  std::string path_;
  bool mounted_ = false;
};

}  // namespace test
