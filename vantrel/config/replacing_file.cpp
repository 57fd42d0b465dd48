/*
 * Saves a file so that a failed save leaves the old content, by writing the new content to a fresh
 * file in the same folder and renaming it over the target, or, when the folder refuses new files,
 * by buffering the content and rewriting the existing file in place. The constructor resolves
 * symbolic links once into path_, and Open, Write and Commit must run in that order. Open either
 * creates the temporary file (tempPath_) or opens the target itself (inPlace_). Discard undoes
 * whatever is open and runs from Open, from the destructor and on every failing Commit path.
 */
#include "replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace vantrel {
namespace {

constexpr int kMaxLinkHops = 40;                   // as the kernel allows
constexpr off_t kRestorableSize = 1 << 20;         // old content kept in memory up to this size
constexpr std::string_view kTempSuffix = ".tmp";

// Splits at the last slash: "a/b/c" gives "a/b", "/c" gives "/" and a bare "c" gives ".", so
// appending "/" and a name always forms a usable path.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Everything after the last slash, or the whole path when it has no slash.
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the path they finally name, which need not exist yet.
int FinalTarget(const std::string& path, std::string& target) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        // A failing lstat, such as for a missing file, also ends the walk, so the last name
        // reached is returned even if nothing exists there yet.
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = current;
            return 0;
        }
        std::string next(PATH_MAX, '\0');
        // readlink writes no terminating NUL, so the buffer is cut to the returned length.
        const ssize_t length = readlink(current.c_str(), next.data(), next.size());
        if (length < 0) return errno;
        next.resize(static_cast<std::size_t>(length));
        // A relative link is resolved against its own folder: "/etc/app.conf" pointing to
        // "real.cfg" becomes "/etc/real.cfg".
        if (next.empty() || next.front() != '/') next = FolderOf(current) + "/" + next;
        current = next;
    }
    return ELOOP;
}

// Combined with the process number in temporary names; the atomic increment gives each Open
// attempt in the process a new number, even across threads.
std::atomic<unsigned> tempCounter{0};


// pwrite at an explicit offset, so the descriptor's own position is neither used nor moved; EINTR
// is retried, and a write of zero bytes becomes EIO so the loop always ends.
int WriteAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t n = pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return 0;
}

// Returns false on an error or if the file ends before bytes is filled; the caller takes errno
// from there.
bool ReadAt(int fd, std::string& bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int RewriteInPlace(int fd, std::string_view content) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return errno;
    const off_t oldSize = info.st_size;
    const auto newSize = static_cast<off_t>(content.size());
    // Claim the space first: a full disk or a size limit fails here, and cutting
    // the file back to its old size restores it.
    int error = WriteAt(fd, content, oldSize);
    if (error != 0) {
        if (ftruncate(fd, oldSize) != 0) return errno;
        return error;
    }
    std::string old;
    // Above 1 MiB no copy of the old content is kept, so a later failure is only reported, with
    // nothing written back.
    const bool restorable = oldSize <= kRestorableSize;
    if (restorable) {
        old.resize(static_cast<std::size_t>(oldSize));
        if (!ReadAt(fd, old, 0)) {
            error = errno != 0 ? errno : EIO;
            if (ftruncate(fd, oldSize) != 0) return errno;
            return error;
        }
    }
    error = WriteAt(fd, content, 0);
    if (error == 0 && ftruncate(fd, newSize) != 0) error = errno;
    if (error == 0 && fsync(fd) != 0) error = errno;
    // Puts the old bytes back at the start and cuts the file to its old size, removing the new
    // content written after them.
    if (error != 0 && restorable && WriteAt(fd, old, 0) == 0) {
        if (ftruncate(fd, oldSize) != 0) return errno;
    }
    return error;
}

// A link that cannot be followed is not reported here; the error is kept and returned by each
// Open.
ReplacingFile::ReplacingFile(std::string path) { resolveError_ = FinalTarget(path, path_); }

ReplacingFile::~ReplacingFile() { Discard(); }

// Clearing tempPath_ after the unlink and resetting fd_ make a second call do nothing.
void ReplacingFile::Discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) unlink(tempPath_.c_str());
    tempPath_.clear();
    pending_.clear();
    inPlace_ = false;
}

int ReplacingFile::Open() {
    Discard();
    if (resolveError_ != 0) return resolveError_;
    struct stat info {};
    const bool exists = stat(path_.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return EISDIR;
    // A FIFO or a device could block the save or never take it whole.
    if (exists && !S_ISREG(info.st_mode)) return kNotRegularFile;
    // A read-only existing file fails here with the errno that opening it for writing would give.
    if (exists && access(path_.c_str(), W_OK) != 0) return errno;

    const std::string folder = FolderOf(path_);
    // A fresh file gets the usual mode through the umask; a replacement keeps the old mode.
    const std::string stem = folder + "/." + NameOf(path_) + ".";
    // O_EXCL never reuses an existing name; on EEXIST the counter gives the next candidate, up to
    // 100 tries.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = stem + std::to_string(getpid()) + "-" + std::to_string(tempCounter++) + std::string(kTempSuffix);
        fd_ = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            tempPath_ = candidate;
            if (exists) fchmod(fd_, info.st_mode & 07777);
            return 0;
        }
        if (errno == EACCES && exists) {
            // A writable file in a folder that takes no new files: only an in-place write is possible.
            inPlace_ = true;
            fd_ = open(path_.c_str(), O_RDWR | O_CLOEXEC);
            return fd_ < 0 ? errno : 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int ReplacingFile::Write(std::string_view bytes) {
    if (fd_ < 0) return EBADF;
    // In place nothing touches the file until Commit, which needs the whole content at once for
    // RewriteInPlace.
    if (inPlace_) {
        pending_.append(bytes);
        return 0;
    }
    while (!bytes.empty()) {
        const ssize_t n = write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int ReplacingFile::Commit() {
    if (fd_ < 0) return EBADF;
    if (inPlace_) {
        const int error = RewriteInPlace(fd_, pending_);
        Discard();
        return error;
    }
    // The new content must be on disk before the rename makes it the file's content.
    if (fsync(fd_) != 0) {
        const int err = errno;
        Discard();
        return err;
    }
    const int closed = close(fd_);
    // fd_ is reset before the error check so Discard does not close the descriptor a second time.
    fd_ = -1;
    if (closed != 0) {
        const int err = errno;
        Discard();
        return err;
    }
    // The temporary file sits in the target's folder, so rename replaces the target in one step.
    if (rename(tempPath_.c_str(), path_.c_str()) != 0) {
        const int err = errno;
        Discard();
        return err;
    }
    // Cleared so the destructor's Discard does not unlink the file that now holds the new content.
    tempPath_.clear();
    return 0;
}

}  // namespace vantrel
