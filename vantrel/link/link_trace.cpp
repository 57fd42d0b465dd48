/*
 * Keeps a bounded two-line hex trace of every byte on the link and tells an attached view when it
 * changes. Each byte adds a six-character column to one line and six blanks to the other, so the
 * host and device lines stay aligned. Commits move the open block into the closed text, which is
 * trimmed from the front once it passes kTrimLimit. Every mutation runs through Locked, which
 * changes state under the mutex and notifies the view only after releasing it. The view then pulls
 * a diff through TakeChanges, which uses the view bookkeeping fields.
 */
#include "link_trace.h"

#include <algorithm>

namespace vantrel {
namespace {

constexpr std::size_t kColumnWidth = 6;                     // "<0xNN>" or six blanks
// Its length, 9, becomes the host label after a commit, so the leading blank line is never trimmed
// as byte columns.
constexpr const char* kNextHostLine = "\r\n\r\nHOST:";      // a blank line before every later block
constexpr const char* kDeviceLine = "IXEN:";
constexpr const char* kLineEnd = "\r\n";
constexpr std::size_t kLineEndLength = 2;
// The open block loses whole columns, so that its two lines stay aligned.
constexpr std::size_t kOpenSlice = LinkTrace::kTrimSlice / kColumnWidth * kColumnWidth;

// The high nibble and the low nibble each index the digit table, so 0xA7 becomes "<0xA7>".
void AppendByteColumn(std::string& line, uint8_t byte) {
    constexpr const char* kHexDigits = "0123456789ABCDEF";
    const char column[kColumnWidth] = {'<', '0', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0x0F], '>'};
    line.append(column, kColumnWidth);
}

}  // namespace

LinkTrace::~LinkTrace() {
    if (view_ != nullptr) view_->Attached(nullptr);
}

// The old view is detached outside the lock and only when it differs from the new one, so setting
// the same view again keeps it attached.
void LinkTrace::SetView(ITraceView* view) {
    ITraceView* old = nullptr;
    {
        std::lock_guard lock(mutex_);
        old = view_;
        view_ = view;
        // A new view starts from nothing: it takes the whole text.
        viewRemovedFront_ = 0;
        viewKept_ = 0;
        viewDirty_ = true;
    }
    if (old != nullptr && old != view) old->Attached(nullptr);
    if (view != nullptr) {
        view->Attached(this);
        view->TraceChanged(true);
    }
}

// Both the change and the read of view_ happen under the lock, while the notice is sent after it,
// so a view may call TakeChanges from inside TraceChanged.
template <typename Change>
void LinkTrace::Locked(Change change) {
    ITraceView* view = nullptr;
    Notice notice = Notice::kNone;
    {
        std::lock_guard lock(mutex_);
        notice = change();
        view = view_;
    }
    if (view != nullptr && notice != Notice::kNone) view->TraceChanged(notice == Notice::kCommitted);
}

void LinkTrace::AppendSent(uint8_t byte) {
    Locked([&] {
        AppendColumns(hostLine_, deviceLine_, byte);
        return Refresh();
    });
}

void LinkTrace::AppendReceived(uint8_t byte) {
    Locked([&] {
        AppendColumns(deviceLine_, hostLine_, byte);
        return Refresh();
    });
}

void LinkTrace::AppendColumns(std::string& byteLine, std::string& blankLine, uint8_t byte) {
    AppendByteColumn(byteLine, byte);
    blankLine.append(kColumnWidth, ' ');
    DropOldestColumns();
}

// Counts only characters past the labels. When either line passes 5000, 498 characters (83
// columns) are erased from each, just after the label.
void LinkTrace::DropOldestColumns() {
    const std::size_t hostColumns = hostLine_.size() - std::min(hostLabel_, hostLine_.size());
    const std::size_t deviceColumns = deviceLine_.size() - std::min(deviceLabel_, deviceLine_.size());
    if (std::max(hostColumns, deviceColumns) <= kOpenLineLimit) return;
    hostLine_.erase(hostLabel_, std::min(kOpenSlice, hostColumns));
    deviceLine_.erase(deviceLabel_, std::min(kOpenSlice, deviceColumns));
}

void LinkTrace::RefreshTrace() {
    // Appends already mark the block shown, so this notifies only when the block is still hidden,
    // as after a commit or a ShowStatus with unchanged lines.
    Locked([&] { return openShown_ ? Notice::kNone : Refresh(); });
}

LinkTrace::Notice LinkTrace::Refresh() {
    openShown_ = true;
    viewDirty_ = true;
    return Notice::kChanged;
}

void LinkTrace::CommitTrace(CommitMode mode) {
    Locked([&] { return Commit(mode); });
}

// The open block joins the closed text only when it was shown. Either way its lines are reset.
LinkTrace::Notice LinkTrace::Commit(CommitMode mode) {
    if (openShown_) AppendOpenBlock(committed_);
    openShown_ = false;
    if (mode == CommitMode::kStartOver) {
        committed_.clear();
        viewRemovedFront_ = 0;
        viewKept_ = 0;
        viewDirty_ = true;
    }
    deviceLine_ = kDeviceLine;
    hostLine_ = kNextHostLine;
    hostLabel_ = hostLine_.size();
    deviceLabel_ = deviceLine_.size();
    if (committed_.size() > kTrimLimit) RemoveFront(kTrimSlice);
    // Closing a block changes no text: only a trim gives the view something to show.
    return viewDirty_ ? Notice::kCommitted : Notice::kNone;
}

// Of the removed characters, only those the view still showed count as removed for it. With
// viewKept_ 9800, removing 500 gives removedFront 500 and kept 9300. With kept 200, it gives 200
// and 0.
void LinkTrace::RemoveFront(std::size_t count) {
    count = std::min(count, committed_.size());
    committed_.erase(0, count);
    const std::size_t shown = std::min(count, viewKept_);
    viewRemovedFront_ += shown;
    viewKept_ -= shown;
    viewDirty_ = true;
}

// Hiding the block first makes Commit discard it instead of appending it.
void LinkTrace::ClearTrace() {
    Locked([&] {
        openShown_ = false;
        return Commit(CommitMode::kStartOver);
    });
}

void LinkTrace::InsertAtTop(const std::string& text) {
    Locked([&] {
        committed_.insert(0, text);
        viewKept_ = 0;  // rare: the view shows the whole text again
        viewDirty_ = true;
        return Notice::kCommitted;
    });
}

void LinkTrace::ShowStatus(const std::string& firstLine, const std::string& secondLine) {
    Locked([&] {
        // An identical status already shown changes nothing and sends no notice.
        if (openShown_ && hostLine_ == firstLine && deviceLine_ == secondLine) return Notice::kNone;
        hostLine_ = firstLine;
        deviceLine_ = secondLine;
        // The labels cover the whole status, so trimming never eats into it.
        hostLabel_ = hostLine_.size();
        deviceLabel_ = deviceLine_.size();
        return Refresh();
    });
}

std::size_t LinkTrace::OpenLength() const { return hostLine_.size() + kLineEndLength + deviceLine_.size(); }

void LinkTrace::AppendOpenBlock(std::string& text) const {
    text.reserve(text.size() + OpenLength());
    text += hostLine_;
    text += kLineEnd;
    text += deviceLine_;
}

std::string LinkTrace::HostLine() const {
    std::lock_guard lock(mutex_);
    return hostLine_;
}

std::string LinkTrace::DeviceLine() const {
    std::lock_guard lock(mutex_);
    return deviceLine_;
}

std::size_t LinkTrace::PendingLength() const {
    std::lock_guard lock(mutex_);
    return openShown_ ? OpenLength() : 0;
}

std::size_t LinkTrace::CommittedLength() const {
    std::lock_guard lock(mutex_);
    return committed_.size();
}

std::string LinkTrace::Text() const {
    std::lock_guard lock(mutex_);
    std::string text = committed_;
    if (openShown_) AppendOpenBlock(text);
    return text;
}

// With 1200 closed characters and 1000 kept, from is 1000 and tail holds characters 1000 onward
// plus the open block. The open block is never counted as kept, so it is sent again with every
// change.
TraceChanges LinkTrace::TakeChanges() {
    std::lock_guard lock(mutex_);
    TraceChanges changes;
    if (!viewDirty_) return changes;
    changes.changed = true;
    changes.removedFront = viewRemovedFront_;
    changes.from = viewKept_;
    if (viewKept_ < committed_.size()) changes.tail.assign(committed_, viewKept_);
    if (openShown_) AppendOpenBlock(changes.tail);
    viewRemovedFront_ = 0;
    viewKept_ = committed_.size();
    viewDirty_ = false;
    return changes;
}

}  // namespace vantrel
