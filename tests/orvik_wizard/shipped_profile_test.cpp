/*
 * Runs the shipped profile through the wizard from start to end and checks the saved files with
 * the utility library's reader and field conversion. The chemistry table gives, per cell and per
 * capacity, what each charge plan must hold. A parameterized test walks a new profile for each
 * row, saves it, reads it back into ConfigFields and compares every checked field with numbers
 * derived from the values the wizard showed. Other tests load files written from known fields and
 * expect the same bytes back, and they check overrides, cycle counts, presets, and that
 * descriptions fit without scrolling. WalkNewProfile and WALK_TO share one path: open, Next, Skip
 * past the load step, then Next until a named step.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

#include "vantrel/config/config_fields.h"
#include "vantrel/config/image_conversion.h"
#include "vantrel/config/profile_reader.h"
#include "vantrel/config/profile_writer.h"
#include "window_fixture.h"

namespace orvik::test {
namespace {

// Termination method bits of a cycle's flag word.
enum : int32_t {
    // Each method is one bit; bit 2 has no name here, so no flag set built from these constants
    // includes it.
    kTempMin = 1 << 0,
    kTempMax = 1 << 1,
    kVoltageMax = 1 << 3,
    kVoltagePeak = 1 << 4,
    kDeltaV = 1 << 5,
    kCycleTime = 1 << 6,
    kCurrentMin = 1 << 7,
    kHoldOff = 1 << 8,
    kCompensation = 1 << 9,
    kTemperatureRate = 1 << 10,
    kTrickleTime = 1 << 11,
    kEnergy = 1 << 12,
};

// What each chemistry's charge plan is meant to be, per cell and per capacity.
struct Chemistry {
    // Must match an item of the chem list, since tests select it with setCurrentText; it also
    // names the test instance.
    const char* name;
    // Cycles the chemistry uses; any later cycles up to the fourth must be saved empty.
    int cycles;
    double chargeRate;        // largest main charging current, in C
    int mainVoltagePerCell;   // charging voltage setpoint of the main charge, mV
    int mainLimitPerCell;     // voltage that ends the main charge, mV
    int preThresholdPerCell;  // voltage that ends the pre-charge, mV
    double preCurrent;        // pre-charge current, in C
    int32_t mainFlags;
    double mainTimeFactor;    // main charge time limit: factor x the time at the current, plus
    int mainTimeAdded;        // minutes
    double mainMinCurrent;    // in C; 0 where the current does not end the charge
    int nominalPerCell;       // mV
    int startupPerCell;       // mV
};

// The nickel main charge also ends on the voltage peak, delta-V and temperature rate; lithium uses
// none of these and adds the minimum current.
const int32_t kNickelMain =
    kTempMin | kTempMax | kVoltageMax | kVoltagePeak | kDeltaV | kCycleTime | kHoldOff | kTemperatureRate | kTrickleTime;
const int32_t kLithiumMain = kTempMin | kTempMax | kVoltageMax | kCycleTime | kCurrentMin | kHoldOff | kTrickleTime;

// The NiMH and NiCd rows are identical, and sealed lead-acid charges at 0.3 C and adds temperature
// compensation. For example, 3 Li-ion cells give a main setpoint of 3 x 4200 = 12600 mV, the value
// a later test reads on screen.
const Chemistry kChemistries[] = {
    {"NiMH", 4, 1.0, 1650, 1700, 1000, 0.1, kNickelMain, 1.5, 0, 0, 1200, 1150},
    {"NiCd", 4, 1.0, 1650, 1700, 1000, 0.1, kNickelMain, 1.5, 0, 0, 1200, 1150},
    {"Li-ion", 2, 1.0, 4200, 4250, 3000, 0.1, kLithiumMain, 1.2, 90, 0.05, 3600, 3400},
    {"LiFePO4", 2, 1.0, 3600, 3700, 2500, 0.1, kLithiumMain, 1.2, 90, 0.05, 3200, 2900},
    {"Sealed lead-acid", 3, 0.3, 2450, 2600, 2000, 0.05, kLithiumMain | kCompensation, 1.2, 240, 0.05, 2000, 1950},
};

// Makes gtest print a parameter by its name in test output.
void PrintTo(const Chemistry& chemistry, std::ostream* out) { *out << chemistry.name; }

// Rounds the displayed number to a whole value, so an entry showing 1000.4 counts as 1000.
double Number(const QLineEdit* edit) { return std::round(edit->text().toDouble()); }

// A tenths field as the word it came from.
long Tenths(double value) { return std::lround(value * 10); }

class ShippedProfileTest : public WindowTest {
protected:
    // Values read off the pages during the walk; the expectations are derived from these instead
    // of constants, so they hold for whatever defaults the shipped profile gives.
    struct Shown {
        double cells = 0;
        double capacity = 0;
        double current = 0;
        double minTemperature = 0;
        double maxTemperature = 0;
    };

    void OpenShipped(const std::string& commandLine = "") { OpenFile(ORVIK_SHIPPED_PROFILE, commandLine); }

    // A new profile with the chemistry's defaults, as a user pressing Next makes it.
    Shown WalkNewProfile(const char* chemistry, const char* firmware) {
        Shown shown;
        OpenShipped();
        window->bNextClick();
        EXPECT_EQ(window->CurrentStepName(), "Load Existing Profile");
        // Skip passes the load step without loading, so the profile starts new.
        window->bSkipClick();
        EXPECT_EQ(window->CurrentStepName(), "Firmware");
        Control<QComboBox>("fw")->setCurrentText(firmware);
        window->bNextClick();
        Control<QComboBox>("chem")->setCurrentText(chemistry);
        window->bNextClick();
        EXPECT_EQ(window->CurrentStepName(), "Battery Pack");
        // Values are read before Next, because the next page's controls replace these.
        shown.cells = Number(Control<QLineEdit>("cells"));
        shown.capacity = Number(Control<QLineEdit>("capacity"));
        shown.current = Number(Control<QLineEdit>("imax"));
        // Nothing is changed on the pages in between, so each page keeps its starting values; the
        // walk stops on Fine-Tuning for the caller to choose Skip or Next.
        EXPECT_TRUE(NextUntil("Battery Temperature"));
        shown.minTemperature = Control<QLineEdit>("tmin_c")->text().toDouble();
        shown.maxTemperature = Control<QLineEdit>("tmax_c")->text().toDouble();
        EXPECT_TRUE(NextUntil("Fine-Tuning"));
        return shown;
    }

    // Advances with Next, so every page before Save Profile is built and left, then saves to path.
    void SaveTo(const std::string& path) {
        EXPECT_TRUE(NextUntil("Save Profile"));
        window->eLocation->setText(QString::fromStdString(path));
        window->bSaveClick();
    }

    // The image is zeroed first, so bytes the reader leaves untouched compare as 0; a failure is
    // reported with its text, and the image is still returned.
    vantrel::EepromImage ReadWithUtility(const std::string& path) {
        vantrel::EepromImage image;
        image.fill(0);
        const std::optional<std::string> failure = vantrel::ReadProfileFile(path, image);
        EXPECT_FALSE(failure) << *failure;
        return image;
    }

    // ResetFields gives every field a starting value before FromImage fills the fields from the
    // image.
    vantrel::ConfigFields Fields(const vantrel::EepromImage& image) {
        vantrel::ConfigFields fields;
        fields.ResetFields();
        vantrel::FromImage(image, fields);
        return fields;
    }
};

class ChemistryDefaultsTest : public ShippedProfileTest, public testing::WithParamInterface<Chemistry> {};

TEST_P(ChemistryDefaultsTest, TheUtilityReadsWhatTheWizardShowed) {
    const Chemistry& chemistry = GetParam();
    const Shown shown = WalkNewProfile(chemistry.name, "Standard");
    // Skip at Fine-Tuning keeps the cycle pages from being shown, since Next there leads into
    // Cycle 1.
    window->bSkipClick();
    SaveTo(folder.File("new.psd"));
    // front() is streamed only when the check fails, which means a message exists.
    EXPECT_TRUE(prompter.messages.empty()) << prompter.messages.front().text;

    const vantrel::EepromImage image = ReadWithUtility(folder.File("new.psd"));
    const vantrel::ConfigFields fields = Fields(image);
    // The main current is the pack's maximum current or chargeRate x capacity, whichever is
    // smaller; for sealed lead-acid, a capacity of 2000 at 0.3 C gives 600.
    const double current = std::min<double>(shown.current, shown.capacity * chemistry.chargeRate);

    EXPECT_EQ(fields.chargeCycleCount, chemistry.cycles);
    EXPECT_EQ(Tenths(fields.minChargingTemperature), std::lround(shown.minTemperature * 10) + 2731);
    EXPECT_EQ(Tenths(fields.maxChargingTemperature), std::lround(shown.maxTemperature * 10) + 2731);
    EXPECT_EQ(fields.chargerFlags, 0x43);  // autostart, termination, temperature monitoring
    // For example, 10 NiMH cells give 10 x 1150 = 11500, the value the start-up override test
    // shows.
    EXPECT_EQ(fields.minStartupVoltage, shown.cells * chemistry.startupPerCell);
    // Truncated capacity x cells x nominal per cell / 10000; for example, 10 cells of 1200 mV at a
    // capacity of 2000 give 2400.
    EXPECT_EQ(fields.maxBatteryCapacity(), std::trunc(shown.capacity * shown.cells * chemistry.nominalPerCell / 10000.0));

    // Cycle 0 is the pre-charge and cycle 1 the main charge; the pre-charge uses the same five
    // methods for every chemistry.
    const vantrel::CycleRecord& pre = fields.cycles[0];
    EXPECT_EQ(pre.terminationFlags, kTempMin | kTempMax | kVoltageMax | kCycleTime | kTrickleTime);
    EXPECT_EQ(pre.maxChargingVoltage, shown.cells * chemistry.preThresholdPerCell);
    EXPECT_EQ(pre.chargingCurrentSetpoint, std::trunc(shown.capacity * chemistry.preCurrent));

    const vantrel::CycleRecord& main = fields.cycles[1];
    EXPECT_EQ(main.terminationFlags, chemistry.mainFlags);
    EXPECT_EQ(main.chargingVoltageSetpoint, shown.cells * chemistry.mainVoltagePerCell);
    EXPECT_EQ(main.maxChargingVoltage, shown.cells * chemistry.mainLimitPerCell);
    EXPECT_EQ(main.chargingCurrentSetpoint, std::trunc(current));
    EXPECT_EQ(main.maxChargeCurrent, std::trunc(current));
    // C/20, or a tenth of the charging current when that is lower.
    EXPECT_EQ(main.minChargeCurrent, std::trunc(std::min(shown.capacity * chemistry.mainMinCurrent, current / 10)));
    // Factor x 60 x capacity / current plus the added minutes, truncated. For example, Li-ion with
    // capacity and current both 2000 gives 1.2 x 60 x 1 + 90 = 162.
    EXPECT_EQ(main.maxCycleTime,
              std::trunc(chemistry.mainTimeFactor * 60 * shown.capacity / current + chemistry.mainTimeAdded));
    // The trickle limit is expected to be 60 for every chemistry.
    EXPECT_EQ(main.maxTrickleTime, 60);

    // Every cycle past the chemistry's count, up to the fourth, must hold no methods and no
    // current; the count is cast to match the index type.
    for (auto unused = static_cast<std::size_t>(chemistry.cycles); unused < 4; ++unused) {
        EXPECT_EQ(fields.cycles[unused].terminationFlags, 0) << "cycle " << unused + 1;
        EXPECT_EQ(fields.cycles[unused].chargingCurrentSetpoint, 0) << "cycle " << unused + 1;
    }
    // Bytes 0x96 through 0x9D of the saved image must each stay 0xFF.
    for (std::size_t offset = 0x96; offset <= 0x9D; ++offset) EXPECT_EQ(image[offset], 0xFF) << offset;
}

// gtest names allow only letters, digits and underscores, so every other character is stripped;
// "Sealed lead-acid" becomes "Sealedleadacid". The unsigned char cast keeps isalnum defined for
// bytes above 127.
INSTANTIATE_TEST_SUITE_P(Chemistries, ChemistryDefaultsTest, testing::ValuesIn(kChemistries),
                         [](const testing::TestParamInfo<Chemistry>& testInfo) {
                             std::string name = testInfo.param.name;
                             name.erase(std::remove_if(name.begin(), name.end(),
                                                       [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
                                        name.end());
                             return name;
                         });

// UPS firmware fills both battery limit fields from the pack. For example, 3 Li-ion cells give a
// shutdown field of 3 x 3000 = 9000, and a capacity of 2000 gives a start-up field of 0.1 x 2000 x
// 3 x 3600 / 10000 = 216. The energy method stays off the main charge.
TEST_F(ShippedProfileTest, UpsFirmwareAddsTheBatteryLimitsAndCounters) {
    const Shown shown = WalkNewProfile("Li-ion", "UPS");
    window->bSkipClick();
    SaveTo(folder.File("ups.psd"));
    const vantrel::ConfigFields fields = Fields(ReadWithUtility(folder.File("ups.psd")));

    EXPECT_EQ(fields.shutDownDelayOrMinVoltage, shown.cells * 3000);
    EXPECT_EQ(fields.startUpDelayOrMinCapacity, std::trunc(0.1 * shown.capacity * shown.cells * 3600 / 10000));
    EXPECT_EQ(fields.slots[8].words[0], 2);    // main power shut down debounce
    EXPECT_EQ(fields.slots[8].words[2], 300);  // main power shut down counter
    EXPECT_EQ(fields.alarmShutdownDelay(), 30);
    EXPECT_EQ(fields.cycles[1].terminationFlags & kEnergy, 0);
}

// UPS18 adds the energy bit to the nickel main methods and caps the main charge at 1.5 x the pack
// energy, truncated; 10 cells of 1200 mV at a capacity of 2000 give 3600.
TEST_F(ShippedProfileTest, Ups18FirmwareEndsTheMainChargeOnEnergy) {
    const Shown shown = WalkNewProfile("NiMH", "UPS18");
    window->bSkipClick();
    SaveTo(folder.File("ups18.psd"));
    const vantrel::ConfigFields fields = Fields(ReadWithUtility(folder.File("ups18.psd")));

    EXPECT_EQ(fields.cycles[1].terminationFlags, kNickelMain | kEnergy);
    EXPECT_EQ(fields.cycles[1].maxCapacity, std::trunc(1.5 * shown.capacity * shown.cells * 1200 / 10000));
}

// Next at Fine-Tuning enters the cycle pages, and Cycle 1 is skipped. On Cycle 2's charging page
// the voltage override is disabled until its box is ticked. The typed 15000 replaces only the
// setpoint, while the voltage limit stays at cells x 1700.
TEST_F(ShippedProfileTest, AnOverrideReplacesTheComputedValue) {
    const Shown shown = WalkNewProfile("NiMH", "Standard");
    window->bNextClick();
    ASSERT_EQ(window->CurrentStepName(), "Cycle 1");
    window->bSkipClick();
    ASSERT_EQ(window->CurrentStepName(), "Cycle 2");
    window->bNextClick();
    ASSERT_EQ(window->CurrentStepName(), "Cycle 2: Charging");
    auto* entry = Control<QLineEdit>("c2_vset");
    EXPECT_FALSE(entry->isEnabled());
    Control<QCheckBox>("c2_vset_set")->click();
    EXPECT_TRUE(entry->isEnabled());
    entry->setText("15000");
    SaveTo(folder.File("override.psd"));

    const vantrel::ConfigFields fields = Fields(ReadWithUtility(folder.File("override.psd")));
    EXPECT_EQ(fields.cycles[1].chargingVoltageSetpoint, 15000);
    EXPECT_EQ(fields.cycles[1].maxChargingVoltage, shown.cells * 1700);
}

// A configuration in which every field holds a value of its own.
vantrel::ConfigFields DistinctFields() {
    vantrel::ConfigFields fields;
    fields.ResetFields();
    for (std::size_t k = 0; k < fields.cycles.size(); ++k) {
        vantrel::CycleRecord& cycle = fields.cycles[k];
        const double base = 1000.0 * static_cast<double>(k + 1);
        cycle.terminationFlags = static_cast<int32_t>(0xA000 | (0x0111 * (k + 1)));
        cycle.maxCapacity = static_cast<int32_t>(base + 1);
        cycle.futureUse = base + 2;
        cycle.maxChargingVoltage = base + 3;
        cycle.maxTimeSincePeak = base + 4;
        cycle.negativeDeltaV = base + 5;
        cycle.maxCycleTime = base + 6;
        cycle.minChargeCurrent = base + 7;
        cycle.maxChargeCurrent = base + 8;
        cycle.minTimeBeforeTermination = base + 9;
        cycle.temperatureCompensation = base + 10;
        cycle.chargingVoltageSetpoint = base + 11;
        cycle.chargingCurrentSetpoint = base + 12;
        cycle.maxTemperatureRate = (base + 13) / 10;
        cycle.trickleCurrent = base + 14;
        cycle.maxTrickleTime = base + 15;
    }
    fields.chargerFlags = 0xB5A5;
    fields.extendedChargeFlags = 0x1234;
    fields.shutDownDelayOrMinVoltage = 1111;
    fields.startUpDelayOrMinCapacity = 2222;
    fields.maxInputPower = 12345;
    fields.commTimeout = 77;
    fields.chargeCycleCount = 3;
    fields.minChargingTemperature = 280.0;
    fields.maxChargingTemperature = 310.0;
    fields.minStartupVoltage = 11111;
    fields.primaryTempDevice = 5;
    fields.secondaryTempDevice = 6;
    fields.i2cPollRate = 33;
    fields.I2CDevEnDef = 0x5A5A;
    // Slot s, word w gets 20000 + 100s + w; for example, slot 8 word 2 holds 20802.
    for (int s = 0; s < vantrel::ConfigFields::kEepromSlotCount; ++s) {
        for (int w = 0; w < 3; ++w) {
            fields.slots[static_cast<std::size_t>(s)].words[static_cast<std::size_t>(w)] = 20000 + 100 * s + w;
        }
    }
    fields.sdStartupDelay() = 4321;
    fields.alarmStartupDelay() = 5555;
    fields.alarmShutdownDelay() = 4444;
    fields.timeToRecharge() = 666;
    fields.statusShutDownCounter() = 777;
    fields.statusStartUpCounter() = 888;
    fields.maxBatteryCapacity() = 9999;
    fields.remainingCapacitySetpoint() = 3333;
    return fields;
}

// Runs for each firmware: the image written from DistinctFields must come back byte for byte from
// both the saved file and working.psd in the same folder.
class UtilityProfileTest : public ShippedProfileTest, public testing::WithParamInterface<const char*> {};

TEST_P(UtilityProfileTest, LoadsAndSavesBackTheSameBytes) {
    vantrel::EepromImage written;
    vantrel::ToImage(DistinctFields(), written);
    const std::string profile = folder.Write("from_utility.psd", vantrel::ProfileText(written));

    // With -f, the first Next goes straight to Firmware, past the load step.
    OpenShipped("-f " + profile);
    window->bNextClick();
    ASSERT_EQ(window->CurrentStepName(), "Firmware");
    EXPECT_TRUE(HasMessage("Loaded Existing Profile:", "Loaded: " + profile));
    Control<QComboBox>("fw")->setCurrentText(GetParam());
    // Every page is shown and left on the way, the fine-tuning ones included.
    SaveTo(folder.File("saved.psd"));

    // The load notice checked above must be the only message.
    ASSERT_EQ(prompter.messages.size(), 1u) << prompter.messages.back().text;
    EXPECT_EQ(ReadWithUtility(folder.File("saved.psd")), written);
    EXPECT_EQ(ReadWithUtility(folder.File("working.psd")), written);
    EXPECT_EQ(window->ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Firmware, UtilityProfileTest, testing::Values("Standard", "UPS", "UPS18"));

// Tools > Orvik on a Vantrel that holds only its default record: every page
// passes with Next, and the profile gets the chemistry's cycles.
TEST_F(ShippedProfileTest, TheUtilitysDefaultRecordReachesSaveWithTheChemistrysCycles) {
    vantrel::ConfigFields defaults;
    defaults.ResetFields();
    vantrel::EepromImage image;
    vantrel::ToImage(defaults, image);
    const std::string profile = folder.Write("working_in.psd", vantrel::ProfileText(image));

    OpenShipped("-f " + profile);
    window->bNextClick();
    ASSERT_EQ(window->CurrentStepName(), "Firmware");
    SaveTo(folder.File("saved.psd"));
    ASSERT_EQ(prompter.messages.size(), 1u) << prompter.messages.back().text;
    const vantrel::ConfigFields fields = Fields(ReadWithUtility(folder.File("saved.psd")));
    EXPECT_EQ(fields.chargeCycleCount, 4);  // NiMH, the list's starting chemistry
    EXPECT_EQ(fields.chargerFlags, 0x43);   // autostart, termination, temperature monitoring
    EXPECT_EQ(Tenths(fields.minChargingTemperature), 2731);
    EXPECT_EQ(Tenths(fields.maxChargingTemperature), 2731 + 450);
    // Ten cells, the value the shipped defaults give NiMH, at 1650 mV each.
    EXPECT_EQ(fields.cycles[1].chargingVoltageSetpoint, 10 * 1650);
}

// A NiCd profile loaded, Li-ion chosen: the cycles are Li-ion's, not the
// loaded ones, and Fine-Tuning shows them.
TEST_F(ShippedProfileTest, AnotherChemistryAfterALoadReplacesTheLoadedCycles) {
    WalkNewProfile("NiCd", "Standard");
    window->bSkipClick();
    SaveTo(folder.File("nicd.psd"));

    OpenShipped("-f " + folder.File("nicd.psd"));
    window->bNextClick();
    ASSERT_EQ(window->CurrentStepName(), "Firmware");
    window->bNextClick();
    Control<QComboBox>("chem")->setCurrentText("Li-ion");
    window->bNextClick();
    ASSERT_EQ(window->CurrentStepName(), "Battery Pack");
    EXPECT_EQ(Control<QLineEdit>("cells")->text(), "3");
    EXPECT_EQ(Control<QCheckBox>("loaded_kept"), nullptr);  // nothing loaded is kept any more
    ASSERT_TRUE(NextUntil("Cycle 2: Charging"));
    EXPECT_EQ(Control<QLineEdit>("c2_vset")->text(), "12600");
    SaveTo(folder.File("liion.psd"));

    const vantrel::ConfigFields fields = Fields(ReadWithUtility(folder.File("liion.psd")));
    EXPECT_EQ(fields.chargeCycleCount, 2);
    EXPECT_EQ(fields.cycles[1].chargingVoltageSetpoint, 3 * 4200);
    EXPECT_EQ(fields.cycles[1].maxChargingVoltage, 3 * 4250);
    EXPECT_EQ(fields.cycles[1].terminationFlags, kLithiumMain);
    EXPECT_EQ(fields.cycles[2].terminationFlags, 0);
}

// Loaded, the list left as it is: the box on Battery Pack keeps the cycles, and
// clearing it works them out again.
TEST_F(ShippedProfileTest, TheKeepBoxDecidesOverTheLoadedCycles) {
    WalkNewProfile("Li-ion", "Standard");
    window->bSkipClick();
    SaveTo(folder.File("liion.psd"));

    OpenShipped("-f " + folder.File("liion.psd"));
    window->bNextClick();
    ASSERT_TRUE(NextUntil("Battery Pack"));
    auto* keep = Control<QCheckBox>("loaded_kept");
    ASSERT_NE(keep, nullptr);
    EXPECT_TRUE(keep->isChecked());
    // Clearing the box before saving makes the two loaded Li-ion cycles give way to four
    // worked-out ones.
    keep->click();
    SaveTo(folder.File("resaved.psd"));
    EXPECT_EQ(Fields(ReadWithUtility(folder.File("resaved.psd"))).chargeCycleCount, 4);  // NiMH's
}

// Sealed lead-acid on UPS18 is saved, loaded and saved again; UPS18 is chosen again before the
// second save, and both images must match.
TEST_F(ShippedProfileTest, AProfileTheWizardSavedLoadsBackUnchanged) {
    WalkNewProfile("Sealed lead-acid", "UPS18");
    window->bSkipClick();
    SaveTo(folder.File("first.psd"));
    const vantrel::EepromImage first = ReadWithUtility(folder.File("first.psd"));

    OpenShipped("-f " + folder.File("first.psd"));
    window->bNextClick();
    Control<QComboBox>("fw")->setCurrentText("UPS18");
    SaveTo(folder.File("second.psd"));
    EXPECT_EQ(ReadWithUtility(folder.File("second.psd")), first);
}

// Walks a new NiMH profile with Standard firmware up to the named step.
#define WALK_TO(step)                                  \
    OpenShipped();                                     \
    window->bNextClick();                              \
    window->bSkipClick();                              \
    ASSERT_TRUE(NextUntil(step)) << window->CurrentStepName()

// The override starts disabled at the worked-out value and keeps that value when ticked. An empty
// entry is refused and the page stays; a typed 11000 is saved.
TEST_F(ShippedProfileTest, TheStartUpVoltageOverrideStartsAtTheWorkedOutValue) {
    WALK_TO("Charger and Power Supply");
    auto* entry = Control<QLineEdit>("vst");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_EQ(entry->text(), "11500");  // 10 cells of 1150 mV
    Control<QCheckBox>("vst_set")->click();
    EXPECT_EQ(entry->text(), "11500");
    entry->setText("");
    window->bNextClick();
    EXPECT_EQ(window->CurrentStepName(), "Charger and Power Supply");
    EXPECT_TRUE(HasMessage("Error:", "'' is not a valid floating point value"));

    entry->setText("11000");
    SaveTo(folder.File("vst.psd"));
    EXPECT_EQ(Fields(ReadWithUtility(folder.File("vst.psd"))).minStartupVoltage, 11000);
}

// Empty, 0 and 5 are refused with one message each, so the page stays. With 2 cycles, the walk
// shows Cycle 2's pages but never Cycle 3. The cap of 40 steps ends the loop if Save Profile is
// never reached.
TEST_F(ShippedProfileTest, TheCycleCountOverrideNeverHidesTheCyclesSilently) {
    WALK_TO("Charge Cycles");
    auto* count = Control<QLineEdit>("ncyc");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "4");
    Control<QCheckBox>("ncyc_set")->click();
    for (const char* refused : {"", "0", "5"}) {
        count->setText(refused);
        window->bNextClick();
        EXPECT_EQ(window->CurrentStepName(), "Charge Cycles") << refused;
    }
    EXPECT_EQ(prompter.messages.size(), 3u);
    count->setText("2");
    std::vector<std::string> shown;
    while (window->CurrentStepName() != "Save Profile" && shown.size() < 40) {
        window->bNextClick();
        shown.push_back(window->CurrentStepName());
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Cycle 2: Charging"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "Cycle 3"), shown.end());
}

TEST_F(ShippedProfileTest, FineTuningShowsTheValuesInUse) {
    WALK_TO("Cycle 2: Charging");
    EXPECT_EQ(Control<QLineEdit>("c2_vset")->text(), "16500");  // 10 x 1.65 V
    EXPECT_EQ(Control<QLineEdit>("c2_iset")->text(), "1000");   // the pack's charging current
    EXPECT_EQ(Control<QLineEdit>("c2_vmax")->text(), "17000");
    ASSERT_TRUE(NextUntil("Cycle 2: Termination Methods"));
    // Bits 0 to 12 each have a disabled box c2_tb<bit> that matches the nickel main flags; bit 2,
    // which has no name above, must be unchecked.
    for (int bit = 0; bit <= 12; ++bit) {
        auto* box = Control<QCheckBox>("c2_tb" + std::to_string(bit));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isChecked(), (kNickelMain >> bit & 1) != 0) << "bit " << bit;
        EXPECT_FALSE(box->isEnabled());
    }
}

// The window is opened again for each chemistry while the prompter keeps its list, so the messages
// are cleared first; front() is streamed only on failure.
TEST_F(ShippedProfileTest, EveryChemistryStartsWithinItsLimits) {
    for (const Chemistry& chemistry : kChemistries) {
        prompter.messages.clear();
        WALK_TO("Battery Chemistry");
        Control<QComboBox>("chem")->setCurrentText(chemistry.name);
        window->bNextClick();
        ASSERT_EQ(window->CurrentStepName(), "Battery Pack");
        window->bNextClick();  // the starting values pass their own limits
        EXPECT_EQ(window->CurrentStepName(), "Battery Temperature") << chemistry.name;
        EXPECT_TRUE(prompter.messages.empty()) << chemistry.name << ": " << prompter.messages.front().text;
    }
}

// Typed cells survive Back and Next while the chemistry is unchanged, because presets apply only
// on a change; picking Li-ion resets cells to its preset of 3.
TEST_F(ShippedProfileTest, CellsEnteredSurviveBackAndNextOverTheChemistry) {
    WALK_TO("Battery Pack");
    Control<QLineEdit>("cells")->setText("12");
    window->bBackClick();
    ASSERT_EQ(window->CurrentStepName(), "Battery Chemistry");
    window->bNextClick();
    EXPECT_EQ(Control<QLineEdit>("cells")->text(), "12");

    window->bBackClick();
    Control<QComboBox>("chem")->setCurrentText("Li-ion");  // another chemistry: its preset wins
    window->bNextClick();
    EXPECT_EQ(Control<QLineEdit>("cells")->text(), "3");
}

// The shipped descriptions show whole at the window's starting size.
TEST_F(ShippedProfileTest, DescriptionsAreNotCut) {
    OpenShipped();
    window->bNextClick();
    window->bSkipClick();
    for (const char* step : {"Firmware", "Battery Chemistry", "Battery Pack", "Battery Temperature", "Charge Cycles",
                             "Fine-Tuning", "Cycle 1"}) {
        ASSERT_TRUE(NextUntil(step));
        // Processing events lets the layout settle before the scroll range is read; a maximum of 0
        // means the text needs no scrolling.
        QCoreApplication::processEvents();
        EXPECT_EQ(window->mDesc->verticalScrollBar()->maximum(), 0) << step;
    }
}

TEST_F(ShippedProfileTest, TheWelcomeShowsWholeAtStartUp) {
    OpenShipped();
    // The timer handler is called directly instead of waiting for the timer.
    window->tSplashTimer();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->mDesc->verticalScrollBar()->maximum(), 0);
}

// The load step has Skip enabled, and getting there raises no prompts.
TEST_F(ShippedProfileTest, ShowsTheLoadStepSecond) {
    OpenShipped();
    EXPECT_EQ(window->CurrentStepName(), "Welcome");
    window->bNextClick();
    EXPECT_EQ(window->CurrentStepName(), "Load Existing Profile");
    EXPECT_TRUE(window->bSkip->isEnabled());
    EXPECT_TRUE(prompter.messages.empty());
}

}  // namespace
}  // namespace orvik::test
