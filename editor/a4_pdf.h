#pragma once
// The editor's printed pages: an A4 PDF, portrait, the program named as
// its creator.

#include <QMarginsF>
#include <QPageLayout>
#include <QPdfWriter>
#include <QString>

namespace zd {

// Sets up a writer for A4 pages at `resolution` dots per inch with these
// margins (millimetres) and this document title.
inline void setUpA4(QPdfWriter &writer, int resolution, const QMarginsF &margins, const QString &title)
{
    writer.setResolution(resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Zdaniomat"));
}

}  // namespace zd
