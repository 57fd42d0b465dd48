#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "trace_view.h"

namespace vantrel {

// What CommitTrace does besides closing the open block.
enum class CommitMode {
    kCloseBlock,  // the closed block stays in the text; the next one goes after it
    kStartOver,   // the text has just been emptied: closed blocks count from zero again
};

// The two-line trace of every byte on the link: "HOST:" and "IXEN:" lines of one
// open block at the end of the text, closed blocks before it.
//
// The trace keeps its text and tells its view (the window's text area) that it
// changed; the view takes the changes when it is ready. Every traced byte costs
// the same, however long the open block or the text: the closed text is trimmed
// in slices near kTrimLimit, and an open block longer than that (a firmware
// stream is one block) keeps its newest part, its oldest columns going in
// slices too. So memory stays bounded whatever the stream.
//
// Threads: every operation locks the trace, so the firmware worker may trace
// while the window thread clears it or polls. The view's notices are made after
// the lock is released. SetView only while no other thread traces.
class LinkTrace {
public:
    static constexpr std::size_t kTrimLimit = 10000;
    static constexpr std::size_t kTrimSlice = 500;
    // Each line of the open block keeps at most this many characters.
    static constexpr std::size_t kOpenLineLimit = kTrimLimit / 2;

    LinkTrace() = default;
    ~LinkTrace();
    LinkTrace(const LinkTrace&) = delete;
    LinkTrace& operator=(const LinkTrace&) = delete;

    // nullptr detaches the view; the trace keeps its text either way.
    void SetView(ITraceView* view);

    void AppendSent(uint8_t byte);      // "<0xNN>" in the host line, six blanks in the other
    void AppendReceived(uint8_t byte);  // the same with the roles swapped
    void RefreshTrace();                // show the open block
    void CommitTrace(CommitMode mode = CommitMode::kCloseBlock);
    void ClearTrace();
    // Puts text in front of everything (the I/O display toggle); later blocks still land at the end.
    void InsertAtTop(const std::string& text);
    // Shows a status of another part of the program ("Writing PSD file") in place
    // of the open block's two lines; the next byte traced appends to these lines.
    void ShowStatus(const std::string& firstLine, const std::string& secondLine);

    std::string HostLine() const;
    std::string DeviceLine() const;
    std::size_t PendingLength() const;    // characters of the open block shown
    std::size_t CommittedLength() const;  // characters of closed blocks before it
    // The whole text: the closed blocks and the open block as last shown.
    std::string Text() const;

    // What changed since the view last took the changes (for the view).
    TraceChanges TakeChanges();

private:
    enum class Notice { kNone, kChanged, kCommitted };

    // Runs change with the trace locked, then tells the view what it returned.
    template <typename Change>
    void Locked(Change change);

    void AppendColumns(std::string& byteLine, std::string& blankLine, uint8_t byte);
    void DropOldestColumns();
    Notice Refresh();
    Notice Commit(CommitMode mode);
    void RemoveFront(std::size_t count);
    std::size_t OpenLength() const;
    void AppendOpenBlock(std::string& text) const;

    mutable std::mutex mutex_;
    std::string hostLine_ = "HOST:";
    std::string deviceLine_ = "IXEN:";
    // The lines' labels: the columns after them are the bytes, and only those are trimmed.
    std::size_t hostLabel_ = hostLine_.size();
    std::size_t deviceLabel_ = deviceLine_.size();
    std::string committed_;     // the closed blocks
    bool openShown_ = false;    // the open block is part of the text
    // For the view: characters taken off the front since it last took the
    // changes, the length of the text's start it still shows as it is, and
    // whether anything changed at all.
    std::size_t viewRemovedFront_ = 0;
    std::size_t viewKept_ = 0;
    bool viewDirty_ = false;
    ITraceView* view_ = nullptr;
};

}  // namespace vantrel
