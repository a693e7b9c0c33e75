/*
 * Implements the file layer with C stdio, opening every file in binary mode and through wide names
 * on Windows. Opened streams are wrapped in InFile and OutFile objects that own and close their
 * handle. RealLayer adds existence checks, removal and renaming. It keeps the reason for a failed
 * create, write, close or rename in one shared lastError, which LastError reports. Current returns
 * the layer last passed to Install, or else a single static RealLayer.
 */
#include "common/FileLayer.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace Files {

namespace {

// These values index the mode tables in OpenFile, so their order must match those tables.
enum class Mode { Read, Create, Rewrite };

std::FILE* OpenFile(const std::filesystem::path& path, Mode mode) {
#ifdef _WIN32
  // Wide names: folders with Japanese names must work on any code page.
  const wchar_t* modes[] = {L"rb", L"wb", L"r+b"};
  return _wfopen(path.c_str(), modes[static_cast<int>(mode)]);
#else
  const char* modes[] = {"rb", "wb", "r+b"};
  return std::fopen(path.c_str(), modes[static_cast<int>(mode)]);
#endif
}

// Where the real layer keeps the reason of its last failure.
std::error_code lastError;

// A failing call may leave errno at zero, so EIO stands in and the noted failure still carries a
// reason.
void NoteErrno() { lastError.assign(errno != 0 ? errno : EIO, std::generic_category()); }

class StdInFile final : public InFile {
 public:
  explicit StdInFile(std::FILE* f) : file_(f) {}
  ~StdInFile() override { std::fclose(file_); }
  StdInFile(const StdInFile&) = delete;
  StdInFile& operator=(const StdInFile&) = delete;

  long long Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::fread(buffer, 1, size, file_);
    // A short count, including 0 at end of file, is returned as it is; -1 is returned only when
    // nothing was read and the stream's error flag is set.
    if (n == 0 && std::ferror(file_)) return -1;
    return static_cast<long long>(n);
  }

 private:
  std::FILE* file_;
};

class StdOutFile final : public OutFile {
 public:
  explicit StdOutFile(std::FILE* f) : file_(f) {}
  // A file written over: cut at Close after the bytes written.
  StdOutFile(std::FILE* f, std::filesystem::path cutAtClose)
      : file_(f), cutAtClose_(std::move(cutAtClose)) {}
  ~StdOutFile() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  StdOutFile(const StdOutFile&) = delete;
  StdOutFile& operator=(const StdOutFile&) = delete;

  bool Write(const char* data, std::size_t size) override {
    // Cleared first so that NoteErrno sees only what this write set.
    errno = 0;
    const bool ok = file_ != nullptr && std::fwrite(data, 1, size, file_) == size;
    if (!ok) NoteErrno();
    // Only whole successful writes count toward written_, which is the length a rewritten file is
    // cut to at Close.
    written_ += ok ? size : 0;
    return ok;
  }
  bool Close() override {
    if (file_ == nullptr) return false;
    errno = 0;
    const bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    // Nulled before any return, so a second Close returns false and the destructor does not close
    // the stream again.
    file_ = nullptr;
    if (!ok || !closed) {
      NoteErrno();
      return false;
    }
    if (cutAtClose_.empty()) return true;
    std::error_code ec;
    // The file is cut by path after fclose, when the buffered bytes are already written; for
    // example, an old file of 100 bytes rewritten with 40 ends at 40.
    std::filesystem::resize_file(cutAtClose_, written_, ec);
    if (ec) lastError = ec;
    return !ec;
  }

 private:
  std::FILE* file_;
  std::filesystem::path cutAtClose_;
  std::uintmax_t written_ = 0;
};

class RealLayer final : public FileLayer {
 public:
  bool Exists(const std::filesystem::path& path) override {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
  }
  std::unique_ptr<InFile> OpenRead(const std::filesystem::path& path) override {
    std::FILE* f = OpenFile(path, Mode::Read);
    if (f == nullptr) return nullptr;
    return std::make_unique<StdInFile>(f);
  }
  std::unique_ptr<OutFile> Create(const std::filesystem::path& path) override {
    errno = 0;
    std::FILE* f = OpenFile(path, Mode::Create);
    if (f == nullptr) {
      NoteErrno();
      return nullptr;
    }
    return std::make_unique<StdOutFile>(f);
  }
  std::unique_ptr<OutFile> Rewrite(const std::filesystem::path& path) override {
    // Only a regular file is written over; anything else, or a file that
    // cannot be opened so, is created as usual.
    std::error_code ec;
    // is_regular_file is also false for a missing path, so a new file goes through Create too.
    if (!std::filesystem::is_regular_file(path, ec)) return Create(path);
    std::FILE* f = OpenFile(path, Mode::Rewrite);
    if (f == nullptr) return Create(path);
    return std::make_unique<StdOutFile>(f, path);
  }
  bool Remove(const std::filesystem::path& path) override {
    std::error_code ec;
    // Returns false both when nothing was at path and on an error; unlike Replace, the failure is
    // not noted in lastError.
    return std::filesystem::remove(path, ec);
  }
  bool Replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) lastError = ec;
    return !ec;
  }
  std::error_code LastError() const override { return lastError; }
};

FileLayer* installed = nullptr;

} // namespace

FileLayer& RealFileSystem() {
  static RealLayer real;
  return real;
}

FileLayer& Current() { return installed != nullptr ? *installed : RealFileSystem(); }

FileLayer* Install(FileLayer* layer) {
  FileLayer* before = installed;
  installed = layer;
  return before;
}

} // namespace Files
