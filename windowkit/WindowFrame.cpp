#include "WindowFrame.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace quorvel {

namespace {

constexpr int kUsualTitleBar = 37;
constexpr int kUsualBorder = 2;

} // namespace

QMargins WindowFrameMargins(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    if (!frame.isNull())
        return frame;
    const int titleBar = std::max(kUsualTitleBar, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    return QMargins(kUsualBorder, titleBar, kUsualBorder, kUsualBorder);
}

} // namespace quorvel
