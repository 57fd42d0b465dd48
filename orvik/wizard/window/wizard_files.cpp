/*
 * Finds where the wizard's files live and moves profiles between disk and the in-memory maps.
 * Saving first evaluates the memory map from the value table, then writes it to the chosen
 * location and to working.psd in a scratch folder. ScratchFolder picks that folder from the
 * program folder, IsSystemFolder and write permission. Loading reads into the memory map and
 * refuses a file that lacks any 16-byte record holding a mapped byte; only after that check does
 * it recompute the values, so a refused file leaves the value table as it was. FindDefinitionFile
 * and DefinitionSearchNote follow the same search order.
 */
#include "orvik/wizard/window/wizard_files.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "orvik/definition/location_address.h"
#include "orvik/definition/profile_definition.h"
#include "orvik/image/evaluate_map.h"
#include "orvik/image/profile_writer.h"

namespace orvik {

// Only the platform's preferred separator is searched for: "/opt/wiz/run" gives "/opt/wiz", a bare
// "run" comes back whole, and "/run" gives an empty string.
std::string FolderOf(const std::string& path) {
    const std::size_t separator = path.rfind(static_cast<char>(std::filesystem::path::preferred_separator));
    return separator == std::string::npos ? path : path.substr(0, separator);
}

namespace {

// HOME is used when it is set and non-empty; otherwise the password-database entry of the real
// user is used, and an empty result means no home was found.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
    return {};
}

}  // namespace

bool IsSystemFolder(const std::string& folder) {
    // The folders a package or an administrator installs programs into: a
    // program there belongs to everybody, so it keeps no one's scratch file,
    // not even root's (who may write anywhere).
    static constexpr const char* kSystemRoots[] = {"/usr", "/bin", "/sbin", "/lib", "/lib64", "/opt", "/etc"};
    std::error_code error;
    // Symbolic links in the existing part of the path are resolved first, so a link from elsewhere
    // into /usr still counts; a folder that cannot be resolved counts as not a system folder.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, error);
    if (error) return false;
    for (const char* root : kSystemRoots) {
        // Comparison is by path component, not by text: "/usr/local" against "/usr" gives "local",
        // and "/usr" itself gives "."; both count as inside, while "/usrx" gives "../usrx" and
        // counts as outside.
        const std::filesystem::path relative = resolved.lexically_relative(root);
        if (!relative.empty() && *relative.begin() != "..") return true;
    }
    return false;
}

std::string ScratchFolder(const std::string& programFolder, std::string home) {
    // Only a folder that exists and is a system folder or refuses writing is
    // replaced; any other failure shows when the file is written.
    std::error_code missing;
    // An empty or missing program folder comes back unchanged; the error code only keeps
    // is_directory from throwing.
    if (programFolder.empty() || !std::filesystem::is_directory(programFolder, missing)) return programFolder;
    // access checks the real user's permission, so a writable folder that is not a system folder
    // keeps working.psd beside the program.
    if (!IsSystemFolder(programFolder) && access(programFolder.c_str(), W_OK) == 0) return programFolder;
    if (home.empty()) home = HomeFolder();
    // With no home at all, the unwritable folder is still returned, so the later write fails with
    // the system's reason.
    if (home.empty()) return programFolder;
    const std::filesystem::path folder = std::filesystem::path(home) / kUserScratchFolder;
    std::error_code error;
    // A failure to create the folder is ignored here; it shows up later as a write error that
    // names the path.
    std::filesystem::create_directories(folder, error);
    return folder.string();
}

std::string WorkingProfilePath(const std::string& programFolder) {
    // When the scratch folder comes back empty, the result is the bare file name, which resolves
    // against the current folder.
    return (std::filesystem::path(ScratchFolder(programFolder)) / kWorkingProfileName).string();
}

namespace {

// Writes one profile; the failure names the path and the system's reason.
std::string WriteOne(const std::string& path, const TMemMap& memory) {
    // errno is cleared so that a value left by an earlier call is not reported as this write's
    // reason; when WriteProfile fails without setting it, the generic text is used.
    errno = 0;
    if (WriteProfile(path, memory)) return {};
    const int reason = errno;
    return "Cannot write " + path + ": " +
           (reason != 0 ? std::string(std::strerror(reason)) : std::string("the file could not be written"));
}

}  // namespace

std::string SaveProfiles(TMemMap& memory, const TValMap& values, const std::string& location,
                         const std::string& programFolder, IReporter& reporter) {
    // The map is evaluated once, before either write, so both files receive the same bytes.
    EvaluateMap(memory, values, reporter);
    std::string failures;
    // The chosen location is written before the working copy and an empty location is skipped; one
    // failing write does not stop the other, and their messages are joined one per line.
    for (const std::string& path : {location, WorkingProfilePath(programFolder)}) {
        if (path.empty()) continue;
        if (std::string failure = WriteOne(path, memory); !failure.empty()) {
            failures += (failures.empty() ? "" : "\n") + failure;
        }
    }
    return failures;
}

// Marks every byte the memory map places inside the 256-byte profile, then walks the sixteen
// 16-byte records and lists a record when any marked byte in it was not read. Example: a location
// at 0x42 of length 2 marks 0x42 and 0x43; if 0x43 was not read, the record starting at 0x40 is
// listed. A record with no marked byte is never listed.
std::vector<std::string> MissingProfileRecords(const ProfileReader& reader, const TMemMap& memory) {
    constexpr uint32_t kRecordBytes = 16;
    constexpr uint32_t kProfileBytes = 256;
    std::bitset<kProfileBytes> located;
    for (const auto& [id, location] : memory) {
        const std::optional<uint32_t> offset = ParseLocationAddress(location.address);
        if (!offset) continue;
        // A negative length marks nothing, and bytes at or beyond 256 are ignored; an address that
        // does not parse was skipped above.
        for (uint32_t at = *offset; at < *offset + static_cast<uint32_t>(std::max(location.length, 0)) && at < kProfileBytes; ++at) {
            located.set(at);
        }
    }
    std::vector<std::string> missing;
    for (uint32_t first = 0; first < kProfileBytes; first += kRecordBytes) {
        for (uint32_t offset = first; offset < first + kRecordBytes; ++offset) {
            if (!located.test(offset) || reader.OffsetsRead().test(offset)) continue;
            missing.push_back(FormatLocationAddress(first) + " to " + FormatLocationAddress(first + kRecordBytes - 1));
            // Stopping at the first missing byte keeps each record to one entry.
            break;
        }
    }
    return missing;
}

ProfileReadResult LoadProfile(ProfileReader& reader, const std::string& location, TMemMap& memory,
                              TValMap& values, IReporter& reporter) {
    // A failed read is returned as it is, and the values are not recomputed.
    const ProfileReadResult result = reader.Read(location, memory);
    if (!result.Ok()) return result;
    // A profile carries all 256 bytes; one cut short would load as zeros.
    if (const std::vector<std::string> missing = MissingProfileRecords(reader, memory); !missing.empty()) {
        std::string list;
        // The records are joined with commas, and the plural is chosen by their count.
        for (const std::string& record : missing) list += (list.empty() ? "" : ", ") + record;
        return {kReadRecordsMissing, location + " lacks the data record" + (missing.size() == 1 ? "" : "s") +
                                         " of offsets " + list + ", so it was not loaded."};
    }
    // This call runs in the opposite direction from the one in SaveProfiles and fills the values
    // from the memory just read.
    EvaluateMap(values, memory, reporter);
    return result;
}

std::string LoadedMessage(const std::string& location) { return "Loaded: " + location; }

std::string DefinitionSearchNote(const std::string& programFolder) {
    std::error_code error;
    // A failure to get the current folder is ignored and leaves an empty name between the
    // parentheses.
    const std::filesystem::path current = std::filesystem::current_path(error);
    return std::string(ProfileDefinition::kDefaultFileName) + " is looked for in the current folder (" +
           current.string() + "), then beside the program (" + programFolder + ").";
}

std::string FindDefinitionFile(const std::string& programFolder) {
    std::error_code error;
    // The current folder is tried first with the bare file name; with no program folder there is
    // nowhere else to look.
    if (std::filesystem::exists(ProfileDefinition::kDefaultFileName, error) || programFolder.empty()) {
        return ProfileDefinition::kDefaultFileName;
    }
    const std::filesystem::path program(programFolder);
    for (const std::filesystem::path& installed :
         {program / ProfileDefinition::kDefaultFileName,
          (program / kSharedDefinitionFolder / ProfileDefinition::kDefaultFileName).lexically_normal()}) {
        if (std::filesystem::exists(installed, error)) return installed.string();
    }
    // When nothing is found, the bare name is returned, so the later open fails against the
    // current folder.
    return ProfileDefinition::kDefaultFileName;
}

}  // namespace orvik
