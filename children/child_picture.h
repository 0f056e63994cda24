#pragma once
// The picture a child is recognised by, for a child who cannot read yet:
// a colour ("#rrggbb") or one of the drawings that come with the program,
// drawn here so that it stays sharp at any size.

#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace zd {

struct ChildDrawing
{
    QString name;   // as stored with the child: "slonce"
    QString label;  // for a person: "słońce"
};

// The bundled drawings, in the order the editor offers them.
const QList<ChildDrawing> &childDrawings();
// Paints the picture into `box` (a square is best): a coloured disc, or the
// drawing on a light disc. A picture that is neither a colour nor a known
// drawing is painted as a grey disc.
void paintChildPicture(QPainter &painter, const QRectF &box, const QString &picture);
// The picture as a square pixmap of `side` logical pixels.
QPixmap childPicturePixmap(const QString &picture, int side, qreal devicePixelRatio = 1.0);

} // namespace zd
