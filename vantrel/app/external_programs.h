#pragma once
#include <functional>
#include <string>

namespace vantrel {

class CConfigData;
class IEditorRefresh;
class IDesktop;
class IPrompter;
class IProcessStarter;

// Where the package installs the manuals, relative to the program folder
// (/usr/bin -> /usr/share/doc/ixen-tools).
inline constexpr const char* kInstalledDocumentationFolder = "../share/doc/ixen-tools";

// File > New, Tools > Orvik, the Help manuals, Web Based Help and About: what
// the utility hands to other programs. The process starter, the desktop and the
// program folder can be replaced (tests).
class ExternalPrograms {
public:
    ExternalPrograms(CConfigData& record, IPrompter& prompter, const IEditorRefresh& editors,
                     std::string startDirectory, std::string programFolder, IProcessStarter& starter,
                     IDesktop& desktop, std::function<void(IDesktop&)> showAbout);

    void RunWizardOnNewProfile() { RunWizard(WizardStart::NewProfile); }
    void RunWizardOnCurrentProfile() { RunWizard(WizardStart::CurrentProfile); }
    // A Help manual, in the start directory.
    void OpenManual(const std::string& fileName);
    void OpenWebHelp();
    void ShowAbout() { showAbout_(*desktop_); }

    void UseProcessStarter(IProcessStarter& starter) { starter_ = &starter; }
    void UseDesktop(IDesktop& desktop) { desktop_ = &desktop; }
    void SetProgramFolder(std::string folder) { programFolder_ = std::move(folder); }

    // The wizard's program file and the scratch profile, from the program folder.
    std::string WizardProgram() const;
    std::string ScratchProfile() const;

    // The folder Help opens a manual from: the start directory when it holds
    // the file, else the installed documentation folder when that does, else
    // the start directory again (whose not-found message then names the file).
    std::string ManualFolder(const std::string& fileName) const;

    bool WizardRunning() const { return wizardRunning_; }

private:
    enum class WizardStart { CurrentProfile, NewProfile };
    void RunWizard(WizardStart start);

    CConfigData& record_;
    IPrompter& prompter_;
    const IEditorRefresh& editors_;
    std::string startDirectory_;
    std::string programFolder_;
    IProcessStarter* starter_;
    IDesktop* desktop_;
    std::function<void(IDesktop&)> showAbout_;
    bool wizardRunning_ = false;
};

}  // namespace vantrel
