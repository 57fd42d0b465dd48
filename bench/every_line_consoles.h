#pragma once
// The consoles with every line on, as a poll of everything reads them.
#include <cstdint>

#include "vantrel/commands/command_consoles.h"
#include "vantrel/config/link_transactor.h"
#include "vantrel/link/board_link.h"
#include "vantrel/link/prompter.h"

namespace bench {

// The SMBus, Temperature and Other consoles on a link, every line enabled, for
// UPS firmware; with the flags polling's environment takes by reference.
struct EveryLineConsoles {
    explicit EveryLineConsoles(vantrel::CBoardLink& link)
        : transactor(link),
          consoles({transactor, commands, busy, prompter, active, link.BoardIdentification.data()}, flags) {
        consoles.ApplyFirmwareType(vantrel::FirmwareType::UPS);
    }

    static vantrel::ConsoleEnableFlags EveryLine() {
        vantrel::ConsoleEnableFlags flags;
        flags.smbus.fill(1);
        flags.temperature.fill(1);
        flags.other.fill(1);
        return flags;
    }

    vantrel::LinkTransactor transactor;
    vantrel::BoardCommandTable commands;
    int32_t busy = 0;
    int32_t active = 0;
    int32_t rate = 1;
    vantrel::SilentPrompter prompter;
    vantrel::ConsoleEnableFlags flags = EveryLine();  // the consoles keep a reference
    vantrel::CommandConsoles consoles;
};

}  // namespace bench
