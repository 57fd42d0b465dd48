/*
 * Runs File Open, Save and Save As. Each asks the prompter for a path when one is needed, and a
 * cancelled dialog ends the command with nothing changed.
 */
#include "file_commands.h"

#include "vantrel/editors/model/editor_refresh.h"
#include "vantrel/config/config_data.h"
#include "vantrel/config/message_texts.h"
#include "vantrel/config/profile_files.h"
#include "vantrel/link/prompter.h"

namespace vantrel {

void FileCommands::Open() {
    const auto path = prompter_.OpenFile(kOpenFilter, kOpenDefaultExtension);
    if (!path) return;
    OpenProfile(record_, *path);
    // The editors reload after each open so they show the profile just read.
    editors_.ReloadFromRecord();
}

void FileCommands::Save() {
    // An untitled record has no file yet, so Save asks for one before writing.
    if (record_.fileTitle == texts::kUntitled) {
        const auto path = prompter_.SaveFile(kSaveFilter, kSaveDefaultExtension);
        if (!path) return;
        SetFileIdentity(record_, *path);
    }
    SaveProfile(record_);
}

void FileCommands::SaveAs() {
    const auto path = prompter_.SaveFile(kSaveFilter, kSaveDefaultExtension);
    if (!path) return;
    SaveProfileAs(record_, *path);
}

}  // namespace vantrel
