#pragma once
#include <cstddef>
#include <string>

namespace vantrel {

class LinkTrace;

// What a text area needs to catch up with the trace: drop removedFront
// characters at the front, then replace everything from position from (in the
// text after the removal) to the end with tail.
struct TraceChanges {
    bool changed = false;  // false: the area already shows the trace; nothing to do
    std::size_t removedFront = 0;
    std::size_t from = 0;
    std::string tail;
};

// The text area that shows a link trace. The trace keeps the text itself and
// only tells the area that it changed; the area takes the changes
// (LinkTrace::TakeChanges) when it is ready to show them, so a stream of bytes
// costs the area one edit per frame, whatever their number.
//
// Threads: the notices come from whichever thread traces, never with the trace
// locked, so the area may take the changes from inside a notice on its own
// thread. A notice must not wait for another thread.
class ITraceView {
public:
    virtual ~ITraceView() = default;
    // The trace this area shows from now on, or nullptr when it is detached.
    virtual void Attached(LinkTrace* trace) = 0;
    // The text changed; committed when a transaction's block was closed, which is
    // when an area that is not served meanwhile should show what it has.
    virtual void TraceChanged(bool committed) = 0;
};

}  // namespace vantrel
