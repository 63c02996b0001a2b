#include "platform/replaced_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kTemporaryMark = ".marlix-";
constexpr const char* kPrivateFolderMark = ".marlix-sort-";
constexpr size_t kUniqueLetters = 6;  // the XXXXXX of mkstemp and mkdtemp

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name a temporary file of this process beside target starts from.
std::string TemporaryPattern(const std::string& target) {
  const std::string mark = kTemporaryMark + std::to_string(getpid()) + "-XXXXXX";
  const std::string base = BaseOf(target);
  std::string folder = FolderOf(target);
  if (folder == "/") folder.clear();
  // A name that has no room for the mark gets a short one of its own.
  if (base.size() + mark.size() > NAME_MAX) return folder + "/" + mark;
  return folder + "/" + base + mark;
}

// The file a link leads to is the one replaced, so that the link stays.
std::string RealTarget(const char* target) {
  struct stat status {};
  if (lstat(target, &status) == 0 && S_ISLNK(status.st_mode)) {
    if (char* real = realpath(target, nullptr)) {
      std::string resolved = real;
      std::free(real);
      return resolved;
    }
  }
  return target;
}

// The process number in a name made by TemporaryPattern or MakePrivateFolder
// ("...<mark><pid>-XXXXXX" at its end), or 0 when the name is none of those.
long OwnerOf(const std::string& name, const char* mark) {
  const size_t at = name.rfind(mark);
  if (at == std::string::npos) return 0;
  const char* digits = name.c_str() + at + std::strlen(mark);
  char* end = nullptr;
  const long pid = std::strtol(digits, &end, 10);
  if (end == digits || *end != '-' || std::strlen(end + 1) != kUniqueLetters || pid <= 0) return 0;
  return pid;
}

bool ProcessGone(long pid) {
  return pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// True when nobody holds the lock of path (the run that made it has ended).
bool Unlocked(const std::string& path) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (descriptor < 0) return false;
  const bool free = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
  close(descriptor);
  return free;
}

bool RemoveFolder(const std::string& folder) {
  if (DIR* listing = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(listing)) {
      if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
      std::remove((folder + "/" + entry->d_name).c_str());
    }
    closedir(listing);
  }
  return rmdir(folder.c_str()) == 0;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool SyncToDisk(FILE* stream) {
  return std::fflush(stream) == 0 && !std::ferror(stream) && fsync(fileno(stream)) == 0;
}

void SyncFolderOf(const std::string& path) {
  const int descriptor = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

FILE* BeginReplacement(ReplacedFile& file, const char* target) {
  file = ReplacedFile{};
  file.target = RealTarget(target);
  struct stat status {};
  const bool exists = stat(file.target.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) {
    // A device or a pipe has no contents to keep: it is written as it is.
    if (S_ISDIR(status.st_mode)) {
      errno = EISDIR;
      return nullptr;
    }
    file.stream = std::fopen(file.target.c_str(), "wb");
    return file.stream;
  }
  std::string name = TemporaryPattern(file.target);
  const int descriptor = mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) {
    // A folder that takes no new file may still hold a file the user may
    // change: that file is written in place, as nothing else can be done.
    if (errno == EACCES && exists && access(file.target.c_str(), W_OK) == 0) {
      file.stream = std::fopen(file.target.c_str(), "wb");
      return file.stream;
    }
    return nullptr;
  }
  // Locked while this run writes it: a later run's clean-up leaves it alone.
  flock(descriptor, LOCK_EX | LOCK_NB);
  // The new file gets the old one's permissions, or those of a new file.
  mode_t mode = 0;
  if (exists) {
    mode = status.st_mode & 07777;
    if (fchown(descriptor, status.st_uid, status.st_gid) != 0) {
      // Only the owner's own files keep another owner; the contents matter more.
    }
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(descriptor, mode);
  file.stream = fdopen(descriptor, "wb+");
  if (!file.stream) {
    const int error = errno;
    close(descriptor);
    unlink(name.c_str());
    errno = error;
    return nullptr;
  }
  file.temporary = name;
  return file.stream;
}

bool FinishReplacement(ReplacedFile& file) {
  if (!file.stream) return false;
  FILE* stream = file.stream;
  file.stream = nullptr;
  if (file.temporary.empty()) {
    const bool flushed = std::fflush(stream) == 0 && !std::ferror(stream);
    return std::fclose(stream) == 0 && flushed;
  }
  const bool synced = SyncToDisk(stream);
  const bool closed = std::fclose(stream) == 0;
  if (!synced || !closed || std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
    const int error = errno;
    unlink(file.temporary.c_str());
    errno = error;
    return false;
  }
  SyncFolderOf(file.target);
  return true;
}

void AbandonReplacement(ReplacedFile& file) {
  if (file.stream) std::fclose(file.stream);
  file.stream = nullptr;
  if (!file.temporary.empty()) unlink(file.temporary.c_str());
  file.temporary.clear();
}

bool ReplaceFileWith(const std::string& target, const void* bytes, size_t size) {
  ReplacedFile file;
  FILE* out = BeginReplacement(file, target.c_str());
  if (!out) return false;
  if (size && std::fwrite(bytes, 1, size, out) != size) {
    AbandonReplacement(file);
    return false;
  }
  return FinishReplacement(file);
}

std::string MakePrivateFolder(const std::string& target, int* lock_descriptor) {
  *lock_descriptor = -1;
  std::string name = FolderOf(target) + "/" + kPrivateFolderMark + std::to_string(getpid()) + "-XXXXXX";
  if (!mkdtemp(name.data())) return "";
  const int descriptor = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) flock(descriptor, LOCK_EX | LOCK_NB);
  *lock_descriptor = descriptor;
  return name;
}

std::vector<std::string> RemoveStaleTemporaries(const std::string& folder) {
  std::vector<std::string> removed;
  DIR* listing = opendir(folder.c_str());
  if (!listing) return removed;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    const std::string path = (folder == "/" ? "" : folder) + "/" + name;
    const bool private_folder = OwnerOf(name, kPrivateFolderMark) > 0;
    const long owner = private_folder ? OwnerOf(name, kPrivateFolderMark) : OwnerOf(name, kTemporaryMark);
    if (owner <= 0 || !ProcessGone(owner) || !Unlocked(path)) continue;
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) continue;
    const bool gone = S_ISDIR(status.st_mode) ? private_folder && RemoveFolder(path)
                                              : S_ISREG(status.st_mode) && unlink(path.c_str()) == 0;
    if (!gone) continue;
    removed.push_back(path);
  }
  closedir(listing);
  return removed;
}
