/*
 * Opens and saves configuration profiles through a CConfigData record. Each entry point first
 * stores the path's name, extension and title, then checks the extension, then calls
 * ReadWriteProfile with 0 to read or 1 to write. Opening accepts .hex and .psd; saving writes only
 * .psd.
 */
#include "profile_files.h"

#include "config_data.h"
#include "configuration_file.h"
#include "file_names.h"
#include "message_texts.h"

namespace vantrel {

void SetFileIdentity(CConfigData& record, const std::string& path) {
    record.filePath = path;
    record.fileName = FileNameOf(path);
    record.fileExtension = LowerExtension(path);
    record.fileTitle = TitleOf(path);
}

bool OpenProfile(CConfigData& record, const std::string& path) {
    SetFileIdentity(record, path);
    if (record.fileExtension != "hex" && record.fileExtension != "psd") {
        record.Prompter().Message(texts::kOnlyHexOrPsd);
        return false;
    }
    // ReadWriteProfile returns 0 when it succeeds.
    const bool read = record.ReadWriteProfile(record.filePath, 0) == 0;
    if (!read) record.fileTitle = texts::kUntitled;
    // loaded is set even when the read failed.
    record.loaded = 1;
    // A file without the whole configuration (a firmware program file, a
    // profile cut short) still loads, as it always did; the user is told.
    if (read) {
        // Coverage comes from the last read, so this check must follow ReadWriteProfile.
        if (const auto missing = MissingConfigurationText(path, record.LastReadSupplied(), RecordBytes())) {
            record.Prompter().Message(std::string(texts::kPartlyLoaded) + *missing +
                                      "; they were taken as erased (0xFF)");
        }
    }
    return read;
}

int SaveProfile(CConfigData& record) {
    if (record.fileExtension != "psd") {
        record.Prompter().Message(texts::kMustSaveAsPsd);
        // Returns 1 without writing anything.
        return 1;
    }
    return record.ReadWriteProfile(record.filePath, 1);
}

int SaveProfileAs(CConfigData& record, const std::string& path) {
    SetFileIdentity(record, path);
    // Unlike SaveProfile, this also lets a path without an extension through.
    if (!record.fileExtension.empty() && record.fileExtension != "psd") {
        record.Prompter().Message(texts::kMustSaveAsPsd);
        return 1;
    }
    return record.ReadWriteProfile(record.filePath, 1);
}

}  // namespace vantrel
