#include "design_palette.h"

#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace zd {

QPalette designPalette()
{
    // The Fusion style's standard palette is Qt's light palette, the one a
    // desktop without a theme of its own gives.
    static const QPalette palette = [] {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        return fusion ? fusion->standardPalette() : QPalette(Qt::black, QColor(0xEF, 0xEF, 0xEF));
    }();
    return palette;
}

}  // namespace zd
