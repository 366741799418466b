#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

namespace quorvel {

// A frame two pixels wide drawn over a window around the control that has the keyboard focus.
// It stands above every look a control may have (the skin's or the plain one), so where the
// focus is can be seen without telling colours apart. Mouse events pass through it.
class FocusFrame final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 2;

    explicit FocusFrame(QWidget& window);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);
    void place();

    QWidget& mWindow;
    QPointer<QWidget> mTarget;
    std::vector<QPointer<QWidget>> mWatched; // the control and its holders up to the window
    QRect mFrame; // the frame's outer edge in the window's coordinates; empty without a focused control
};

} // namespace quorvel
