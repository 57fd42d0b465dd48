// The charge cycles the shipped definition works out, checked against the rules
// a battery engineer applies, for every chemistry and firmware over a grid of
// packs. Each case is evaluated as Save does and read from the saved image.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvik/definition/memory_map_reader.h"
#include "orvik/definition/profile_definition.h"
#include "orvik/image/config_image.h"
#include "orvik/image/evaluate_map.h"
#include "orvik/wizard/page_rules.h"
#include "orvik/wizard/step.h"
#include "orvik_test_support.h"

namespace orvik::test {
namespace {

// Termination method bits of a cycle's flag word.
constexpr uint32_t kTempMinBit = 1u << 0;
constexpr uint32_t kTempMaxBit = 1u << 1;
constexpr uint32_t kCurrentMinBit = 1u << 7;
// Only the bits ExpectSafe reads are named; other bits of the flag word are not checked.
constexpr uint32_t kEnergyBit = 1u << 12;

// Temperatures in the image are tenths of a kelvin: 0 °C is 2731, and 45 °C is 2731 + 450 = 3181.
constexpr uint32_t kKelvinTenthsAtZeroCelsius = 2731;

// What each chemistry allows, per cell; the definition must keep within it.
struct ChemistryLimits {
    const char* name;
    // Charge cycles in use, which the saved image must hold at byte 0x89.
    int cycles;
    double chargeRate;          // largest charging current, in C
    uint32_t chargingPerCell;   // highest charging voltage setpoint, mV
    uint32_t limitPerCell;      // highest voltage that ends a cycle, mV
    // Cycle 1's ending voltage must be at least cells × this; for example, 3 Li-ion cells need
    // 7500 mV or more.
    uint32_t cutOffPerCell;     // lowest pre-charge threshold, mV
    int minCelsius;             // charging temperature window
    int maxCelsius;
    // The cell counts PackGrid tries besides 1.
    int defaultCells;
    int mostCells;
};

// Sealed lead-acid alone charges below 1C: a 2000 mAh pack allows at most 0.3 × 2000 = 600 mA. Its
// temperature window is also the widest, -20 to 50 °C.
const ChemistryLimits kLimits[] = {
    {"NiMH", 4, 1.0, 1650, 1800, 900, 0, 45, 10, 38},
    {"NiCd", 4, 1.0, 1650, 1800, 900, 0, 45, 10, 38},
    {"Li-ion", 2, 1.0, 4200, 4250, 2500, 0, 45, 3, 15},
    {"LiFePO4", 2, 1.0, 3650, 3750, 2000, 0, 45, 4, 17},
    {"Sealed lead-acid", 3, 0.3, 2450, 2600, 1750, -20, 50, 6, 25},
};

// Option names of the fw list; UPS18 is the only one allowed to set the energy bit.
const char* const kFirmware[] = {"Standard", "UPS", "UPS18"};

// One charge cycle as the board reads it from the image.
struct Cycle {
    // Fields in the order CycleAt reads them.
    uint32_t flags, energy, limitVoltage, deltaV, time, minCurrent, maxCurrent, chargingVoltage, chargingCurrent,
        trickleCurrent;
};

class SavedImage {
public:
    // Resizing to 256 pads a short image with zeros, or cuts a longer one, so each offset the
    // checks read exists.
    explicit SavedImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) { bytes_.resize(256, 0); }

    // Little-endian 16-bit: the bytes 0x34, 0x12 read as 0x1234.
    uint32_t Word(std::size_t offset) const { return bytes_[offset] | static_cast<uint32_t>(bytes_[offset + 1]) << 8; }
    uint32_t Byte(std::size_t offset) const { return bytes_[offset]; }

    Cycle CycleAt(int k) const {
        // Each cycle takes 0x20 bytes from offset 0, so cycle 4 spans 0x60 to 0x7F, below the
        // words from 0x80 on that ExpectSafe reads. Offsets between the fields read here are not
        // checked.
        const std::size_t base = 0x20 * static_cast<std::size_t>(k - 1);
        return {Word(base + 0x00), Word(base + 0x02), Word(base + 0x06), Word(base + 0x0A), Word(base + 0x0C),
                Word(base + 0x0E), Word(base + 0x10), Word(base + 0x16), Word(base + 0x18), Word(base + 0x1C)};
    }

private:
    std::vector<uint8_t> bytes_;
};

// The shipped definition with its value table and memory map, as the window holds them.
class ShippedDefinition {
public:
    ShippedDefinition() {
        // The step tree is built over values before the memory map is read and before presets
        // start on values. root_ is not used again here; holding it keeps the tree alive for the
        // object's lifetime.
        definition_.LoadFile(ORVIK_SHIPPED_PROFILE);
        root_ = std::make_unique<CStep>(definition_.Steps(), values);
        memory = ReadMemoryMap(definition_.Memory(), reporter);
        presets.Start(values);
    }

    void Choose(const std::string& id, const std::string& option) {
        // The chosen option's presets are applied through the list's element before the list's own
        // value is set; at() throws if the list id is unknown.
        presets.Select(values.at(id).element, id, option, values);
        values[id].value = option;
    }

    // The first entry of that id; presets leave some values without their element.
    pugi::xml_node EntryElement(const std::string& id) const {
        // find_node walks the whole step tree in document order and returns an empty node if no
        // entry has the id.
        return definition_.Steps().find_node([&id](pugi::xml_node node) {
            return std::string(node.name()) == "entry" && id == node.attribute("id").value();
        });
    }

    SavedImage Save() {
        // Memory is worked out from values, as Save does. On failure the last reporter message
        // explains why, and the image is still built.
        const bool evaluated = EvaluateMap(memory, values, reporter);
        EXPECT_TRUE(evaluated) << reporter.messages.back().text;
        return SavedImage(BuildImage(memory));
    }

    // A profile read back: its bytes into the memory map, then the values from it.
    void Load(const std::vector<uint8_t>& image) {
        // The reverse direction: the image fills the memory map, the values overload of
        // EvaluateMap derives values from it, and the presets then settle to match.
        ReadBackFromImage(memory, image);
        EXPECT_TRUE(EvaluateMap(values, memory, reporter));
        presets.Settle(values);
    }

    // Public so tests can set entry values, read the memory map and inspect the reporter directly.
    TValMap values;
    TMemMap memory;
    PresetSelections presets;
    RecordingReporter reporter;

private:
    ProfileDefinition definition_;
    std::unique_ptr<CStep> root_;
};

struct Pack {
    int cells;
    int capacity;
    int current;
};

// The rules every saved profile keeps; each failure names the rule.
void ExpectSafe(const SavedImage& image, const ChemistryLimits& chemistry, const std::string& firmware,
                const Pack& pack) {
    const auto cells = static_cast<uint32_t>(pack.cells);
    // Byte 0x89 holds the number of cycles in use.
    const int used = static_cast<int>(image.Byte(0x89));
    EXPECT_EQ(used, chemistry.cycles) << "cycles in use";
    // The cap is the smaller of the entered current and capacity × rate. A 2000 mAh lead-acid pack
    // entered at 1000 mA allows min(1000, 600) = 600.
    const double allowed = std::min<double>(pack.current, pack.capacity * chemistry.chargeRate);

    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("cycle " + std::to_string(k));
        const Cycle cycle = image.CycleAt(k);
        // Cycles past the count in use must have zero flags and zero charging current; their other
        // fields are not checked.
        if (k > used) {
            EXPECT_EQ(cycle.flags, 0u) << "an unused cycle ends at once";
            EXPECT_EQ(cycle.chargingCurrent, 0u) << "an unused cycle charges nothing";
            continue;
        }
        EXPECT_EQ(cycle.flags & (kTempMinBit | kTempMaxBit), kTempMinBit | kTempMaxBit)
            << "the temperature window ends every cycle";
        EXPECT_GT(cycle.chargingCurrent, 0u) << "the cycle charges";
        EXPECT_LE(cycle.chargingCurrent, cycle.maxCurrent) << "charging current within the cycle's maximum";
        EXPECT_LE(cycle.maxCurrent, allowed) << "maximum current within the pack's and the chemistry's";
        EXPECT_LE(cycle.trickleCurrent, cycle.chargingCurrent) << "trickle current within the charging current";
        if (k == 2) {
            // Integer division: a charging current of 1000 mA allows at most 200 mA of trickle.
            EXPECT_LE(cycle.trickleCurrent, cycle.chargingCurrent / 5) << "the main charge trickles at a fraction";
        }
        EXPECT_LE(cycle.chargingVoltage, cells * chemistry.chargingPerCell) << "charging voltage per cell";
        EXPECT_LE(cycle.limitVoltage, cells * chemistry.limitPerCell) << "maximum voltage per cell";
        // Cycle 1 is the pre-charge: its limit must lie below the setpoint and not under the
        // per-cell cut-off. Later cycles must end above their setpoint.
        if (k == 1) {
            EXPECT_LT(cycle.limitVoltage, cycle.chargingVoltage) << "the pre-charge threshold can be reached";
            EXPECT_GE(cycle.limitVoltage, cells * chemistry.cutOffPerCell) << "the pre-charge threshold per cell";
        } else {
            EXPECT_GT(cycle.limitVoltage, cycle.chargingVoltage) << "the maximum voltage lies above the setpoint";
        }
        // With current termination on, its threshold must lie strictly between zero and the
        // charging current; otherwise it only must not exceed the charging current.
        if ((cycle.flags & kCurrentMinBit) != 0) {
            EXPECT_GT(cycle.minCurrent, 0u) << "a terminating current that can be reached";
            EXPECT_LT(cycle.minCurrent, cycle.chargingCurrent) << "terminating current below the charging current";
        } else {
            EXPECT_LE(cycle.minCurrent, cycle.chargingCurrent);
        }
        if ((cycle.flags & kEnergyBit) != 0) {
            EXPECT_EQ(firmware, "UPS18") << "energy counting is UPS18's";
            EXPECT_GT(cycle.energy, 0u) << "an energy limit that can be reached";
        }
    }

    // Bits 1 and 6 of the word at 0x80 must both be set.
    constexpr uint32_t kTerminationAndMonitoring = (1u << 1) | (1u << 6);
    EXPECT_EQ(image.Word(0x80) & kTerminationAndMonitoring, kTerminationAndMonitoring)
        << "charge termination and temperature monitoring are on";

    const uint32_t minTemperature = image.Word(0x8A);
    const uint32_t maxTemperature = image.Word(0x8C);
    EXPECT_LT(minTemperature, maxTemperature) << "a temperature window";
    // Compared as int because a chemistry's bound can be below zero Celsius: lead-acid's -20 °C is
    // 2731 - 200 = 2531.
    EXPECT_GE(static_cast<int>(minTemperature),
              static_cast<int>(kKelvinTenthsAtZeroCelsius) + 10 * chemistry.minCelsius)
        << "minimum temperature within the chemistry's window";
    EXPECT_LE(static_cast<int>(maxTemperature),
              static_cast<int>(kKelvinTenthsAtZeroCelsius) + 10 * chemistry.maxCelsius)
        << "maximum temperature within the chemistry's window";
}

struct Case {
    ChemistryLimits chemistry;
    const char* firmware;
};

// googletest calls this to print a parameter in failure messages.
void PrintTo(const Case& c, std::ostream* out) { *out << c.chemistry.name << " with " << c.firmware; }

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    std::string name = std::string(info.param.chemistry.name) + "_" + info.param.firmware;
    // googletest names allow only letters, digits and underscores. Li-ion_Standard becomes
    // Liion_Standard, and Sealed lead-acid_UPS18 becomes Sealedleadacid_UPS18.
    name.erase(std::remove_if(name.begin(), name.end(),
                              [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '_'; }),
               name.end());
    return name;
}

std::vector<Case> AllCases() {
    // Five chemistries by three firmware give 15 cases.
    std::vector<Case> cases;
    for (const ChemistryLimits& chemistry : kLimits) {
        for (const char* firmware : kFirmware) cases.push_back({chemistry, firmware});
    }
    return cases;
}

class ChargePlanTest : public testing::TestWithParam<Case> {
protected:
    // The packs a user can enter on the Battery Pack page: the current is one
    // its entry accepts for the capacity.
    std::vector<Pack> PackGrid(ShippedDefinition& shipped) const {
        const ChemistryLimits& chemistry = GetParam().chemistry;
        std::vector<Pack> packs;
        // 3 cell counts × 4 capacities × 5 currents give 60 candidates, less those imax refuses.
        for (int cells : {1, chemistry.defaultCells, chemistry.mostCells}) {
            for (int capacity : {100, 2000, 10000, 65535}) {
                for (int current : {50, 400, 1000, 5000, 65535}) {
                    // capacity is set before asking about imax, so the entry is checked against
                    // this capacity. cells is not set here, and Enter overwrites all three values
                    // later.
                    shipped.values["capacity"].value = std::to_string(capacity);
                    if (!EntryAccepted(shipped.EntryElement("imax"), std::to_string(current), shipped.values)) continue;
                    packs.push_back({cells, capacity, current});
                }
            }
        }
        return packs;
    }

    static void Enter(ShippedDefinition& shipped, const Pack& pack) {
        shipped.values["cells"].value = std::to_string(pack.cells);
        shipped.values["capacity"].value = std::to_string(pack.capacity);
        shipped.values["imax"].value = std::to_string(pack.current);
    }

    static std::string Describe(const Pack& pack) {
        return std::to_string(pack.cells) + " cells, " + std::to_string(pack.capacity) + " mAh, " +
               std::to_string(pack.current) + " mA";
    }
};

TEST_P(ChargePlanTest, ANewProfileIsSafeForEveryPack) {
    const auto& [chemistry, firmware] = GetParam();
    ShippedDefinition shipped;
    shipped.Choose("fw", firmware);
    shipped.Choose("chem", chemistry.name);
    const std::vector<Pack> packs = PackGrid(shipped);
    // At least 20 accepted packs, so the grid cannot shrink to a handful by imax refusing most of
    // it.
    ASSERT_GE(packs.size(), 20u);
    for (const Pack& pack : packs) {
        SCOPED_TRACE(Describe(pack));
        Enter(shipped, pack);
        ExpectSafe(shipped.Save(), chemistry, firmware, pack);
    }
    // No save in the whole grid may have left a message.
    EXPECT_TRUE(shipped.reporter.messages.empty());
}

// A profile of another chemistry loaded, then this chemistry chosen: the
// loaded cycles give way to this chemistry's. (A load leaves the list at NiMH.)
TEST_P(ChargePlanTest, ChoosingTheChemistryAfterALoadReplacesTheLoadedCycles) {
    const auto& [chemistry, firmware] = GetParam();
    // NiCd is used for every chemistry except NiCd itself, which gets Li-ion, so the loaded
    // profile is always of another chemistry.
    const char* other = std::string(chemistry.name) == "NiCd" ? "Li-ion" : "NiCd";
    ShippedDefinition first;
    first.Choose("fw", firmware);
    first.Choose("chem", other);
    first.Save();
    // The bytes are rebuilt from first's memory map, which Save filled.
    const std::vector<uint8_t> loaded = BuildImage(first.memory);

    ShippedDefinition shipped;
    shipped.Load(loaded);
    // Straight after a load, the loaded cycles are kept and no chemistry change is registered.
    EXPECT_EQ(shipped.values["loaded_kept"].value, "1");
    EXPECT_EQ(shipped.values["chem_changed"].value, "0");
    shipped.Choose("fw", firmware);
    if (shipped.values["chem"].value == chemistry.name) {
        // The list already shows it: the user clears the box that keeps the loaded cycles.
        shipped.values["loaded_kept"].value = "0";
    } else {
        shipped.Choose("chem", chemistry.name);
        EXPECT_EQ(shipped.values["chem_changed"].value, "1");
    }
    const Pack pack{chemistry.defaultCells, 10000, 400};
    Enter(shipped, pack);
    ExpectSafe(shipped.Save(), chemistry, firmware, pack);
}

// Vantrel's default record handed over: no cycles to keep, so the chosen
// chemistry's cycles and window apply.
TEST_P(ChargePlanTest, TheUtilitysDefaultRecordGivesTheChemistrysCycles) {
    const auto& [chemistry, firmware] = GetParam();
    std::vector<uint8_t> defaults(256, 0);
    // One cycle in use and bytes 0x96 to 0x9D set to 0xFF, with everything else zero.
    defaults[0x89] = 1;
    std::fill(defaults.begin() + 0x96, defaults.begin() + 0x9E, 0xFF);
    ShippedDefinition shipped;
    shipped.Load(defaults);
    // Unlike a profile this definition saved, this record does not keep its cycles.
    EXPECT_EQ(shipped.values["loaded_kept"].value, "0");
    shipped.Choose("fw", firmware);
    shipped.Choose("chem", chemistry.name);
    const Pack pack{chemistry.defaultCells, 2000, 1000};
    Enter(shipped, pack);
    ExpectSafe(shipped.Save(), chemistry, firmware, pack);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ChargePlanTest, testing::ValuesIn(AllCases()), CaseName);

TEST(ShippedDefinitionTest, AProfileKeepsItsCyclesWhileTheChemistryStays) {
    ShippedDefinition first;
    first.Choose("chem", "Sealed lead-acid");
    first.Save();
    const std::vector<uint8_t> saved = BuildImage(first.memory);

    ShippedDefinition second;
    second.Load(saved);
    second.Save();
    // Saving, loading and saving again must give the same bytes while the chemistry stays the
    // same.
    EXPECT_EQ(BuildImage(second.memory), saved);
}

TEST(ShippedDefinitionTest, WholeNumberEntriesRefuseFractions) {
    ShippedDefinition shipped;
    for (const char* id : {"cells", "tdev1", "tdev2", "ncyc", "ticks", "c2_iset"}) {
        // Each whole-number entry rejects 3.5 as not an integer and accepts 3. pin below is the
        // control case and accepts a fraction.
        EXPECT_EQ(CheckEntry(shipped.EntryElement(id), "3.5", shipped.values), EntryCheck::kNotAnInteger) << id;
        EXPECT_EQ(CheckEntry(shipped.EntryElement(id), "3", shipped.values), EntryCheck::kAccepted) << id;
    }
    EXPECT_EQ(CheckEntry(shipped.EntryElement("pin"), "3.5", shipped.values), EntryCheck::kAccepted);
}

TEST(ShippedDefinitionTest, TheTemperatureWindowIsTheChemistrysUnlessWidened) {
    ShippedDefinition shipped;
    shipped.Choose("chem", "Li-ion");
    const pugi::xml_node minimum = shipped.EntryElement("tmin_c");
    const pugi::xml_node maximum = shipped.EntryElement("tmax_c");
    // The hint joins the bounds with two spaces, the same form the checker's messages use.
    EXPECT_EQ(EntryHint(minimum, shipped.values), "Min: 0  Max: 45");
    EXPECT_FALSE(EntryAccepted(minimum, "-10", shipped.values));
    EXPECT_FALSE(EntryAccepted(maximum, "50", shipped.values));
    // Setting t_wide lifts the chemistry's window, so both values then pass the same entries.
    shipped.values["t_wide"].value = "1";
    EXPECT_TRUE(EntryAccepted(minimum, "-10", shipped.values));
    EXPECT_TRUE(EntryAccepted(maximum, "50", shipped.values));

    shipped.values["t_wide"].value = "0";
    // t_wide is cleared first so that lead-acid's own window of -20 to 50 °C decides: -20 passes
    // and -21 does not.
    shipped.Choose("chem", "Sealed lead-acid");
    EXPECT_TRUE(EntryAccepted(minimum, "-20", shipped.values));
    EXPECT_FALSE(EntryAccepted(minimum, "-21", shipped.values));
}

}  // namespace
}  // namespace orvik::test
