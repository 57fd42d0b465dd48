#include "program_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vantrel {

namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
    return {};
}

}  // namespace

std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

bool IsSystemFolder(const std::string& folder) {
    // The folders a package or an administrator installs programs into: a
    // program there belongs to everybody, so it keeps no one's scratch file,
    // not even root's (who may write anywhere).
    static constexpr const char* kSystemRoots[] = {"/usr", "/bin", "/sbin", "/lib", "/lib64", "/opt", "/etc"};
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, error);
    if (error) return false;
    for (const char* root : kSystemRoots) {
        const std::filesystem::path relative = resolved.lexically_relative(root);
        if (!relative.empty() && *relative.begin() != "..") return true;
    }
    return false;
}

std::string ScratchFolder(const std::string& programFolder, std::string home) {
    // Only a folder that exists and is a system folder or refuses writing is
    // replaced; any other failure shows when the file is written.
    std::error_code missing;
    if (programFolder.empty() || !std::filesystem::is_directory(programFolder, missing)) return programFolder;
    if (!IsSystemFolder(programFolder) && access(programFolder.c_str(), W_OK) == 0) return programFolder;
    if (home.empty()) home = HomeFolder();
    if (home.empty()) return programFolder;
    const std::filesystem::path folder = std::filesystem::path(home) / kUserScratchFolder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder.string();
}

}  // namespace vantrel
