/*
 * Maps EEPROM offsets from 0xA0 onto slot words, which is how the extra-word accessors share
 * storage with the slots. Resets the whole field set and refills the address tables from the
 * EEPROM map.
 */
#include "config_fields.h"

#include "eeprom_map.h"

namespace vantrel {

int32_t& ConfigFields::SlotWordAt(uint8_t offset) {
    constexpr int kFirstSlotOffset = 0xA0;
    constexpr int kSlotBytes = 2 * SlotRecord::kWordCount;
    // The offset must be at least 0xA0. Each slot covers kSlotBytes bytes, and an odd offset
    // selects the same word as the even offset below it.
    const int from = offset - kFirstSlotOffset;
    return slots[static_cast<std::size_t>(from / kSlotBytes)].words[static_cast<std::size_t>(from % kSlotBytes / 2)];
}

void ConfigFields::ResetFields() {
    *this = ConfigFields{};
    for (const FieldDescriptor& field : EepromMap()) {
        switch (field.area) {
            case FieldArea::Cycle: cycles[static_cast<std::size_t>(field.index)].addresses[static_cast<std::size_t>(field.item)] = field.offset; break;
            case FieldArea::Setpoint: setpointAddresses[static_cast<std::size_t>(field.item)] = field.offset; break;
            case FieldArea::Slot: slots[static_cast<std::size_t>(field.index)].addresses[static_cast<std::size_t>(field.item)] = field.offset; break;
            case FieldArea::Extra: break;
        }
    }
}

}  // namespace vantrel
