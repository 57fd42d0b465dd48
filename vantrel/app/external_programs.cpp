/*
 * Passes work to other programs for the menu. Help opens a manual from the folder ManualFolder
 * picks, Web Help and About go to the desktop, and the wizard runs through a WizardHandover built
 * on each call. The starter and the desktop are held by pointer so they can be swapped after
 * construction.
 */
#include "external_programs.h"

#include <filesystem>

#include "help_commands.h"
#include "program_folder.h"
#include "wizard_handover.h"

namespace vantrel {

ExternalPrograms::ExternalPrograms(CConfigData& record, IPrompter& prompter, const IEditorRefresh& editors,
                                   std::string startDirectory, std::string programFolder,
                                   IProcessStarter& starter, IDesktop& desktop,
                                   std::function<void(IDesktop&)> showAbout)
    : record_(record),
      prompter_(prompter),
      editors_(editors),
      startDirectory_(std::move(startDirectory)),
      programFolder_(std::move(programFolder)),
      starter_(&starter),
      desktop_(&desktop),
      showAbout_(std::move(showAbout)) {}

void ExternalPrograms::OpenManual(const std::string& fileName) {
    vantrel::OpenManual(ManualFolder(fileName), fileName, *desktop_, prompter_);
}

void ExternalPrograms::OpenWebHelp() { vantrel::OpenWebHelp(*desktop_); }

// Rebuilt from programFolder_ on each call, so a SetProgramFolder takes effect on the next wizard
// run.
std::string ExternalPrograms::WizardProgram() const {
    return (std::filesystem::path(programFolder_) / kWizardProgramName).string();
}

std::string ExternalPrograms::ScratchProfile() const {
    return (std::filesystem::path(ScratchFolder(programFolder_)) / kScratchProfileName).string();
}

std::string ExternalPrograms::ManualFolder(const std::string& fileName) const {
    // The error_code overloads treat a missing file or an unreadable folder as absent instead of
    // throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::path(startDirectory_) / fileName, error))
        return startDirectory_;
    // With no program folder there is no installed folder to try.
    if (programFolder_.empty()) return startDirectory_;
    const std::filesystem::path installed =
        (std::filesystem::path(programFolder_) / kInstalledDocumentationFolder).lexically_normal();
    if (std::filesystem::is_regular_file(installed / fileName, error)) return installed.string();
    return startDirectory_;
}

void ExternalPrograms::RunWizard(WizardStart start) {
    // A second request while the wizard runs is ignored. The guard object sets the flag and clears
    // it on every way out of this method, exceptions included.
    if (wizardRunning_) return;
    struct RunningFlag {
        bool& flag;
        explicit RunningFlag(bool& f) : flag(f) { flag = true; }
        ~RunningFlag() { flag = false; }
    } running(wizardRunning_);
    WizardHandover handover(record_, prompter_, editors_, *starter_, WizardProgram(), ScratchProfile());
    if (start == WizardStart::CurrentProfile)
        handover.RunOnCurrentProfile();
    else
        handover.RunOnNewProfile();
}

}  // namespace vantrel
