/*
 * Checks WriteProfile, which writes an EEPROM image as a .psd text file and reports failures
 * through a prompter. The early tests cover the golden default profile, lower-case hex digits, the
 * trace lines, the error text for each error code and paths where no file can be made. The rest
 * check the replacing save. It keeps an old file's mode, writes through symbolic links to their
 * targets and removes only its own temporary file. On a failed write it leaves the old file
 * untouched, and so does the in-place rewrite used for folders that take no new files.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "temp_folder.h"
#include "vantrel/config/config_fields.h"
#include "vantrel/config/image_conversion.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/config/profile_writer.h"
#include "vantrel/config/replacing_file.h"
#include "vantrel/link/link_trace.h"
#include "fake_board.h"
#include "golden_profiles.h"

namespace vantrel {
namespace {

using testing_support::kDefaultProfile;
using testing_support::ReadBytes;
using testing_support::RecordingMessages;
using testing_support::TempFolder;
using testing_support::WriteBytes;


// Builds the image of a freshly reset record, the input every golden comparison below uses.
EepromImage DefaultImage() {
    ConfigFields fields;
    fields.ResetFields();
    EepromImage image;
    ToImage(fields, image);
    return image;
}

TEST(ProfileWriter, DefaultRecordByteForByte) {
    const TempFolder folder;
    LinkTrace trace;
    RecordingMessages messages;
    const std::string path = folder.File("default.psd");
    ASSERT_EQ(WriteProfile(path, DefaultImage(), trace, messages), 0);
    EXPECT_EQ(ReadBytes(path), kDefaultProfile);
    EXPECT_TRUE(messages.shown.empty());
    // ProfileText builds the same text without touching a file.
    EXPECT_EQ(ProfileText(DefaultImage()), kDefaultProfile);
}

TEST(ProfileWriter, DigitsAreLowerCase) {
    EepromImage image = DefaultImage();
    image[0x4A] = 0xAB;
    // 0xAB at 0x4A falls in record 4 and must appear as lower-case ab.
    EXPECT_EQ(ProfileRecordLine(image, 4), ":1042400000000000000000000000ab0000000000c3");
}

TEST(ProfileWriter, EachRecordShowsInTheTrace) {
    const TempFolder folder;
    LinkTrace trace;
    RecordingMessages messages;
    const std::string path = folder.File("traced.psd");
    ASSERT_EQ(WriteProfile(path, DefaultImage(), trace, messages), 0);
    EXPECT_EQ(trace.HostLine(), path);
    EXPECT_EQ(trace.DeviceLine(), "Writing PSD file");
    // Text joins the host line and the device line with CRLF.
    EXPECT_EQ(trace.Text(), path + "\r\nWriting PSD file");
}

TEST(ProfileWriter, ErrorTextsKeepTheSystemsReason) {
    const struct {
        int error;
        std::string text;
    } rows[] = {
        {ENOENT, "Path not found (No such file or directory)"},
        {ENOTDIR, "Path not found (Not a directory)"},
        {EACCES, "Sharing violation (Permission denied)"},
        {EPERM, "Sharing violation (Operation not permitted)"},
        {EBUSY, "Sharing violation (Device or resource busy)"},
        {ETXTBSY, "Sharing violation (Text file busy)"},
        {EROFS, "Sharing violation (Read-only file system)"},
        {EEXIST, "File Exists, and cannot be overwritten (File exists)"},
        {EINVAL, "Invalid Open Mode (Invalid argument)"},
        {EMFILE, "Too many open files (Too many open files)"},
        {ENFILE, "Too many open files (Too many open files in system)"},
        {ENOSPC, "No space left on device"},
        {EISDIR, "Is a directory"},
        {ENAMETOOLONG, "File name too long"},
        {ReplacingFile::kNotRegularFile, "Not a regular file"},
    };
    // Most codes give a fixed label followed by the system's own message in parentheses. ENOSPC,
    // EISDIR and ENAMETOOLONG give a label alone. ReplacingFile::kNotRegularFile is not an errno
    // and gets its own text.
    for (const auto& row : rows) EXPECT_EQ(WriteErrorText(row.error), row.text) << row.error;
}

TEST(ProfileWriter, FilesThatCannotBeCreated) {
    const TempFolder folder;
    WriteBytes(folder.File("plain"), "x");
    // A FIFO and a pair of symbolic links pointing at each other, which no save should open or
    // replace.
    ASSERT_EQ(mkfifo(folder.File("fifo.psd").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder.File("loop2.psd"), folder.File("loop1.psd"));
    std::filesystem::create_symlink(folder.File("loop1.psd"), folder.File("loop2.psd"));
    // Each row is a path WriteProfile cannot save to and the single message expected: a missing
    // folder, a plain file used as a folder, the folder itself, a 300-character name, a FIFO and a
    // link loop.
    const struct {
        std::string path;
        std::vector<std::string> shown;
    } rows[] = {
        {folder.File("missing/a.psd"), {"Path not found (No such file or directory)"}},
        {folder.File("plain/a.psd"), {"Path not found (Not a directory)"}},
        {folder.Path().string(), {"Is a directory"}},
        {folder.File(std::string(300, 'n') + ".psd"), {"File name too long"}},
        {folder.File("fifo.psd"), {"Not a regular file"}},  // would block for a reader
        {folder.File("loop1.psd"), {"Too many levels of symbolic links"}},
    };
    for (const auto& row : rows) {
        LinkTrace trace;
        RecordingMessages messages;
        EXPECT_EQ(WriteProfile(row.path, DefaultImage(), trace, messages), 1) << row.path;
        EXPECT_EQ(messages.shown, row.shown) << row.path;
    }
    // After the failures the link and the FIFO are still what they were, so nothing replaced them.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("loop1.psd")));
    EXPECT_TRUE(std::filesystem::is_fifo(folder.File("fifo.psd")));
}

TEST(ProfileWriter, ReplacesAnOldFileAndKeepsItsMode) {
    const TempFolder folder;
    const std::string path = folder.File("old.psd");
    WriteBytes(path, "old content");
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    LinkTrace trace;
    RecordingMessages messages;
    ASSERT_EQ(WriteProfile(path, DefaultImage(), trace, messages), 0);
    EXPECT_EQ(ReadBytes(path), kDefaultProfile);
    // The new file gets the old file's permission bits, 0640, rather than a default mode.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms(0640));
    // Only old.psd remains, so no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(ProfileWriter, SaveThroughADanglingLinkCreatesItsTarget) {
    const TempFolder folder;
    std::filesystem::create_directory(folder.File("sub"));
    // The link target is relative, so it resolves against the link's folder to sub/target.psd,
    // which does not exist yet.
    std::filesystem::create_symlink("sub/target.psd", folder.File("link.psd"));
    LinkTrace trace;
    RecordingMessages messages;
    ASSERT_EQ(WriteProfile(folder.File("link.psd"), DefaultImage(), trace, messages), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.psd")));
    EXPECT_EQ(ReadBytes(folder.File("sub/target.psd")), kDefaultProfile);
}

// A save killed part-way leaves its temporary file. The next save leaves it
// alone: on a shared folder the same name may be another machine's save in
// progress, whose process number means nothing here. Only its own goes.
TEST(ProfileWriter, OtherSavesTemporaryFilesAreLeftAlone) {
    // A child that exits at once and is reaped leaves a process number no running process holds,
    // while the parent of the test process supplies one that is alive.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(getppid());

    const TempFolder folder;
    // Most names have the form dot, profile name, dot, process number, dash, counter, .tmp, for
    // a.psd or another profile and for dead or live processes; the last ones break that form with
    // no leading dot or an extra x.
    const std::vector<std::string> kept = {".a.psd." + dead + "-0.tmp",  ".other.psd." + dead + "-17.tmp",
                                           ".a.psd." + alive + "-3.tmp", ".notes.tmp",
                                           "a.psd." + dead + "-1.tmp",   ".a.psd.x" + dead + "-1.tmp"};
    for (const auto& name : kept) WriteBytes(folder.File(name), "keep");
    LinkTrace trace;
    RecordingMessages messages;
    ASSERT_EQ(WriteProfile(folder.File("a.psd"), DefaultImage(), trace, messages), 0);
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(folder.File(name))) << name;
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path())) ++files;
    EXPECT_EQ(files, kept.size() + 1) << "the save's own temporary is gone";
}

TEST(ProfileWriter, SaveThroughALinkReplacesItsTarget) {
    const TempFolder folder;
    const std::string target = folder.File("target.psd");
    WriteBytes(target, "old");
    std::filesystem::create_symlink(target, folder.File("link.psd"));
    LinkTrace trace;
    RecordingMessages messages;
    ASSERT_EQ(WriteProfile(folder.File("link.psd"), DefaultImage(), trace, messages), 0);
    // The save writes through the link: the link stays and the target's old content is replaced.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.psd")));
    EXPECT_EQ(ReadBytes(target), kDefaultProfile);
}

// A save that fails part way (here: the file size limit, as with a full disk)
// leaves the old profile as it was and no partial file behind.
TEST(ProfileWriter, FailedSaveKeepsTheOldFile) {
    const TempFolder folder;
    const std::string path = folder.File("keep.psd");
    const std::string old = kDefaultProfile.substr(0, 200);
    WriteBytes(path, old);

    // SIGXFSZ is ignored so that writing past the limit fails with EFBIG instead of ending the
    // test process.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // 100 bytes is below both the old 200-byte file and the new profile, so the save must fail
    // part-way.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    LinkTrace trace;
    RecordingMessages messages;
    const int result = WriteProfile(path, DefaultImage(), trace, messages);

    // Limit and handler are restored right after the call, before ReadBytes and the directory
    // listing touch files.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(result, 1);
    // EFBIG is shown as File too large.
    EXPECT_EQ(messages.shown, std::vector<std::string>{"File too large"});
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// Limits the size of files this process writes for one scope; writes past it fail with EFBIG.
class FileSizeLimit {
public:
    // Saves the previous SIGXFSZ handler and file size limit so the destructor can put both back;
    // active_ records whether the new limit took effect.
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previous_);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    // Restores even when setrlimit failed, which then just sets the saved limit again.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, &previous_, nullptr);
    }
    bool Active() const { return active_; }

private:
    struct sigaction previous_ {};
    rlimit saved_{};
    bool active_ = false;
};

// The save into a folder that takes no new files rewrites the file itself; a
// write that fails part-way must leave the old content, not an empty file.
TEST(ProfileWriter, InPlaceRewriteKeepsTheOldContentWhenAWriteFails) {
    const TempFolder folder;
    const std::string path = folder.File("in-place.psd");
    const std::string old(300, 'o');
    const struct {
        rlim_t limit;
        std::string content;
        int error;
        std::string after;
    } rows[] = {
        {400, kDefaultProfile, EFBIG, old},                       // no room for the new content
        {RLIM_INFINITY, kDefaultProfile, 0, kDefaultProfile},     // longer than the old one
        {RLIM_INFINITY, "short", 0, "short"},                    // shorter: cut to its length
    };
    for (const auto& row : rows) {
        WriteBytes(path, old);
        // The test opens the file itself, read-write, because RewriteInPlace works on a
        // descriptor, and closes it after the limit is lifted.
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        int error = 0;
        {
            // The braces end the limit before close and ReadBytes, and before the next row writes
            // the 300-byte old content again.
            FileSizeLimit limit(row.limit);
            ASSERT_TRUE(limit.Active());
            // Returns the error of the failing write, or 0; the later rows show the file ends up
            // exactly the new content, whether longer or shorter than the old.
            error = RewriteInPlace(fd, row.content);
        }
        close(fd);
        EXPECT_EQ(error, row.error) << row.limit;
        EXPECT_EQ(ReadBytes(path), row.after) << row.limit;
    }
}

}  // namespace
}  // namespace vantrel
