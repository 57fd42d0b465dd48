// Renders the manual's Markdown source to PDF and HTML with Qt's own text
// document, so the build needs no document tool of its own:
//   render_manual SOURCE.md OUTPUT.pdf OUTPUT.html
// Images are looked up relative to the source; wider ones are scaled down to
// the text width. The HTML refers to the images by the same relative names.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <cstdio>

namespace {

constexpr int kPdfResolution = 300;     // dots per inch of the PDF's layout
constexpr qreal kMarginMillimetres = 20;
constexpr qreal kImageWidthShare = 0.9;  // of the text width, for the widest screenshot
constexpr const char* kTitle = "Vantrel manual";

bool Fail(const QString& message) {
    std::fprintf(stderr, "render_manual: %s\n", qPrintable(message));
    return false;
}

// Loads every image the text refers to and scales the wide ones to fit the page.
bool LoadImages(QTextDocument& document, const QString& folder, qreal textWidth) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            QTextImageFormat image = format.toImageFormat();
            const QImage picture(folder + "/" + image.name());
            if (picture.isNull()) return Fail("cannot read the image " + image.name());
            document.addResource(QTextDocument::ImageResource, QUrl(image.name()), picture);
            const qreal width = std::min<qreal>(picture.width(), textWidth * kImageWidthShare);
            image.setWidth(width);
            image.setHeight(picture.height() * width / picture.width());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.fragment().position());
            cursor.setPosition(fragment.fragment().position() + fragment.fragment().length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
    return true;
}

bool Render(const QString& source, const QString& pdfPath, const QString& htmlPath) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) return Fail("cannot read " + source);
    QTextDocument document;
    document.setMarkdown(QString::fromUtf8(input.readAll()), QTextDocument::MarkdownDialectGitHub);
    document.setMetaInformation(QTextDocument::DocumentTitle, kTitle);

    QPdfWriter pdf(pdfPath);
    pdf.setResolution(kPdfResolution);
    pdf.setTitle(kTitle);
    pdf.setCreator("ixen-tools");
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres,
                                            kMarginMillimetres),
                                  QPageLayout::Millimeter));
    // Laid out at screen size, so that fonts and pictures keep their proportions.
    const qreal textWidth = pdf.pageLayout().paintRect(QPageLayout::Point).width() * 96.0 / 72.0;
    document.setTextWidth(textWidth);
    if (!LoadImages(document, QFileInfo(source).absolutePath(), textWidth)) return false;
    document.print(&pdf);

    QFile html(htmlPath);
    if (!html.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Fail("cannot write " + htmlPath);
    html.write(document.toHtml().toUtf8());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: render_manual SOURCE.md OUTPUT.pdf OUTPUT.html\n", stderr);
        return 64;
    }
    // No display is needed: the build may run without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return Render(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]))
               ? 0
               : 1;
}
