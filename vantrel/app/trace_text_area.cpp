#include "trace_text_area.h"

#include <QFontDatabase>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>
#include <QThread>

#include <algorithm>

#include "vantrel/link/link_trace.h"

namespace vantrel {
namespace {

constexpr char16_t kCarriageReturnStandIn = u'\u200B';

// Clamps a trace position to a text of size characters.
int Clamped(std::size_t position, int size) {
    return static_cast<int>(std::min(position, static_cast<std::size_t>(size)));
}

}  // namespace

TraceTextArea::TraceTextArea(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::StyledPanel);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Selecting and copying stays possible; typing does not.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { CatchUp(); });
}

TraceTextArea::~TraceTextArea() {
    if (trace_ != nullptr) trace_->SetView(nullptr);
}

QString TraceTextArea::ToDocument(const std::string& text) {
    QString out = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    out.replace(QChar('\r'), QChar(kCarriageReturnStandIn));
    return out;
}

std::string TraceTextArea::FromDocument(const QString& text) {
    QString out = text;
    out.replace(QChar(kCarriageReturnStandIn), QChar('\r'));
    out.replace(QChar::ParagraphSeparator, QChar('\n'));
    return out.toLatin1().toStdString();
}

void TraceTextArea::Attached(LinkTrace* trace) { trace_ = trace; }

void TraceTextArea::TraceChanged(bool committed) {
    // A sequence on the window's thread serves no events until it ends: a
    // closed transaction shows at once when the frame is over.
    if (committed && QThread::currentThread() == thread() && FrameDue()) {
        CatchUp();
        if (isVisible()) viewport()->repaint();
        return;
    }
    if (catchUpAsked_.exchange(true)) return;
    // Queued, so it returns at once. By name, so that the call's event is Qt's
    // own from creation to end.
    QMetaObject::invokeMethod(this, "CatchUpWhenDue", Qt::QueuedConnection);
}

bool TraceTextArea::FrameDue() const { return std::chrono::steady_clock::now() - lastEdit_ >= kFrame; }

void TraceTextArea::CatchUpWhenDue() {
    if (FrameDue()) {
        CatchUp();
        return;
    }
    if (frameTimer_.isActive()) return;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(lastEdit_ + kFrame - std::chrono::steady_clock::now());
    frameTimer_.start(std::max(wait, std::chrono::milliseconds(0)));
}

bool TraceTextArea::CatchUp() {
    // Cleared first: a change made while this one is taken asks again.
    catchUpAsked_ = false;
    frameTimer_.stop();
    if (trace_ == nullptr) return false;
    const TraceChanges changes = trace_->TakeChanges();
    if (!changes.changed) return false;
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    if (changes.removedFront > 0) {
        cursor.setPosition(Clamped(changes.removedFront, doc->characterCount() - 1), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    const int size = doc->characterCount() - 1;  // without the final paragraph separator
    cursor.setPosition(Clamped(changes.from, size));
    cursor.setPosition(size, QTextCursor::KeepAnchor);
    cursor.insertText(ToDocument(changes.tail));
    cursor.endEditBlock();
    ShowEnd();
    lastEdit_ = std::chrono::steady_clock::now();
    ++edits_;
    return true;
}

std::string TraceTextArea::Text() {
    CatchUp();
    return FromDocument(toPlainText());
}

void TraceTextArea::ShowEnd() {
    QTextCursor caret(document());
    caret.movePosition(QTextCursor::End);
    setTextCursor(caret);
    // The open block is the end of the text: there the last line is wholly in
    // view, whatever the font and height leave of the line above it.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    // Lines from their start, where "HOST:" and "IXEN:" say what they are: the
    // caret at the end of a long block would leave only its last bytes in view.
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

QMimeData* TraceTextArea::createMimeDataFromSelection() const {
    auto* mime = new QMimeData;
    QString text = textCursor().selectedText();
    text.remove(QChar(kCarriageReturnStandIn));
    text.replace(QChar::ParagraphSeparator, QChar('\n'));
    mime->setText(text);
    return mime;
}

}  // namespace vantrel
