#pragma once
#include <array>
#include <cstdint>

#include "cycle_record.h"
#include "slot_record.h"

namespace vantrel {

// The part of the configuration record that mirrors the board's EEPROM: the
// cycles, setpoints, slots and extra words with their address tables and
// direction flags. Plain members; editors and transfers use them directly.
struct ConfigFields {
    static constexpr int kCycleCount = 4;
    static constexpr int kSlotCount = 17;        // the last one has no EEPROM place
    static constexpr int kEepromSlotCount = 16;
    static constexpr int kSetpointItemCount = 14;

    std::array<CycleRecord, kCycleCount> cycles{};

    // Setpoints, in the order the record keeps them.
    int32_t chargerFlags = 0;                 // 0x80
    int32_t extendedChargeFlags = 0;          // 0x9E, UPS18 only
    double shutDownDelayOrMinVoltage = 0;     // 0x82: s (Standard) / mV (UPS, UPS18)
    double startUpDelayOrMinCapacity = 0;     // 0x84: s (Standard) / 10 mW (UPS, UPS18)
    double maxInputPower = 0;                 // 0x86, 10 mW
    uint8_t commTimeout = 0;                  // 0x88, ticks
    uint8_t chargeCycleCount = 1;             // 0x89, 1..4
    double minChargingTemperature = 0;        // 0x8A, 0.1 K
    double maxChargingTemperature = 0;        // 0x8C, 0.1 K
    double minStartupVoltage = 0;             // 0x8E, mV
    int32_t primaryTempDevice = 0;            // 0x90, 0 = thermistor
    int32_t secondaryTempDevice = 0;          // 0x91, 0 = thermistor
    double i2cPollRate = 0;                   // 0x92, s
    int32_t I2CDevEnDef = 0;                  // 0x94, bit n polls sensor n

    std::array<SlotRecord, kSlotCount> slots{};

    // Offsets 0x80, 0x9E, 0x82, 0x84, 0x86, 0x88, 0x89, 0x8A, 0x8C, 0x8E, 0x90, 0x91, 0x92, 0x94.
    std::array<uint8_t, kSetpointItemCount> setpointAddresses{};
    std::array<uint8_t, kSetpointItemCount> setpointDirections{};  // same order

    int32_t remainingCapacityDirection = 0;   // 0xFC
    int32_t maxBatteryCapacityDirection = 0;  // 0xFA
    int32_t timeToRechargeDirection = 0;      // 0xFE

    // The extra words at the top of the map occupy the bytes of slot words:
    // the record keeps one value for each, held by the slot, so that a change
    // through either view is seen by the other and no order of transfers can
    // undo it.
    int32_t& statusShutDownCounter() { return SlotWordAt(0xE6); }       // s
    int32_t& statusStartUpCounter() { return SlotWordAt(0xE8); }        // s
    int32_t& alarmShutdownDelay() { return SlotWordAt(0xEA); }          // s
    int32_t& alarmStartupDelay() { return SlotWordAt(0xEC); }           // s
    int32_t& sdStartupDelay() { return SlotWordAt(0xF8); }              // s
    int32_t& maxBatteryCapacity() { return SlotWordAt(0xFA); }          // 10 mW h, also a console value
    int32_t& remainingCapacitySetpoint() { return SlotWordAt(0xFC); }   // 10 mW, also a console value
    int32_t& timeToRecharge() { return SlotWordAt(0xFE); }              // min
    int32_t statusShutDownCounter() const { return SlotWordAt(0xE6); }
    int32_t statusStartUpCounter() const { return SlotWordAt(0xE8); }
    int32_t alarmShutdownDelay() const { return SlotWordAt(0xEA); }
    int32_t alarmStartupDelay() const { return SlotWordAt(0xEC); }
    int32_t sdStartupDelay() const { return SlotWordAt(0xF8); }
    int32_t maxBatteryCapacity() const { return SlotWordAt(0xFA); }
    int32_t remainingCapacitySetpoint() const { return SlotWordAt(0xFC); }
    int32_t timeToRecharge() const { return SlotWordAt(0xFE); }
    // The slot word at an EEPROM offset from 0xA0.
    int32_t& SlotWordAt(uint8_t offset);
    int32_t SlotWordAt(uint8_t offset) const { return const_cast<ConfigFields&>(*this).SlotWordAt(offset); }

    // Every field 0 except the cycle count (1), every direction flag 0, the
    // address tables filled from the EEPROM map.
    void ResetFields();
};

}  // namespace vantrel
