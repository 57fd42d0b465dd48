// The byte layer on a serial port, against a pseudo-terminal the test drives.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

#include "tests/support/wait_until.h"
#include "pty_peer.h"
#include "vantrel/link/board_link.h"

namespace {

using linktest::PtyPeer;
using vantrel::CBoardLink;
using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change to the wall clock cannot distort the timing checks.
double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A link on COM1 mapped to the peer, with short read time-outs unless told otherwise.
void Attach(CBoardLink& link, PtyPeer& peer, bool shortTimeouts = true) {
    // Maps COM1 to the pseudo-terminal. The 20 ms per-byte and constant time-outs keep reads of
    // silence fast; Open returns 1 on success.
    link.SetComDevice(1, peer.Path());
    link.settings.PortSelection = 1;
    if (shortTimeouts) {
        link.readTimeouts.perByteMs = 20;
        link.readTimeouts.constantMs = 20;
    }
    ASSERT_EQ(link.Open(1, 9600), 1) << link.LastOpenError().Reason();
}

void WaitForQueue(CBoardLink& link, uint32_t count) {
    // Waits for the peer's bytes to reach the input queue, because delivery through the
    // pseudo-terminal is not immediate.
    ixen_testing::WaitUntil([&] { return link.BytesAvailable() >= count; });
}

// Sleeps one millisecond per traced change, which makes every traced byte slow the reader down.
class SlowTraceView : public vantrel::ITraceView {
public:
    void Attached(vantrel::LinkTrace* /*trace*/) override {}
    void TraceChanged(bool /*committed*/) override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

TEST(SerialLink, ComPortsDefaultToTtySDevicesAndCanBeMapped) {
    CBoardLink link;
    // By default COM n maps to /dev/ttyS(n-1); remapping one port leaves the others untouched.
    EXPECT_EQ(link.ComDevice(1), "/dev/ttyS0");
    EXPECT_EQ(link.ComDevice(8), "/dev/ttyS7");
    link.SetComDevice(1, "/dev/ttyUSB0");
    EXPECT_EQ(link.ComDevice(1), "/dev/ttyUSB0");
    EXPECT_EQ(link.ComDevice(2), "/dev/ttyS1");
}

TEST(SerialLink, OpeningAMissingOrNonTerminalDeviceFails) {
    struct Case {
        const char* device;
        int error;
    };
    // A missing path fails with ENOENT. /dev/null exists but is not a terminal, so it fails with
    // ENOTTY.
    for (const Case& c : {Case{"/dev/no-such-serial-port", ENOENT}, Case{"/dev/null", ENOTTY}}) {
        CBoardLink link;
        link.SetComDevice(3, c.device);
        EXPECT_EQ(link.Open(3, 9600), 0) << c.device;
        EXPECT_EQ(link.IsOpen(), 0) << c.device;
        EXPECT_EQ(link.LastOpenError().code, c.error) << c.device;
        // Closing a link that never opened still returns 0.
        EXPECT_EQ(link.Close(), 0) << c.device;
    }
}

TEST(SerialLink, ThePortIsExclusive) {
    PtyPeer peer;
    CBoardLink first;
    CBoardLink second;
    Attach(first, peer);
    second.SetComDevice(1, peer.Path());
    EXPECT_EQ(second.Open(1, 9600), 0);
    // While the first link holds the device, a second open fails with EBUSY.
    EXPECT_EQ(second.LastOpenError().code, EBUSY);
    EXPECT_EQ(second.IsOpen(), 0);

    first.Close();
    EXPECT_EQ(first.IsOpen(), 0);
    // Once the first link releases the device, the second link can open it.
    EXPECT_EQ(second.Open(1, 9600), 1);
}

TEST(SerialLink, OpeningTheSamePortAgainFailsAndReleasesIt) {
    PtyPeer peer;
    CBoardLink link;
    Attach(link, peer);
    // Opening a link that is already open fails with EBUSY and closes the link rather than leaving
    // it half-held.
    EXPECT_EQ(link.Open(1, 9600), 0);
    EXPECT_EQ(link.LastOpenError().code, EBUSY);
    EXPECT_EQ(link.IsOpen(), 0);
    // Nothing was left holding the device.
    EXPECT_EQ(link.Open(1, 9600), 1);
}

TEST(SerialLink, OpenSets9600Baud8BitsNoParityRawAndKeepsStopBitsAndHandshake) {
    PtyPeer peer;
    termios tio{};
    ASSERT_EQ(tcgetattr(peer.SlaveFd(), &tio), 0);
    // The slave side is first set to a deliberately different line setup: 7 bits, parity, two stop
    // bits, RTS/CTS, XON/XOFF, canonical mode with echo, and 2400 baud. This shows what Open
    // overrides and what it keeps.
    tio.c_cflag = (tio.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7 | PARENB | CSTOPB | CRTSCTS;
    tio.c_iflag |= IXON | IXOFF | ICRNL;
    tio.c_lflag |= ICANON | ECHO | ISIG;
    cfsetispeed(&tio, B2400);
    cfsetospeed(&tio, B2400);
    ASSERT_EQ(tcsetattr(peer.SlaveFd(), TCSANOW, &tio), 0);

    CBoardLink link;
    Attach(link, peer);
    const vantrel::SerialLineSettings line = link.Serial().LineSettings();
    EXPECT_EQ(line.baud, 9600);
    EXPECT_EQ(line.dataBits, 8);
    EXPECT_FALSE(line.parity);
    EXPECT_FALSE(line.softwareFlow);
    EXPECT_TRUE(line.raw);
    // Stop bits and hardware flow control are left as Open found them; the rest is forced.
    EXPECT_EQ(line.stopBits, 2);
    EXPECT_TRUE(line.hardwareFlow);
}

// A USB adapter holds received bytes for its latency timer unless its driver is
// asked for low latency; a driver that has no such setting, or refuses it, must
// not keep the port from opening.
TEST(SerialLink, OpenAsksTheDriverForLowLatencyAndGoesOnWhenRefused) {
    constexpr int kLowLatency = static_cast<int>(ASYNC_LOW_LATENCY);
    // Unrelated flags that must survive the change untouched.
    constexpr int kOtherFlags = static_cast<int>(ASYNC_SKIP_TEST | ASYNC_SPD_HI);
    struct Case {
        const char* driver;
        bool hasSerialInfo;
        int flags;
        bool refusesChange;
        bool changeExpected;
    };
    const Case cases[] = {
        {"USB adapter", true, kOtherFlags, false, true},
        {"USB adapter already at low latency", true, kOtherFlags | kLowLatency, false, false},
        {"driver that refuses the change", true, kOtherFlags, true, true},
        {"pseudo-terminal without serial_struct", false, 0, false, false},
    };
    for (const Case& c : cases) {
        PtyPeer peer;
        vantrel::SerialPort port;
        int changes = 0;
        serial_struct asked{};
        // Replaces the serial ioctl. TIOCGSERIAL reports the case's flags, TIOCSSERIAL is counted
        // and recorded, and every other request fails with EINVAL.
        port.SetSerialInfoRequest([&](int, unsigned long request, void* info) {
            auto* serial = static_cast<serial_struct*>(info);
            if (request == TIOCGSERIAL && c.hasSerialInfo) {
                *serial = serial_struct{};
                serial->flags = c.flags;
                serial->xmit_fifo_size = 64;
                return 0;
            }
            if (request == TIOCSSERIAL) {
                ++changes;
                asked = *serial;
                if (!c.refusesChange) return 0;
            }
            errno = EINVAL;
            return -1;
        });
        // The port must open in all four cases, including a refused change and a device with no
        // serial_struct.
        EXPECT_FALSE(port.Open(peer.Path(), 9600).Failed()) << c.driver;
        EXPECT_TRUE(port.IsOpen()) << c.driver;
        EXPECT_EQ(changes, c.changeExpected ? 1 : 0) << c.driver;
        if (c.changeExpected) {
            // The request keeps the flags that were read and adds only low latency.
            EXPECT_EQ(asked.flags, c.flags | kLowLatency) << c.driver;
            EXPECT_EQ(asked.xmit_fifo_size, 64) << c.driver << ": the rest is written back as read";
        }
    }
}

TEST(SerialLink, EveryByteValuePassesUntranslatedBothWays) {
    PtyPeer peer;
    // The peer echoes each byte, so every value makes the round trip through both directions.
    peer.Respond([](uint8_t byte) { return std::vector<uint8_t>{byte}; });
    CBoardLink link;
    Attach(link, peer);
    link.settings.TraceEnabled = 0;
    std::vector<uint8_t> sent;
    std::vector<uint8_t> echoed;
    for (int value = 0; value < 256; ++value) {
        sent.push_back(static_cast<uint8_t>(value));
        EXPECT_EQ(link.WriteByte(static_cast<uint8_t>(value)), 1u);
        // bytesTransferred counts the single byte of the latest write.
        EXPECT_EQ(link.bytesTransferred, 1u);
        echoed.push_back(link.ReadByte());
    }
    EXPECT_EQ(echoed, sent);  // XON 0x11, XOFF 0x13, CR, LF, ^C included
    EXPECT_EQ(peer.Received(), sent);
}

TEST(SerialLink, ASilentPortReadsAs01AfterAbout200Ms) {
    PtyPeer peer;
    CBoardLink link;
    // Keeps the default time-outs, which the test expects to give up after about 200 ms.
    Attach(link, peer, /*shortTimeouts=*/false);
    const auto start = Clock::now();
    EXPECT_EQ(link.ReadByte(), 0x01);
    const double elapsed = MsSince(start);
    EXPECT_GE(elapsed, 195.0);
    EXPECT_LT(elapsed, 2000.0);
    // A timed-out read transfers nothing, yet traces the 0x01 it returns.
    EXPECT_EQ(link.bytesTransferred, 0u);
    EXPECT_EQ(link.trace.DeviceLine(), "IXEN:<0x01>");
}

TEST(SerialLink, AVanishedDeviceFailsReadsWithoutSpinning) {
    PtyPeer peer;
    CBoardLink link;
    Attach(link, peer);
    peer.HangUp();
    const auto start = Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(link.ReadByte(), 0x01);
    // Each of the three reads still waits out its 20 + 20 ms time-out rather than returning at
    // once.
    EXPECT_GE(MsSince(start), 3 * 40.0 - 5);
    EXPECT_TRUE(link.DeviceLost());
    EXPECT_EQ(link.WriteByte(0xF0), 0u);
    // Once the device is lost, writes send nothing and Synchronise fails.
    EXPECT_FALSE(link.Synchronise());
}

TEST(SerialLink, BytesAvailableCountsTheInputQueue) {
    PtyPeer peer;
    CBoardLink link;
    Attach(link, peer);
    EXPECT_EQ(link.BytesAvailable(), 0u);
    peer.Send({0x01, 0x02, 0x03});
    WaitForQueue(link, 3);
    EXPECT_EQ(link.BytesAvailable(), 3u);
    link.ReadByte();
    EXPECT_EQ(link.BytesAvailable(), 2u);
}

TEST(SerialLink, DrainInputReadsStaleBytesAndTracesThem) {
    PtyPeer peer;
    CBoardLink link;
    Attach(link, peer);
    peer.Send({0x2A, 0x2B, 0x2C});
    WaitForQueue(link, 3);
    // Returns 0 when the queue is emptied, and the discarded bytes appear on the device line.
    EXPECT_EQ(link.DrainInput(), 0);
    EXPECT_EQ(link.BytesAvailable(), 0u);
    EXPECT_EQ(link.trace.DeviceLine(), "IXEN:<0x2A><0x2B><0x2C>");
}

TEST(SerialLink, DrainInputGivesUpOnABoardThatNeverStops) {
    PtyPeer peer;
    peer.Babble(0x55);
    CBoardLink link;
    Attach(link, peer);
    // A text area that takes a millisecond per update keeps the reader slower than
    // the talker, as tracing does at 9600 baud, so the queue never runs dry.
    SlowTraceView view;
    link.trace.SetView(&view);
    // The default drain limit is 3 seconds; it is lowered here to keep the test short.
    EXPECT_EQ(link.drainTimeLimit.load(), 3);
    link.drainTimeLimit = 1;  // whole seconds: ends within one second
    WaitForQueue(link, 1);
    // Returns 1 when the time limit ends the drain while bytes are still queued.
    EXPECT_EQ(link.DrainInput(), 1);
    EXPECT_GT(link.BytesAvailable(), 0u);
    // Detaches the view, which is destroyed before the link, so the trace keeps no pointer to it.
    link.trace.SetView(nullptr);
}

TEST(SerialLink, ABoardThatNeverStopsCannotHoldATransaction) {
    PtyPeer peer;
    peer.Babble(0xF0);
    CBoardLink link;
    Attach(link, peer);
    SlowTraceView view;
    link.trace.SetView(&view);
    link.drainTimeLimit = 1;
    // Protocol 2 reads without clocking bytes, so the unclocked answer is just whatever arrives.
    link.settings.LinkProtocol = 2;
    WaitForQueue(link, 1);
    int32_t word[4] = {};
    // Stale input is discarded for at most the drain limit, and the unclocked
    // answer stops growing at a bound; the bytes read are all 0xF0.
    EXPECT_EQ(link.Transact(0x13, 0x14, word), vantrel::kTransactOk);
    // Both data bytes are the babbled 0xF0.
    EXPECT_EQ(word[0], 0xF0F0);
    link.trace.SetView(nullptr);
}

TEST(SerialLink, DrainInputAndBootloaderExchangeWorkOnCom5ToCom8Too) {
    // A COM number is whatever device the user mapped to it.
    PtyPeer peer;
    CBoardLink link;
    link.SetComDevice(8, peer.Path());
    link.settings.PortSelection = 8;
    ASSERT_EQ(link.Open(8, 9600), 1);
    peer.Send({0x10, 0x11});
    WaitForQueue(link, 2);
    EXPECT_EQ(link.DrainInput(), 0);
    EXPECT_EQ(link.BytesAvailable(), 0u);
    peer.Send({'*'});  // the bootloader's answer to a record start
    WaitForQueue(link, 1);
    // Returns 0 after the '*' reply, and the peer receives only the ':'.
    EXPECT_EQ(link.BootloaderExchange(':', 0), 0);
    EXPECT_EQ(peer.Drain(20), std::vector<uint8_t>{':'});
}

TEST(SerialLink, NoPortSendsAndReceivesNothingButTraces) {
    CBoardLink link;
    // Port 9 selects no port at all.
    link.settings.PortSelection = 9;
    EXPECT_EQ(link.WriteByte(0x12), 0u);
    EXPECT_EQ(link.ReadByte(), 0x01);
    // With no port, one byte is always reported as available.
    EXPECT_EQ(link.BytesAvailable(), 1u);
    EXPECT_EQ(link.DrainInput(), 0);
    EXPECT_EQ(link.trace.HostLine(), "HOST:<0x12>      ");
    EXPECT_EQ(link.trace.DeviceLine(), "IXEN:      <0x01>");
    // A transaction without a port fails at the handshake, before the null array is ever used.
    EXPECT_EQ(link.Transact(0x12, 0xA0, nullptr), vantrel::kTransactNotSynchronised);
}

}  // namespace
