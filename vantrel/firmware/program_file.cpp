/*
 * Reads a firmware program file through a 64 KiB buffer and hands it out one character at a time,
 * turning each CR LF pair into a single LF. A lone CR is kept, and the byte read after it is held
 * for the next call. CountProgramFile runs the same reader over the whole file before sending, to
 * reject binary or empty files and to give the progress total. MayStream and CountMessage turn its
 * status into a go-ahead and a message.
 */
#include "program_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "firmware_texts.h"

namespace vantrel {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr uint8_t kCarriageReturn = '\r';
constexpr uint8_t kLineFeed = '\n';
constexpr uint8_t kEndOfFileMark = 0x1A;

}  // namespace

ProgramFileReader::~ProgramFileReader() { Close(); }

bool ProgramFileReader::Open(const std::string& path) {
    // Closing first keeps a second Open from leaking the previous descriptor or reusing its
    // buffered bytes.
    Close();
    // Without O_NONBLOCK the open of a FIFO waits for a writer, for ever.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat info {};
    // Only a regular file is a program file: a FIFO or a device could block or never end.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0) {
        Close();
        return false;
    }
    buffer_.resize(kBufferSize);
    return true;
}

void ProgramFileReader::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    position_ = length_ = 0;
    error_ = false;
    held_ = false;
}

bool ProgramFileReader::NextRaw(uint8_t& byte) {
    if (held_) {
        held_ = false;
        byte = heldByte_;
        return true;
    }
    if (position_ == length_) {
        // After a read error no read is tried again, so each later call reports the error again.
        if (fd_ < 0 || error_) return false;
        ssize_t got = 0;
        do {
            got = ::read(fd_, buffer_.data(), buffer_.size());
        } while (got < 0 && errno == EINTR);
        if (got < 0) error_ = true;
        // A read of zero bytes is the end of the file.
        if (got <= 0) return false;
        position_ = 0;
        length_ = static_cast<std::size_t>(got);
    }
    byte = buffer_[position_++];
    return true;
}

ProgramFileReader::Read ProgramFileReader::Next(uint8_t& character) {
    uint8_t byte = 0;
    if (!NextRaw(byte)) return error_ ? Read::kError : Read::kEnd;
    if (byte == kCarriageReturn) {
        uint8_t following = 0;
        // Example: "A\rB" gives 'A', CR, then 'B' from the held byte. A CR at the end of the file
        // comes out as it is; a read error right after it drops the CR and reports the error.
        if (NextRaw(following)) {
            if (following == kLineFeed) {
                byte = kLineFeed;
            } else {
                held_ = true;
                heldByte_ = following;
            }
        } else if (error_) {
            return Read::kError;
        }
    }
    character = byte;
    return Read::kCharacter;
}

bool IsProgramTextByte(uint8_t byte) {
    // The range from tab to CR covers tab, LF, vertical tab, form feed and CR.
    return (byte >= 0x20 && byte <= 0x7E) || (byte >= '\t' && byte <= '\r') || byte == kEndOfFileMark;
}

ProgramFileCount CountProgramFile(const std::string& path) {
    ProgramFileCount count;
    ProgramFileReader reader;
    if (!reader.Open(path)) return count;
    uint64_t characters = 0;
    uint8_t character = 0;
    ProgramFileReader::Read read;
    while ((read = reader.Next(character)) == ProgramFileReader::Read::kCharacter) {
        if (!IsProgramTextByte(character)) {
            count.status = ProgramFileCount::Status::kBinary;
            return count;
        }
        ++characters;
    }
    // total is one more than the characters, e.g. "AB\r\n" gives 3 characters and a total of 4.
    count.total = characters + 1;
    if (read == ProgramFileReader::Read::kError) {
        count.status = ProgramFileCount::Status::kReadError;
    } else {
        count.status = characters == 0 ? ProgramFileCount::Status::kEmpty : ProgramFileCount::Status::kCounted;
    }
    return count;
}

bool MayStream(ProgramFileCount::Status status) {
    // A read error still lets the stream go on; the other statuses apart from kCounted stop it.
    return status == ProgramFileCount::Status::kCounted || status == ProgramFileCount::Status::kReadError;
}

const char* CountMessage(ProgramFileCount::Status status) {
    switch (status) {
    case ProgramFileCount::Status::kNotFound:
        return texts::kProgramFileNotFound;
    case ProgramFileCount::Status::kEmpty:
        return texts::kProgramFileEmpty;
    case ProgramFileCount::Status::kBinary:
        return texts::kProgramFileBinary;
    case ProgramFileCount::Status::kReadError:
        return texts::kProgramFileReadError;
    case ProgramFileCount::Status::kCounted:
        break;
    }
    // Only kCounted comes here, and it shows no message.
    return nullptr;
}

}  // namespace vantrel
