#pragma once

#include "platform/Pointer.h"
#include "platform/ScalablePicture.h"

#include <QImage>
#include <QString>

#include <memory>

namespace quorvel {

// What the generation run and the preview need of the main window.
class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;
    virtual void setPointer(Pointer pointer) = 0;
    virtual void hideWindow() = 0;
    virtual void showWindow() = 0;
};

// The hand-over to the preview window.
class PreviewPort {
public:
    virtual ~PreviewPort() = default;
    // The sheet picture (Picture1); a new picture arms the preview's initialisation. `drawing`,
    // when there is one, is the same picture as drawing operations (its size is the picture's),
    // which the preview draws again at the scale a zoom step and the screen need.
    virtual void setPicture(const QImage& picture, std::shared_ptr<const ScalablePicture> drawing) = 0;
    // mExcelFile: the temporary workbook of the result on show.
    virtual void setExcelFile(const QString& path) = 0;
    virtual QString excelFile() const = 0;
    virtual void showWindow() = 0;
};

} // namespace quorvel
