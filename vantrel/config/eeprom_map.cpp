/*
 * Builds the field table once and shares it. Each descriptor ties an EEPROM offset to its name,
 * unit, kind and limits, plus two locators that point into a ConfigFields at the field's value and
 * at its direction. The table keeps a fixed order: every cycle field (cycle by cycle, field by
 * field), then the setpoints, then the slot words, then the extras that reuse slot bytes.
 * EepromMap returns the table and FindField searches it by area and offset. CycleField indexes it
 * directly, so it depends on the cycles coming first.
 */
#include "eeprom_map.h"

#include <string>

namespace vantrel {
namespace {

// Locator for a member of one cycle record. The descriptor's index picks the cycle and Member is a
// pointer to a CycleRecord member, so one instantiation serves every cycle.
template <auto Member>
FieldRef CycleMember(ConfigFields& f, const FieldDescriptor& d) {
    return &(f.cycles[static_cast<std::size_t>(d.index)].*Member);
}

// Locator for a member of ConfigFields itself. The descriptor is ignored because the member
// pointer alone fixes the field.
template <auto Member>
FieldRef RecordMember(ConfigFields& f, const FieldDescriptor&) {
    return &(f.*Member);
}

// An extra word is the slot word whose bytes it occupies.
FieldRef SharedSlotWord(ConfigFields& f, const FieldDescriptor& d) { return &f.SlotWordAt(d.offset); }

// Word item of slot index. AddSlots gives this word the offset 0xA0 + 6 * index + 2 * item.
FieldRef SlotWord(ConfigFields& f, const FieldDescriptor& d) { return &f.slots[static_cast<std::size_t>(d.index)].words[static_cast<std::size_t>(d.item)]; }

// A cycle field's direction lives in that cycle's own directions array, at the field's position
// within the cycle.
DirectionRef CycleDirection(ConfigFields& f, const FieldDescriptor& d) {
    return &f.cycles[static_cast<std::size_t>(d.index)].directions[static_cast<std::size_t>(d.item)];
}
DirectionRef SetpointDirection(ConfigFields& f, const FieldDescriptor& d) {
    return &f.setpointDirections[static_cast<std::size_t>(d.item)];
}
// A slot has one direction, shared by all of its words.
DirectionRef SlotDirection(ConfigFields& f, const FieldDescriptor& d) { return &f.slots[static_cast<std::size_t>(d.index)].direction; }
// Fields without a direction get an empty monostate instead of a pointer.
DirectionRef NoDirection(ConfigFields&, const FieldDescriptor&) { return std::monostate{}; }

template <auto Member>
DirectionRef RecordDirection(ConfigFields& f, const FieldDescriptor&) {
    return &(f.*Member);
}

// One row per cycle field. AddCycles copies each row into every cycle's descriptors.
struct CycleFieldRow {
    FieldKind kind;
    const char* name;
    const char* unit;
    bool hex;
    FieldRef (*locate)(ConfigFields&, const FieldDescriptor&);
};

// A row's position sets its offset: row i of a cycle lands at 0x20 * cycle + 2 * i. Reordering the
// rows therefore moves fields in the EEPROM. The 16 rows listed fill 32 bytes, which is one
// cycle's stride.
const CycleFieldRow kCycleFields[CycleRecord::kFieldCount] = {
    {FieldKind::Integer, "charge termination enable flags", "", true, CycleMember<&CycleRecord::terminationFlags>},
    {FieldKind::Integer, "battery maximum capacity allowed", "10 mW", false, CycleMember<&CycleRecord::maxCapacity>},
    {FieldKind::Plain, "future use", "", false, CycleMember<&CycleRecord::futureUse>},
    {FieldKind::Plain, "maximum battery charging voltage", "mV", false, CycleMember<&CycleRecord::maxChargingVoltage>},
    {FieldKind::Plain, "maximum time since peak battery voltage detected", "min", false,
     CycleMember<&CycleRecord::maxTimeSincePeak>},
    {FieldKind::Plain, "charge termination negative delta V", "mV", false, CycleMember<&CycleRecord::negativeDeltaV>},
    {FieldKind::Plain, "maximum time for charge cycle", "min", false, CycleMember<&CycleRecord::maxCycleTime>},
    {FieldKind::Plain, "minimum charge current allowed", "mA", false, CycleMember<&CycleRecord::minChargeCurrent>},
    {FieldKind::Plain, "maximum charge current allowed", "mA", false, CycleMember<&CycleRecord::maxChargeCurrent>},
    {FieldKind::Plain, "minimum time before charge termination allowed", "min", false,
     CycleMember<&CycleRecord::minTimeBeforeTermination>},
    {FieldKind::Plain, "temperature compensation applied to BattVDef", "mV/K", false,
     CycleMember<&CycleRecord::temperatureCompensation>},
    {FieldKind::Plain, "charging voltage setpoint", "mV", false, CycleMember<&CycleRecord::chargingVoltageSetpoint>},
    {FieldKind::Plain, "charging current setpoint", "mA", false, CycleMember<&CycleRecord::chargingCurrentSetpoint>},
    {FieldKind::Tenths, "maximum rate of battery temperature increase allowed", "0.1 K/min", false,
     CycleMember<&CycleRecord::maxTemperatureRate>},
    {FieldKind::Plain, "trickle charge current if below minimum temperature or voltage", "mA", false,
     CycleMember<&CycleRecord::trickleCurrent>},
    {FieldKind::Plain, "maximum time allowed in trickle charge mode", "min", false,
     CycleMember<&CycleRecord::maxTrickleTime>},
};

// The UPS counters that slots 8 to 11 hold with UPS firmware, by slot word from 8.0.
const char* const kUpsCounterNames[] = {
    "main power shut down debounce counter", "main power start up debounce counter",
    "main power shut down counter",          "main power start up counter",
    "ignition shut down debounce counter",   "ignition start up debounce counter",
    "ignition shut down counter",            "ignition start up counter",
    "push button shut down counter",         "push button start up counter",
    "battery low shut down counter",
};
// AddSlots numbers the UPS counter names starting from word 0 of this slot.
constexpr int kFirstUpsSlot = 8;

// Builds a setpoint descriptor. The maximum is 6553.5 for tenths (65535 tenths) and 65535
// otherwise. item is the entry's position in the setpoint address table, not its place in the map.
// Callers adjust limits and flags on the returned copy before pushing it.
FieldDescriptor Setpoint(uint8_t offset, int item, FieldKind kind, std::string name, std::string unit,
                         FieldRef (*locate)(ConfigFields&, const FieldDescriptor&)) {
    FieldDescriptor d;
    d.offset = offset;
    d.kind = kind;
    d.area = FieldArea::Setpoint;
    d.item = item;
    d.name = std::move(name);
    d.unit = std::move(unit);
    d.maximum = kind == FieldKind::Tenths ? 6553.5 : 65535;
    d.locate = locate;
    d.locateDirection = SetpointDirection;
    return d;
}

// Every extra is an integer word in its own area. index and item stay at their defaults, because
// the locator finds the slot word by offset instead.
FieldDescriptor Extra(uint8_t offset, std::string name, std::string unit,
                      FieldRef (*locate)(ConfigFields&, const FieldDescriptor&),
                      DirectionRef (*direction)(ConfigFields&, const FieldDescriptor&)) {
    FieldDescriptor d;
    d.offset = offset;
    d.kind = FieldKind::Integer;
    d.area = FieldArea::Extra;
    d.name = std::move(name);
    d.unit = std::move(unit);
    d.locate = locate;
    d.locateDirection = direction;
    return d;
}

void AddCycles(std::vector<FieldDescriptor>& map) {
    for (int k = 0; k < ConfigFields::kCycleCount; ++k) {
        for (int i = 0; i < CycleRecord::kFieldCount; ++i) {
            const CycleFieldRow& row = kCycleFields[i];
            FieldDescriptor d;
            // For example, the second cycle (k = 1) places field 3 at 0x20 + 6 = 0x26. Names
            // number cycles from 1.
            d.offset = static_cast<uint8_t>(0x20 * k + 2 * i);
            d.kind = row.kind;
            d.area = FieldArea::Cycle;
            d.index = k;
            d.item = i;
            d.name = "cycle " + std::to_string(k + 1) + " " + row.name;
            d.unit = row.unit;
            // A tenths value is held as a count of tenths in a 16-bit word, so its largest shown
            // value is 6553.5.
            d.maximum = row.kind == FieldKind::Tenths ? 6553.5 : 65535;
            d.hex = row.hex;
            d.locate = row.locate;
            d.locateDirection = CycleDirection;
            map.push_back(std::move(d));
        }
    }
}

// Items are the entries of the setpoint address table, in its order
// 0x80, 0x9E, 0x82, 0x84, 0x86, 0x88, 0x89, 0x8A, 0x8C, 0x8E, 0x90, 0x91, 0x92, 0x94.
void AddSetpoints(std::vector<FieldDescriptor>& map) {
    using F = ConfigFields;
    FieldDescriptor flags = Setpoint(0x80, 0, FieldKind::Integer, "charger / power supply enable flags", "",
                                     RecordMember<&F::chargerFlags>);
    flags.hex = true;
    map.push_back(flags);

    // Under UPS firmware this word is a minimum battery voltage. The UPS label and unit sit in
    // upsName and upsUnit.
    FieldDescriptor down = Setpoint(0x82, 2, FieldKind::Plain, "shut down delay in turning off power supply outputs",
                                    "s", RecordMember<&F::shutDownDelayOrMinVoltage>);
    down.upsName = "minimum battery operating voltage";
    down.upsUnit = "mV";
    map.push_back(down);

    FieldDescriptor up = Setpoint(0x84, 3, FieldKind::Plain, "start up delay in turning on power supply outputs", "s",
                                  RecordMember<&F::startUpDelayOrMinCapacity>);
    up.upsName = "minimum battery operating capacity";
    up.upsUnit = "10 mW";
    map.push_back(up);

    map.push_back(Setpoint(0x86, 4, FieldKind::Plain, "maximum input power allowed", "10 mW",
                           RecordMember<&F::maxInputPower>));

    FieldDescriptor timeout = Setpoint(0x88, 5, FieldKind::Byte, "maximum time before communications timeout", "ticks",
                                       RecordMember<&F::commTimeout>);
    // This is a single byte, so its limit is 255 instead of the word maximum.
    timeout.maximum = 255;
    map.push_back(timeout);

    FieldDescriptor cycles = Setpoint(0x89, 6, FieldKind::Byte, "number of charge cycles to use", "",
                                      RecordMember<&F::chargeCycleCount>);
    // Only 1 to 4 cycles are valid. The field is flagged for correction on image load, with 1 as
    // its fallback value.
    cycles.minimum = 1;
    cycles.maximum = 4;
    cycles.correctOnImageLoad = true;
    cycles.imageFallback = 1;
    map.push_back(cycles);

    map.push_back(Setpoint(0x8A, 7, FieldKind::Tenths, "minimum battery charging temperature", "0.1 K",
                           RecordMember<&F::minChargingTemperature>));
    map.push_back(Setpoint(0x8C, 8, FieldKind::Tenths, "maximum battery charging temperature", "0.1 K",
                           RecordMember<&F::maxChargingTemperature>));
    map.push_back(Setpoint(0x8E, 9, FieldKind::Plain, "minimum startup voltage", "mV",
                           RecordMember<&F::minStartupVoltage>));

    FieldDescriptor primary = Setpoint(0x90, 10, FieldKind::Byte, "I2C primary temperature device (0 = thermistor)",
                                       "", RecordMember<&F::primaryTempDevice>);
    primary.maximum = 16;
    // Only the primary device carries signedOnBoardRead; the secondary at 0x91 does not. Both are
    // flagged for correction on image load.
    primary.signedOnBoardRead = true;
    primary.correctOnImageLoad = true;
    map.push_back(primary);

    FieldDescriptor secondary = Setpoint(0x91, 11, FieldKind::Byte,
                                         "I2C secondary temperature device (0 = thermistor)", "",
                                         RecordMember<&F::secondaryTempDevice>);
    secondary.maximum = 16;
    secondary.correctOnImageLoad = true;
    map.push_back(secondary);

    map.push_back(Setpoint(0x92, 12, FieldKind::Plain, "rate at which I2C devices are polled", "s",
                           RecordMember<&F::i2cPollRate>));

    FieldDescriptor mask = Setpoint(0x94, 13, FieldKind::Integer, "I2C device enable mask I2CDevEnDef", "",
                                    RecordMember<&F::I2CDevEnDef>);
    mask.hex = true;
    map.push_back(mask);

    // Pushed last, so the map lists 0x80 to 0x94 in offset order. In the address table, though,
    // this entry is item 1, right after 0x80.
    FieldDescriptor extended = Setpoint(0x9E, 1, FieldKind::Integer, "extended charge flags (UPS18 only)", "",
                                        RecordMember<&F::extendedChargeFlags>);
    extended.hex = true;
    map.push_back(extended);
}

void AddSlots(std::vector<FieldDescriptor>& map) {
    for (int s = 0; s < ConfigFields::kEepromSlotCount; ++s) {
        for (int w = 0; w < SlotRecord::kWordCount; ++w) {
            FieldDescriptor d;
            // Slot s, word w lands at 0xA0 + 6s + 2w. Slot 8, word 0, for example, is 0xD0.
            d.offset = static_cast<uint8_t>(0xA0 + 6 * s + 2 * w);
            d.kind = FieldKind::Integer;
            d.area = FieldArea::Slot;
            d.index = s;
            d.item = w;
            d.name = "slot " + std::to_string(s) + " word " + std::to_string(w);
            d.hex = true;
            // Counts words from slot 8, word 0. Slots before 8 give a negative index and words
            // past the last name give one that is too large; both keep only the plain name.
            const int upsIndex = (s - kFirstUpsSlot) * SlotRecord::kWordCount + w;
            if (upsIndex >= 0 && upsIndex < static_cast<int>(std::size(kUpsCounterNames))) {
                d.upsName = kUpsCounterNames[upsIndex];
                d.upsUnit = "s";
            }
            d.locate = SlotWord;
            d.locateDirection = SlotDirection;
            map.push_back(std::move(d));
        }
    }
}

void AddExtras(std::vector<FieldDescriptor>& map) {
    using F = ConfigFields;
    // Each extra sits on a slot word's bytes; by the slot formula, 0xE6 is slot 11, word 2. Only
    // the last three extras have a direction of their own.
    map.push_back(Extra(0xE6, "power supply status command shut down counter", "s", SharedSlotWord, NoDirection));
    map.push_back(Extra(0xE8, "power supply status command start up counter", "s", SharedSlotWord, NoDirection));
    map.push_back(Extra(0xEA, "shutdown delay for alarm temperature condition", "s", SharedSlotWord, NoDirection));
    map.push_back(Extra(0xEC, "start-up delay for return to normal condition", "s", SharedSlotWord, NoDirection));
    map.push_back(Extra(0xF8, "SD startup delay", "s", SharedSlotWord, NoDirection));
    map.push_back(Extra(0xFA, "maximum battery capacity", "10 mW h", SharedSlotWord,
                        RecordDirection<&F::maxBatteryCapacityDirection>));
    map.push_back(Extra(0xFC, "remaining battery capacity setpoint", "10 mW", SharedSlotWord,
                        RecordDirection<&F::remainingCapacityDirection>));
    map.push_back(Extra(0xFE, "battery time to recharge", "min", SharedSlotWord,
                        RecordDirection<&F::timeToRechargeDirection>));
}

// This order is relied on: CycleField indexes the map as cycle * kFieldCount + field, which works
// only while the cycles come first.
std::vector<FieldDescriptor> BuildMap() {
    std::vector<FieldDescriptor> map;
    AddCycles(map);
    AddSetpoints(map);
    AddSlots(map);
    AddExtras(map);
    return map;
}

}  // namespace

const std::vector<FieldDescriptor>& EepromMap() {
    // Built on the first call. A function-local static is initialised exactly once, even when
    // first calls run at the same time. The returned reference stays valid for the rest of the
    // program.
    static const std::vector<FieldDescriptor> map = BuildMap();
    return map;
}

// Linear search that returns the first match, or nullptr when nothing matches. An extra and the
// slot word at the same offset lie in different areas, so the area tells them apart.
const FieldDescriptor* FindField(FieldArea area, uint8_t offset) {
    for (const FieldDescriptor& d : EepromMap()) {
        if (d.area == area && d.offset == offset) return &d;
    }
    return nullptr;
}

const FieldDescriptor& CycleField(int cycle, int field) {
    // cycle must be below kCycleCount and field below kFieldCount; no check is made here.
    return EepromMap()[static_cast<std::size_t>(cycle * CycleRecord::kFieldCount + field)];
}

const FieldDescriptor& SlotField(int slot, int word) {
    // FindField's result is dereferenced directly, so slot and word must name an existing slot
    // word.
    return *FindField(FieldArea::Slot, static_cast<uint8_t>(0xA0 + 6 * slot + 2 * word));
}

}  // namespace vantrel
