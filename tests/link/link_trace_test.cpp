/*
 * Tests LinkTrace, which renders each sent byte as a six-character label on the HOST line and six
 * blanks on the IXEN line, and each received byte the other way round, so the two lines stay
 * column-aligned. StringArea stands in for the window's text area. The trace calls TraceChanged on
 * it, and CatchUp later pulls one accumulated edit with TakeChanges and applies it to its own
 * string. That lets each test compare the area's copy with Text(). Tests attach the view with
 * SetView before appending or committing. Commit, trim, clear, status and top-insertion behaviour
 * are all checked through that same edit path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "vantrel/link/link_trace.h"

namespace {

using vantrel::ITraceView;
using vantrel::LinkTrace;
using vantrel::TraceChanges;

// A text area in a string: counts the trace's notices and catches up when told,
// as the window's area does once per frame.
class StringArea : public ITraceView {
public:
    // Keeps the trace so CatchUp can pull from it; CatchUp dereferences trace, so it needs a view
    // attached first.
    void Attached(LinkTrace* attached) override { trace = attached; }
    // Counts notices without touching the text, which lets tests tell a notice apart from an
    // actual edit.
    void TraceChanged(bool committed) override {
        ++notices;
        if (committed) ++commitNotices;
    }
    // Applies an edit in two steps: first drop removedFront characters of trimmed old text, then
    // replace everything from `from` onward with tail. For example, with text "ABCDEF",
    // removedFront 2 and from 3, the text becomes "CDE" plus the tail. The std::min calls keep an
    // out-of-range offset from throwing.
    TraceChanges CatchUp() {
        TraceChanges changes = trace->TakeChanges();
        if (changes.changed) {
            ++edits;
            text.erase(0, std::min(changes.removedFront, text.size()));
            text.replace(std::min(changes.from, text.size()), std::string::npos, changes.tail);
        }
        return changes;
    }

    LinkTrace* trace = nullptr;
    std::string text;
    int notices = 0;
    int commitNotices = 0;
    int edits = 0;
};

// The golden read of command 0xA0 with its CRC-8 answer.
void TraceGoldenRead(LinkTrace& trace) {
    // Address 0x13 is answered with 0x00 and command 0xA0 with 0x34. The clocks 0x02 and 0x03 then
    // fetch 0x12 and 0xC6. The closing 0xFF gets no answer, so the host line ends with its label
    // and no trailing blanks.
    for (uint8_t sent : {uint8_t{0x13}, uint8_t{0xA0}}) {
        trace.AppendSent(sent);
        trace.AppendReceived(sent == 0x13 ? 0x00 : 0x34);
    }
    trace.AppendSent(0x02);
    trace.AppendReceived(0x12);
    trace.AppendSent(0x03);
    trace.AppendReceived(0xC6);
    trace.AppendSent(0xFF);
}

TEST(LinkTrace, StartsWithTheTwoBareLines) {
    LinkTrace trace;
    EXPECT_EQ(trace.HostLine(), "HOST:");
    EXPECT_EQ(trace.DeviceLine(), "IXEN:");
    // An open block with no bytes contributes nothing to Text(), even though both lines already
    // carry their labels.
    EXPECT_EQ(trace.PendingLength(), 0u);
    EXPECT_EQ(trace.CommittedLength(), 0u);
    EXPECT_EQ(trace.Text(), "");
}

TEST(LinkTrace, EachByteTakesSixColumnsInBothLines) {
    LinkTrace trace;
    TraceGoldenRead(trace);
    // Each sent byte gives "<0xNN>" on HOST and six blanks on IXEN; each received byte does the
    // reverse.
    EXPECT_EQ(trace.HostLine(), "HOST:<0x13>      <0xA0>      <0x02>      <0x03>      <0xFF>");
    EXPECT_EQ(trace.DeviceLine(), "IXEN:      <0x00>      <0x34>      <0x12>      <0xC6>      ");
    EXPECT_EQ(trace.Text(), trace.HostLine() + "\r\n" + trace.DeviceLine());
    // With nothing committed yet, the whole text is pending.
    EXPECT_EQ(trace.PendingLength(), trace.Text().size());
}

TEST(LinkTrace, CommitClosesTheBlockAndTheNextStartsWithABlankLine) {
    StringArea area;
    LinkTrace trace;
    trace.SetView(&area);
    trace.AppendSent(0xF0);
    trace.AppendReceived(0xF0);
    trace.CommitTrace();
    area.CatchUp();
    EXPECT_EQ(trace.CommittedLength(), area.text.size());
    EXPECT_EQ(trace.PendingLength(), 0u);
    // The next block's separator is already in place, yet PendingLength stays 0 until a byte
    // arrives.
    EXPECT_EQ(trace.HostLine(), "\r\n\r\nHOST:");
    EXPECT_EQ(trace.DeviceLine(), "IXEN:");
    TraceGoldenRead(trace);
    area.CatchUp();
    EXPECT_EQ(area.text,
              "HOST:<0xF0>      \r\nIXEN:      <0xF0>"
              "\r\n\r\nHOST:<0x13>      <0xA0>      <0x02>      <0x03>      <0xFF>"
              "\r\nIXEN:      <0x00>      <0x34>      <0x12>      <0xC6>      ");
    // The first block has no leading blank lines; every later block starts with "\r\n\r\n".
    EXPECT_EQ(area.text, trace.Text());
}

// However many bytes came since the area last caught up, it gets one edit: the
// open block, behind the closed text it already shows.
TEST(LinkTrace, TheAreaCatchesUpWithTheOpenBlockOnly) {
    StringArea area;
    LinkTrace trace;
    trace.SetView(&area);
    for (int block = 0; block < 20; ++block) {
        TraceGoldenRead(trace);
        trace.CommitTrace();
    }
    area.CatchUp();
    const std::string closed = area.text;
    // Fifty appends with no CatchUp in between must still reach the area as a single edit.
    for (int i = 0; i < 50; ++i) trace.AppendSent(0x12);
    const int edits = area.edits;
    const TraceChanges changes = area.CatchUp();
    EXPECT_EQ(area.edits, edits + 1);
    EXPECT_EQ(changes.removedFront, 0u);
    // The edit starts exactly where the closed text ends, so nothing already shown is rewritten.
    EXPECT_EQ(changes.from, closed.size());
    EXPECT_EQ(changes.tail, trace.HostLine() + "\r\n" + trace.DeviceLine());
    EXPECT_EQ(area.text, trace.Text());
}

// A commit of a block that shows nothing, a refresh of what is shown and a
// status shown twice change no text: the area hears nothing and edits nothing.
TEST(LinkTrace, WhatChangesNothingTellsTheAreaNothing) {
    StringArea area;
    LinkTrace trace;
    trace.SetView(&area);
    trace.AppendSent(0x12);
    trace.CommitTrace();
    area.CatchUp();
    // Runs one action and requires that it raises no notice and that the next CatchUp reports no
    // change.
    const auto expectQuiet = [&](const char* name, auto act) {
        const int notices = area.notices;
        act();
        EXPECT_EQ(area.notices, notices) << name;
        EXPECT_FALSE(area.CatchUp().changed) << name;
    };
    expectQuiet("commit of a block nothing was traced into", [&] { trace.CommitTrace(); });
    // The status is shown and caught up first, so that the refresh and the repeated status below
    // are measured against a block that is already displayed.
    trace.ShowStatus("a.psd", "Writing PSD file");
    area.CatchUp();
    expectQuiet("refresh of a shown block", [&] { trace.RefreshTrace(); });
    expectQuiet("the same status again", [&] { trace.ShowStatus("a.psd", "Writing PSD file"); });
    EXPECT_EQ(area.text, trace.Text());

    // A transaction that did change the text says so as it closes.
    trace.AppendSent(0x13);
    const int commits = area.commitNotices;
    // Only a commit that closes a changed block raises a notice with committed set.
    trace.CommitTrace();
    EXPECT_EQ(area.commitNotices, commits + 1);
}

TEST(LinkTrace, TrimsTheOldestTextInSlicesOf500AndKeepsReplacingInPlace) {
    StringArea area;
    LinkTrace trace;
    trace.SetView(&area);
    std::size_t trims = 0;
    for (int block = 0; block < 200; ++block) {
        TraceGoldenRead(trace);
        area.CatchUp();
        // Measured after catching up with the open block, so committing it leaves the size
        // unchanged unless a trim happened.
        const std::size_t before = area.text.size();
        trace.CommitTrace();
        area.CatchUp();
        // A shrink can only come from trimming, and each trim must remove exactly one slice.
        if (area.text.size() < before) {
            EXPECT_EQ(before - area.text.size(), LinkTrace::kTrimSlice);
            ++trims;
        }
        EXPECT_LE(trace.CommittedLength(), LinkTrace::kTrimLimit);
        // The area stays in step with the closed text even across trims.
        EXPECT_EQ(trace.CommittedLength(), area.text.size());
    }
    EXPECT_GT(trims, 0u);

    // The open block after trimming still lands exactly behind the closed text.
    const std::string closed = area.text;
    TraceGoldenRead(trace);
    TraceGoldenRead(trace);
    area.CatchUp();
    EXPECT_EQ(area.text, closed + trace.HostLine() + "\r\n" + trace.DeviceLine());
}

// A firmware stream is one block. Its lines keep their labels and their newest
// columns, aligned, and the whole text stays bounded however long it runs.
TEST(LinkTrace, AnEndlessOpenBlockKeepsItsNewestColumns) {
    StringArea area;
    LinkTrace trace;
    trace.SetView(&area);
    TraceGoldenRead(trace);
    trace.CommitTrace();
    const std::string closed = trace.Text();
    // A hundred thousand bytes each way, with a CatchUp only every 997 iterations, so many columns
    // pile up between edits.
    for (int i = 0; i < 100000; ++i) {
        trace.AppendSent(static_cast<uint8_t>(i));
        trace.AppendReceived(static_cast<uint8_t>(i + 1));
        if (i % 997 == 0) area.CatchUp();
    }
    area.CatchUp();
    const std::string host = trace.HostLine();
    const std::string device = trace.DeviceLine();
    EXPECT_EQ(host.rfind("\r\n\r\nHOST:", 0), 0u);
    EXPECT_EQ(device.rfind("IXEN:", 0), 0u);
    // The open line is cut down to at most kOpenLineLimit columns after its label, but never by
    // more than one slice below that limit.
    EXPECT_LE(host.size(), std::string("\r\n\r\nHOST:").size() + LinkTrace::kOpenLineLimit);
    EXPECT_GT(host.size(), LinkTrace::kOpenLineLimit - LinkTrace::kTrimSlice);
    // Both lines keep the same number of columns, so labels stay aligned after cutting.
    EXPECT_EQ(host.size() - std::string("\r\n\r\nHOST:").size(), device.size() - std::string("IXEN:").size());
    // The newest bytes: 99999 = 0x1869F sent, then 0xA0 received under six blanks.
    EXPECT_EQ(host.substr(host.size() - 12), "<0x9F>      ");
    EXPECT_EQ(device.substr(device.size() - 12), "      <0xA0>");
    EXPECT_EQ(area.text, closed + host + "\r\n" + device);
    // Allows the closed block plus a little slack beyond kTrimLimit.
    EXPECT_LE(trace.Text().size(), LinkTrace::kTrimLimit + closed.size() + 20);
}

TEST(LinkTrace, ClearEmptiesTheAreaAndStartsOver) {
    StringArea area;
    LinkTrace trace;
    trace.SetView(&area);
    TraceGoldenRead(trace);
    trace.CommitTrace();
    area.CatchUp();
    trace.ClearTrace();
    area.CatchUp();
    // Clearing sends the area an edit that empties it.
    EXPECT_EQ(area.text, "");
    EXPECT_EQ(trace.CommittedLength(), 0u);
    EXPECT_EQ(trace.PendingLength(), 0u);
    trace.AppendSent(0xF0);
    area.CatchUp();
    // Even after a clear, the next block begins with the blank-line separator.
    EXPECT_EQ(area.text, "\r\n\r\nHOST:<0xF0>\r\nIXEN:      ");
}

TEST(LinkTrace, TextInsertedAtTheTopKeepsLaterBlocksAtTheEnd) {
    LinkTrace trace;
    TraceGoldenRead(trace);
    trace.CommitTrace();
    trace.InsertAtTop("I/O Display ON");
    trace.InsertAtTop("I/O Display OFF");
    const std::string before = trace.Text();
    // Each insertion goes in front of everything, including earlier insertions, with no separator
    // between them.
    EXPECT_EQ(before.rfind("I/O Display OFFI/O Display ONHOST:<0x13>", 0), 0u);
    trace.AppendSent(0x12);
    // New blocks still append at the end, after the inserted text.
    EXPECT_EQ(trace.Text(), before + "\r\n\r\nHOST:<0x12>\r\nIXEN:      ");
}

TEST(LinkTrace, AStatusTakesThePlaceOfTheOpenBlock) {
    LinkTrace trace;
    trace.AppendSent(0xF0);
    trace.CommitTrace();
    const std::string closed = trace.Text();
    trace.ShowStatus("/tmp/profile.psd", "Writing PSD file");
    // Showing the same status a second time leaves a single copy of it.
    trace.ShowStatus("/tmp/profile.psd", "Writing PSD file");
    // The status takes the open block's place, with the path and the message on two lines.
    EXPECT_EQ(trace.Text(), closed + "/tmp/profile.psd\r\nWriting PSD file");
    trace.CommitTrace();
    trace.AppendSent(0x12);
    // Committing closes the status block, so the next byte opens a fresh block after it.
    EXPECT_EQ(trace.Text(), closed + "/tmp/profile.psd\r\nWriting PSD file\r\n\r\nHOST:<0x12>\r\nIXEN:      ");
}

}  // namespace
