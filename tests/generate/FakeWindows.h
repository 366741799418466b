#pragma once

#include "generate/WindowPorts.h"

#include <QStringList>

namespace quorvel::test {

struct FakeMainWindow final : MainWindowPort {
    void setPointer(Pointer p) override
    {
        pointer = p;
        events.append(QStringLiteral("pointer %1").arg(int(p)));
    }
    void hideWindow() override
    {
        visible = false;
        events.append(QStringLiteral("hide"));
    }
    void showWindow() override
    {
        visible = true;
        events.append(QStringLiteral("show"));
    }
    Pointer pointer = Pointer::Default;
    bool visible = true;
    QStringList events;
};

struct FakePreview final : PreviewPort {
    void setPicture(const QImage& p, std::shared_ptr<const ScalablePicture> d) override
    {
        picture = p;
        drawing = std::move(d);
    }
    void setExcelFile(const QString& path) override { file = path; }
    QString excelFile() const override { return file; }
    void showWindow() override { shown = true; }
    QImage picture;
    std::shared_ptr<const ScalablePicture> drawing;
    QString file;
    bool shown = false;
};

} // namespace quorvel::test
