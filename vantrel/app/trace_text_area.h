#pragma once
#include <QPlainTextEdit>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <string>

#include "vantrel/link/trace_view.h"

namespace vantrel {

// The main window's trace text area: read-only, no word wrap, both scroll bars.
// As the link trace's view it takes what changed at most once per frame: a
// stream of bytes, from the window's thread or the firmware worker, costs one
// document edit and one paint per frame, and a notice that changed nothing
// paints nothing. After every edit it shows the newest block from the start of
// its lines.
//
// Threads: the notices may come from any thread and only ask the window's
// thread to catch up (one queued call at a time); the window's thread takes the
// changes from the trace. While the window's thread runs a sequence of
// transactions without serving its events, a closed transaction shows at
// once, but at most once per frame.
class TraceTextArea : public QPlainTextEdit, public ITraceView {
    Q_OBJECT
public:
    // The shortest time between two edits of the document.
    static constexpr std::chrono::milliseconds kFrame{40};

    explicit TraceTextArea(QWidget* parent = nullptr);
    ~TraceTextArea() override;

    void Attached(LinkTrace* trace) override;
    void TraceChanged(bool committed) override;

    // Window thread: shows what the trace changed, now. False when nothing had changed.
    bool CatchUp();
    // Window thread: the text the area shows, after catching up, with the trace's line ends.
    std::string Text();
    // Document edits made so far (each of them one paint at most).
    long Edits() const { return edits_; }

    // The trace's "\r\n" line ends kept at their length: the CR as a zero-width
    // character, so positions in the document are positions in the trace.
    static QString ToDocument(const std::string& text);
    static std::string FromDocument(const QString& text);

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    // Window thread: catches up now, or when the frame is over.
    Q_INVOKABLE void CatchUpWhenDue();
    bool FrameDue() const;
    // Puts the caret at the end and shows the last lines from their start.
    void ShowEnd();

    LinkTrace* trace_ = nullptr;              // window thread only
    std::atomic<bool> catchUpAsked_{false};   // a queued CatchUpWhenDue is on its way
    QTimer frameTimer_;                       // the rest of the frame, when a catch-up came early
    std::chrono::steady_clock::time_point lastEdit_{};
    long edits_ = 0;
};

}  // namespace vantrel
